// SPDX-License-Identifier: MIT
#pragma once
// Run-length rows of packed bitmaps (compression 1, RLE8, and 2, RLE4),
// decoded by us rather than by the BMP reader, so that every pixel has a
// defined index: pixels a delta jumps over, rows an end-of-line leaves short
// and everything after data that ends early are index 0.
//
// The data is a sequence of byte pairs, rows from the bottom up:
//
//   n > 0, v      n pixels of v (RLE4: the two nibbles of v in turn)
//   0, 0          end of the row: on to the start of the next one up
//   0, 1          end of the bitmap
//   0, 2, dx, dy  move right by dx and up by dy
//   0, n ≥ 3      n pixels follow literally (RLE4: two a byte), padded to
//                 an even number of bytes
//
// Pixels beyond the right edge are dropped; a move beyond the top ends the
// picture.

#include <QByteArrayView>
#include <QImage>

namespace thumbnail::dib {

// The width × height picture (Indexed8, index 0 everywhere first) with the
// given colour table; 4 or 8 bits a pixel.
QImage decodeRunLength(QByteArrayView data, int width, int height, int bitsPerPixel, const QList<QRgb> &table);

} // namespace thumbnail::dib
