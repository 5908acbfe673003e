#pragma once
// Raster pictures, decoded by the picture converter with the one coder that
// the file's extension names (the reader table gives it), never with a
// coder guessed from the content: a ".jpg" that holds a script, a vector
// drawing or anything else but JPEG is simply not read.
//
// What each coder expects at the start of the file (for orientation; the
// coder itself checks):
//
//   coder  extensions          first bytes
//   -----  ------------------  -------------------------------------------
//   BMP    bmp dib rle         "BM", file size, 0, 0, offset of the rows,
//                              then a packed bitmap (see readers/dib)
//   GIF    gif                 "GIF87a" or "GIF89a", screen width, height
//   JPEG   jpg jpeg jpe jif    FF D8 FF, then segments (APPn, DQT, SOFn…)
//   TIFF   tif tiff            "II*\0" or "MM\0*", offset of the first IFD
//   ICO    ico                 0, 0, type 1, count, then 16-byte entries
//   PNG    png                 89 "PNG" 0D 0A 1A 0A, then chunks (IHDR…)
//   TGA    tga                 id length, colour-map type, image type…
//                              (no signature at the start)
//   PSD    psd                 "8BPS", version 1, six zero bytes, channels
//   PPM    ppm                 "P1" … "P6", width, height, maximum value
//   PCX    pcx                 0A, version, 1 (RLE), bits per pixel
//   SUN    ras                 59 A6 6A 95, width, height, depth
//   DCX    dcx                 B1 68 DE 3A, then up to 1023 PCX offsets
//   PCD    pcd                 Photo CD image pack ("PCD_IPI" at 2048)
//   MAC    mac                 MacPaint: 512-byte header, packed rows
//
// Pictures are decoded already scaled: a JPEG is decoded at the smallest
// DCT scale that still covers the frame, every picture is then shrunk (never
// enlarged) to fit the frame. Only the first frame of a multi-frame file is
// read.

#include "thumbnail/readers/reader.h"

#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace thumbnail::raster {

// Largest picture file read, in bytes.
inline constexpr qint64 maxFileBytes = qint64(256) << 20;

// The picture, no larger than `bound` in either direction; a null image
// when the bytes are not a picture of that coder or exceed the limits.
QImage decodeScaled(QByteArrayView bytes, const char *coder, QSize bound);

ReadResult readThumbnail(const ReadRequest &request);

} // namespace thumbnail::raster
