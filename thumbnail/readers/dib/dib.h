// SPDX-License-Identifier: MIT
#pragma once
// Packed device-independent bitmaps: a BMP file without its 14-byte file
// header, as drawings and other files embed their preview pictures.
//
//   +--------------------------+  offset 0
//   | information header       |  its own size in the first 4 bytes:
//   |                          |  12 (the old core header) or 40 and up
//   +--------------------------+  header size
//   | bit-field masks          |  3 × 4 bytes, only for compression 3
//   |                          |  behind a 40-byte header
//   +--------------------------+
//   | colour table             |  for 1, 4 and 8 bits per pixel: the used-
//   |                          |  colour count entries, or 2^bits when it
//   |                          |  is 0; 4 bytes each (B, G, R, reserved),
//   |                          |  3 behind a core header; deeper pictures
//   |                          |  may carry a table of the used-colour count
//   +--------------------------+
//   | pixel rows               |  bottom row first (top first when the
//   |                          |  height is negative); each row padded to a
//   |                          |  multiple of 4 bytes; RLE data instead for
//   |                          |  compression 1 and 2
//   +--------------------------+
//
// The 40-byte information header, all little-endian:
//
//   offset size field
//        0    4 header size
//        4    4 width, signed
//        8    4 height, signed; negative for top-down rows
//       12    2 planes, 1
//       14    2 bits per pixel: 1, 4, 8, 16, 24 or 32
//       16    4 compression: 0 none, 1 RLE8, 2 RLE4, 3 bit fields
//       20    4 size of the pixel data (may be 0 when uncompressed)
//       24    8 pixels per metre across and down (not looked at)
//       32    4 used-colour count
//       36    4 important-colour count (not looked at)
//
// The core header (12 bytes): size, 16-bit width, 16-bit height, planes,
// bits per pixel.
//
// Every size in the header is checked against the bytes actually there
// before anything is reserved: a header that claims more colours or rows
// than the block holds is refused.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

#include <optional>

namespace thumbnail::dib {

struct Layout {
    qint32 headerSize = 0;
    qint32 width = 0;
    qint32 height = 0;     // always positive
    bool topDown = false;
    int bitsPerPixel = 0;
    quint32 compression = 0;
    qint32 colours = 0;    // entries in the colour table
    qint32 entryBytes = 4; // bytes per colour-table entry
    qint64 tableOffset = 0;
    qint64 bitsOffset = 0; // where the pixel rows (or RLE data) begin
    qint64 rowBytes = 0;   // one uncompressed row, padded
};

// Largest picture accepted, in pixels: previews are small, and a lying
// header must not make anyone reserve gigabytes.
inline constexpr qint64 maxPixels = qint64(1) << 26;
inline constexpr qint32 maxSide = 32767;

// The layout of a packed bitmap, or nothing when the header is not one we
// read or claims more than the block holds.
std::optional<Layout> layoutOf(QByteArrayView packed);

// The packed bitmap with a BMP file header in front: "BM", the file size,
// two zero reserved fields and the offset of the pixel rows.
QByteArray fileImage(QByteArrayView packed, const Layout &layout);

// The picture; 8-bit pictures keep their colour table (Indexed8) with
// exactly its entries, run-length pictures are decoded as readers/dib/rle.h
// says. A null image when the bytes do not decode.
QImage decode(QByteArrayView packed, const Layout &layout);

// The picture of a packed bitmap whose layout is not known yet: a null
// image as well when layoutOf refuses it.
QImage decode(QByteArrayView packed);

// The picture of the packed bitmap at [at, at + length) of `bytes` with its
// rows as stored: an uncompressed 8-bit picture is not copied, the image
// reads the rows where they lie (and keeps `bytes` for as long as it
// lives), bottom row first when they are stored so (`bottomUp`); any other
// is decoded as decode() does, top row first. Only to be read: such an
// image is copied the moment anyone writes to it.
struct StoredRows {
    QImage image;
    bool bottomUp = false;
};
StoredRows storedRows(const QByteArray &bytes, qsizetype at, qsizetype length);

} // namespace thumbnail::dib
