// SPDX-License-Identifier: MIT
#pragma once
// The preview picture that CorelDRAW stores in its drawings, which are RIFF
// files. Only the picture is read; the drawing itself is never interpreted.
//
// All numbers little-endian.
//
//   chunk
//   +------+------+---------------------------------------------------+
//   | +0   |  4   | identifier                                        |
//   | +4   |  4   | size of the data                                  |
//   | +8   | size | data; one pad byte follows when the size is odd   |
//   +------+------+---------------------------------------------------+
//
//   "RIFF"  data: a 4-byte form type, then chunks. The form is a drawing's
//           when it begins "CDR" or "CDr" (the fourth character is a
//           version mark). A RIFF chunk may sit inside another one.
//   "DISP"  data: a 32-bit preview type, then the picture. Type 8 is a
//           packed bitmap (see readers/dib) with a 40-byte information
//           header and a full colour table for 1, 4 and 8 bits per pixel
//           (2, 16 or 256 entries, none for deeper pictures); the header's
//           own size and used-colour count are not looked at.
//   others  skipped.
//
// The file must begin with a RIFF chunk of a drawing's form. Every chunk
// must lie inside its parent and the file: the walk stops at the first one
// that does not, keeping the preview found before it. RIFF chunks nest at
// most `maxDepth` deep. A preview whose rows run past its chunk is not
// read. When a drawing holds several type-8 previews, the last one that
// can be read is shown.

#include "thumbnail/io/bytesource.h"
#include "thumbnail/readers/reader.h"

#include <QImage>

namespace thumbnail::cdr {

inline constexpr int maxDepth = 16;

// Largest preview chunk read, in bytes.
inline constexpr qint64 maxPreviewBytes = qint64(32) << 20;

// The drawing's preview picture; a null image when it has none we can read.
QImage readCdrPreview(const ByteSource &file);

ReadResult readThumbnail(const ReadRequest &request);

} // namespace thumbnail::cdr
