// SPDX-License-Identifier: MIT
#include "swapblackwhite.h"

#include <array>

namespace thumbnail::dwgpreview {

namespace {

// Exchanges black and white in an indexed picture by renumbering its pixels; the colour table
// stays as it is. One pass over the table finds the first black and the first white entry, a
// second fills a map of 256 indexes, and each pixel of a copy then goes through that map.
bool isBlack(QRgb c) { return qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) == 0; }
bool isWhite(QRgb c) { return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255; }

} // namespace

QImage swapBlackWhite(const QImage &preview)
{
    if (preview.format() != QImage::Format_Indexed8)
        return preview.isNull() ? preview : preview.convertToFormat(QImage::Format_RGB32);

    const QList<QRgb> table = preview.colorTable();
    int black = -1, white = -1;
    for (int i = 0; i < table.size(); ++i) {
        if (black < 0 && isBlack(table[i]))
            black = i;
        if (white < 0 && isWhite(table[i]))
            white = i;
    }
    std::array<uchar, 256> map{};
    // Starting from the identity, a table with black but no white changes nothing.
    for (int i = 0; i < 256; ++i)
        map[size_t(i)] = uchar(i);
    for (int i = 0; i < table.size() && i < 256; ++i) {
        if (isWhite(table[i]) && black >= 0)
            map[size_t(i)] = uchar(black);
        else if (isBlack(table[i]) && white >= 0)
            map[size_t(i)] = uchar(white);
    }

    QImage swapped = preview.copy();
    for (int y = 0; y < swapped.height(); ++y) {
        uchar *row = swapped.scanLine(y);
        for (int x = 0; x < swapped.width(); ++x)
            row[x] = map[row[x]];
    }
    return swapped.convertToFormat(QImage::Format_RGB32);
}

} // namespace thumbnail::dwgpreview
