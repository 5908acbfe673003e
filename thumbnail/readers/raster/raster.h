// SPDX-License-Identifier: MIT
#pragma once
// Raster pictures, decoded with the one coder that the file's extension
// names (the reader table gives it), never with a coder guessed from the
// content: a ".jpg" that holds a script, a vector drawing or anything else
// but JPEG is simply not read.
//
// JPEG, PNG, GIF and TIFF are decoded by libvips (vipsdecode.h), which
// shrinks while it loads and streams what it cannot shrink; every other
// coder by the picture converter, ImageMagick, from its module
// (converter/magickmodule.h), loaded with the first picture that needs it.
//
// What each coder expects at the start of the file (for orientation; the
// coder itself checks):
//
//   coder  extensions          first bytes                                   by
//   -----  ------------------  --------------------------------------------  ------
//   BMP    bmp dib rle         "BM", file size, 0, 0, offset of the rows,    Magick
//                              then a packed bitmap (see readers/dib)
//   GIF    gif                 "GIF87a" or "GIF89a", screen width, height    vips
//   JPEG   jpg jpeg jpe jif    FF D8 FF, then segments (APPn, DQT, SOFn…)    vips
//   TIFF   tif tiff            "II*\0" or "MM\0*", offset of the first IFD   vips
//   ICO    ico                 0, 0, type 1, count, then 16-byte entries     Magick
//   PNG    png                 89 "PNG" 0D 0A 1A 0A, then chunks (IHDR…)     vips
//   TGA    tga                 id length, colour-map type, image type…       Magick
//                              (no signature at the start)
//   PSD    psd                 "8BPS", version 1, six zero bytes, channels   Magick
//   PPM    ppm                 "P1" … "P6", width, height, maximum value     Magick
//   PCX    pcx                 0A, version, 1 (RLE), bits per pixel          Magick
//   SUN    ras                 59 A6 6A 95, width, height, depth             Magick
//   DCX    dcx                 B1 68 DE 3A, then up to 1023 PCX offsets      Magick
//   PCD    pcd                 Photo CD image pack ("PCD_IPI" at 2048)       Magick
//   MAC    mac                 MacPaint: 512-byte header, packed rows        Magick
//
// Pictures arrive already scaled: no larger than the frame in either
// direction, never enlarged; photographs upright, turned as their
// orientation tag says (JPEG's EXIF, TIFF's own). Only the first frame of a multi-frame file is
// read, but of an icon file its largest image. Every pixel is defined:
// opaque unless the picture has transparency.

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
