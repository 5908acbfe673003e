// SPDX-License-Identifier: MIT
#include "rle.h"

#include <algorithm>

namespace thumbnail::dib {

namespace {

// Turns run-length data into an 8-bit indexed image through a cursor that starts at the bottom
// left. The decoder reads one byte pair at a time and tells the cursor to write pixels, go up a
// row or jump. put() checks the column but not the row, so the loop has to ask done() before each
// pair; a single pair never writes pixels after changing the row.
class Canvas {
public:
    explicit Canvas(QImage &image) : m_image(image) {}
    void put(int index)
    {
        if (m_x < m_image.width())
            m_image.scanLine(m_image.height() - 1 - m_y)[m_x++] = uchar(index);
    }
    void nextRow()
    {
        m_x = 0;
        ++m_y;
    }
    void move(int dx, int dy)
    {
        // Held at the width, the column makes later put() calls in this row do nothing: in a row
        // of 10, x = 8 moved by 5 gives 10.
        m_x = std::min(m_x + dx, m_image.width());
        m_y += dy;
    }
    bool done() const { return m_y >= m_image.height(); }

private:
    QImage &m_image;
    int m_x = 0;
    int m_y = 0; // from the bottom
};

} // namespace

QImage decodeRunLength(QByteArrayView data, int width, int height, int bitsPerPixel, const QList<QRgb> &table)
{
    if ((bitsPerPixel != 4 && bitsPerPixel != 8) || width < 1 || height < 1)
        return {};
    QImage image(width, height, QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    image.fill(0);
    image.setColorTable(table);

    const bool nibbles = bitsPerPixel == 4;
    const auto *p = reinterpret_cast<const uchar *>(data.data());
    const qsizetype size = data.size();
    qsizetype at = 0;
    Canvas canvas(image);
    while (!canvas.done() && at + 2 <= size) {
        const int count = p[at], value = p[at + 1];
        at += 2;
        if (count > 0) {
            // Runs past the right edge are cut there: no need to count them out.
            const int n = std::min(count, width + 1);
            for (int i = 0; i < n; ++i)
                canvas.put(nibbles ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
            continue;
        }
        switch (value) {
        case 0: canvas.nextRow(); break;
        case 1: return image;
        case 2:
            if (at + 2 > size)
                return image;
            canvas.move(p[at], p[at + 1]);
            at += 2;
            break;
        default: {
            // Two RLE4 pixels share a byte, rounded up: 5 pixels take 3 bytes, and the padding to
            // an even count then moves on by 4.
            const qsizetype bytes = nibbles ? (value + 1) / 2 : value;
            if (at + bytes > size)
                return image; // the literal run is cut short: what came before stands
            for (int i = 0; i < value; ++i) {
                const int b = p[at + (nibbles ? i / 2 : i)];
                canvas.put(nibbles ? (i % 2 == 0 ? b >> 4 : b & 0x0F) : b);
            }
            at += bytes + (bytes & 1);
            break;
        }
        }
    }
    return image;
}

} // namespace thumbnail::dib
