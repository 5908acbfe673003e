// SPDX-License-Identifier: MIT
#include "bmpfile.h"

#include <QtEndian>

#include <cstring>

namespace thumbnail {

namespace {

// Builds a 24-bit BMP file in memory: the picture is brought to BGR888, the file's size is worked
// out and checked, and the headers and then the rows are written into one buffer.
constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;

// `at` need not be aligned: the file size sits at offset 2.
void put16(char *at, quint16 v) { qToLittleEndian(v, at); }
void put32(char *at, quint32 v) { qToLittleEndian(v, at); }

} // namespace

QByteArray encodeBmp24(const QImage &image)
{
    if (image.isNull())
        return {};
    // Rows of blue, green and red are the file's rows, bottom row first.
    const QImage bgr = image.format() == QImage::Format_BGR888 ? image : image.convertToFormat(QImage::Format_BGR888);
    if (bgr.isNull())
        return {};
    const qint64 width = bgr.width();
    const qint64 height = bgr.height();
    // Rounds up to a multiple of 4: a width of 5 needs 15 bytes and takes 16, a width of 4 stays
    // at 12.
    const qint64 rowBytes = (width * 3 + 3) & ~qint64(3);
    const qint64 pixelBytes = rowBytes * height;
    const qint64 fileSize = fileHeaderSize + infoHeaderSize + pixelBytes;
    // Checked in 64 bits before the buffer is reserved and the sizes are narrowed to 32.
    if (fileSize > qint64(INT32_MAX))
        return {};

    QByteArray out(fileSize, Qt::Uninitialized);
    char *p = out.data();
    // Fields not set below, such as compression and resolution, rely on these zeros.
    std::memset(p, 0, fileHeaderSize + infoHeaderSize);
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, quint32(fileSize));
    put32(p + 10, fileHeaderSize + infoHeaderSize);
    char *info = p + fileHeaderSize;
    put32(info + 0, infoHeaderSize);
    put32(info + 4, quint32(width));
    put32(info + 8, quint32(height));
    put16(info + 12, 1);
    put16(info + 14, 24);
    put32(info + 20, quint32(pixelBytes));

    char *rows = info + infoHeaderSize;
    for (qint64 y = 0; y < height; ++y) {
        char *row = rows + y * rowBytes;
        std::memcpy(row, bgr.constScanLine(int(height - 1 - y)), size_t(width * 3));
        std::memset(row + width * 3, 0, size_t(rowBytes - width * 3)); // the row's padding
    }
    return out;
}

} // namespace thumbnail
