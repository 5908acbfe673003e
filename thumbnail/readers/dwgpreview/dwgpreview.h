// SPDX-License-Identifier: MIT
#pragma once
// The preview picture that CAD programs store inside a DWG drawing. Only the
// picture is read; the drawing itself is never interpreted.
//
// All numbers little-endian; offsets count from the start of the file.
//
//   file
//   +--------+------+--------------------------------------------------+
//   | 0x00   |  6   | release mark, "AC1015" … (not looked at)         |
//   | 0x0D   |  4   | image seeker: where the image data begins        |
//   +--------+------+--------------------------------------------------+
//
//   image data, at the seeker
//   +--------+------+--------------------------------------------------+
//   | +0     | 16   | start sentinel                                   |
//   |        |      | 1F 25 6D 07 D4 36 28 28 9D 57 CA 3F 9D 44 10 2B  |
//   | +16    |  4   | overall size of the image data (not looked at)   |
//   | +20    |  1   | number of entries, signed: only 1 … 127 count    |
//   | +21    | 9×n  | entries                                          |
//   +--------+------+--------------------------------------------------+
//
//   entry
//   +--------+------+--------------------------------------------------+
//   | +0     |  1   | code: 1 header data, 2 BMP picture, 3 WMF        |
//   |        |      | picture; other codes are skipped                 |
//   | +1     |  4   | file offset of the picture's bytes               |
//   | +5     |  4   | size of the picture's bytes                      |
//   +--------+------+--------------------------------------------------+
//
// A BMP picture is a packed bitmap (see readers/dib). A later entry of a
// code replaces an earlier one. A preview that has only a WMF picture is
// read as "no picture": the drawing gets an empty frame, not its icon. So
// does a BMP entry whose bytes are all there but form no bitmap we can draw
// (a header of no known size or depth, an absurd width, more colours than
// the depth holds, rows beyond the bytes, an entry of no bytes at all).
//
// Every offset and size is checked against the length of the file before
// anything is reserved or read.

#include "thumbnail/io/bytesource.h"

#include <QImage>

#include <optional>

namespace thumbnail::dwgpreview {

struct Preview {
    enum class Kind { Bitmap, MetafileOnly };
    Kind kind = Kind::Bitmap;
    // The picture (Indexed8 for 8-bit previews). Empty for MetafileOnly, and
    // when the picture's bytes do not form a bitmap.
    QImage image;
};

// Largest preview picture read, in bytes.
inline constexpr qint64 maxPictureBytes = qint64(32) << 20;

// The preview of a drawing; nothing when the file has no usable one.
std::optional<Preview> readDwgPreview(const ByteSource &file);

// Where a drawing's preview lies, read from its preview table alone: its
// bitmap's bytes (all there, no more than maxPictureBytes), or a metafile
// only; nothing when the file has no usable preview.
struct Located {
    Preview::Kind kind = Preview::Kind::Bitmap;
    qint64 offset = 0;
    qint64 size = 0; // of the bitmap; 0 for none at all
};
std::optional<Located> locatePreview(const ByteSource &file);

} // namespace thumbnail::dwgpreview
