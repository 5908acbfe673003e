// SPDX-License-Identifier: MIT
#pragma once
// The control's own BMP writer: every thumbnail leaves as exactly this
// layout, whatever the image was made from.
//
//   offset  size  field
//   +------+-----+-----------------------------------------------+
//   |    0 |   2 | "BM"                                          |
//   |    2 |   4 | file size = 54 + row bytes × height           |
//   |    6 |   4 | reserved, 0                                   |
//   |   10 |   4 | offset of the pixel rows, 54                  |
//   +------+-----+-----------------------------------------------+
//   |   14 |   4 | information header size, 40                   |
//   |   18 |   4 | width                                         |
//   |   22 |   4 | height, positive: the rows run bottom-up      |
//   |   26 |   2 | planes, 1                                     |
//   |   28 |   2 | bits per pixel, 24                            |
//   |   30 |   4 | compression, 0 (none)                         |
//   |   34 |   4 | size of the pixel rows                        |
//   |   38 |   8 | pixels per metre across and down, 0           |
//   |   46 |   8 | colours used and important, 0 (no table)      |
//   +------+-----+-----------------------------------------------+
//   |   54 |     | rows, bottom row first; each row B, G, R per  |
//   |      |     | pixel, padded with zeros to a multiple of 4   |
//   +------+-----+-----------------------------------------------+

#include <QByteArray>
#include <QImage>

namespace thumbnail {

// The image as a 24-bit BMP file; empty when the image is empty or too large
// for the format's 32-bit sizes. Transparency is not kept.
QByteArray encodeBmp24(const QImage &image);

} // namespace thumbnail
