// SPDX-License-Identifier: MIT
#pragma once
// Drawings and bitmaps made byte by byte for the thumbnail tests: DWG files
// with the preview layout CAD programs write (header, image seeker, sentinel,
// entry table, BMP and WMF pictures), and packed bitmaps of any depth.

#include <QByteArray>
#include <QImage>

#include <optional>
#include <vector>

namespace sketra::test::dwg {

// A packed bitmap (information header, colour table, rows) of an image.
// 1, 4 or 8 bits: the image must be Indexed8 with indexes that fit the
// depth; its colour table is written with `usedColours` entries and that
// count in the header (0: the full table of the depth). Other depths: 24 or
// 32 bits, no table.
QByteArray packedDib(const QImage &image, int bitsPerPixel = 8, int usedColours = 0);

// A packed bitmap of width × height with the colour table `table` (its size
// the used-colour count) and the run-length data `rle` (compression 1 for
// 8 bits a pixel, 2 for 4).
QByteArray runLengthDib(int width, int height, int bitsPerPixel, const QList<QRgb> &table, const QByteArray &rle);

// An 8-bit picture of black lines on white, with a red square; colour
// table: 0 white, 1 red, 2 black, 3 white again, 4 black again, 5 grey.
QImage linesOnWhite(int width = 40, int height = 30);

// A preview as CAD programs store them: 8 bits, a dark ground with short
// lines in many colours, placed by `seed` (184 × 97 is the usual size).
QImage drawingPreview(QSize size = QSize(184, 97), int seed = 1);

struct Entry {
    quint8 code = 2;        // 1 header data, 2 BMP, 3 WMF
    QByteArray bytes;       // the picture's bytes, placed after the table
    std::optional<quint32> offset = {}; // overrides where the entry points
    std::optional<quint32> size = {};   // overrides the size it claims
};

struct Drawing {
    QByteArray release = "AC1015";
    std::vector<Entry> entries;
    std::optional<quint32> seeker;     // overrides the image seeker
    std::optional<quint8> countByte;   // overrides the entry count byte
    bool badSentinel = false;
    qsizetype truncateTo = -1;         // cut the file to this length
};

QByteArray build(const Drawing &drawing);

// The usual drawing: a header entry followed by a BMP entry of `picture`.
QByteArray withPreview(const QImage &picture, int bitsPerPixel = 8);

} // namespace sketra::test::dwg
