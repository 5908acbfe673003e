// SPDX-License-Identifier: MIT
#pragma once
// Windows metafiles with the placeable header, played into a bitmap of the
// picture's own proportions and handed on as an 8-bit BMP file image.
//
// All numbers little-endian.
//
//   placeable header (22 bytes, at the start of the file)
//   +------+------+---------------------------------------------------+
//   |  0   |  4   | key 0x9AC6CDD7                                    |
//   |  4   |  2   | metafile handle (0 in files)                      |
//   |  6   | 2×4  | bounding box left, top, right, bottom (signed)    |
//   | 14   |  2   | units per inch                                    |
//   | 16   |  4   | reserved                                          |
//   | 20   |  2   | checksum (not looked at)                          |
//   +------+------+---------------------------------------------------+
//
//   metafile header (18 bytes, after the placeable header, or at the start
//   of a file without one)
//   +------+------+---------------------------------------------------+
//   |  0   |  2   | type: 1 in memory, 2 on disk (both accepted)      |
//   |  2   |  2   | header size in 16-bit words (9)                   |
//   |  4   |  2   | version                                           |
//   |  6   |  4   | size of the whole metafile in 16-bit words        |
//   | 10   |  2   | number of objects                                 |
//   | 12   |  4   | largest record, in words                          |
//   | 16   |  2   | parameter count (0)                               |
//   +------+------+---------------------------------------------------+
//
// The metafile's size is held against the file before anything is read; a
// file that ends before its last record is no metafile. The bounding box
// must have right > left and bottom > top: a file without a placeable
// header has none and is not drawn.
//
// The picture is w × h for a frame of W × H: a box wider than high gives
// w = W and h = bh × W ÷ bw, any other w = bw × H ÷ bh and h = H (whole
// numbers, truncated; a box of 2000 × 1000 at 80 × 80 gives 80 × 40). Its
// ground is white; the metafile's records (see player.h) are played with
// the window origin at 0, 0 and the viewport w × h, so the window extent
// that the records set is stretched over the whole picture.
//
// The BMP file image: a 14-byte file header ("BM", file size, two zero
// reserved fields, pixel offset 1078), a 40-byte information header (w, h,
// 1 plane, 8 bits per pixel, no compression, size of the rows, 256 colours
// used), a table of 256 colours (1024 bytes), then the rows, bottom first,
// each padded to a multiple of 4 bytes.

#include "thumbnail/io/bytesource.h"
#include "thumbnail/readers/reader.h"

#include <QByteArray>

#include <optional>

namespace thumbnail::metafile {

struct Bounds {
    qint16 left = 0, top = 0, right = 0, bottom = 0;
    quint16 unitsPerInch = 0;
};

struct Metafile {
    Bounds bounds;       // all zero without a placeable header
    QByteArray bytes;    // the metafile from its header to its last record
    quint16 objects = 0; // entries of the object table
    qint64 recordsAt = 0; // where the records begin in `bytes`
};

// Largest metafile played, in bytes.
inline constexpr qint64 maxMetafileBytes = qint64(32) << 20;

// The metafile of a file, with or without a placeable header; nothing when
// it is not a metafile or its records are not all there.
std::optional<Metafile> loadPlaceableWmf(const ByteSource &file);

// The size of the picture for a frame of W × H; empty when the metafile
// has no bounding box we can draw.
QSize pictureSize(const Bounds &bounds, int W, int H);

// The metafile played for a frame of W × H, as a BMP file image; empty when
// it cannot be drawn.
QByteArray wmfToBitmapFile(int W, int H, const ByteSource &file);

ReadResult readThumbnail(const ReadRequest &request);

} // namespace thumbnail::metafile
