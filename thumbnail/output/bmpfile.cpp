#include "bmpfile.h"

#include <QtEndian>

#include <cstring>

namespace thumbnail {

namespace {

constexpr int fileHeaderSize = 14;
constexpr int infoHeaderSize = 40;

void put16(char *at, quint16 v) { qToLittleEndian(v, at); }
void put32(char *at, quint32 v) { qToLittleEndian(v, at); }

} // namespace

QByteArray encodeBmp24(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return {};
    const qint64 width = rgb.width();
    const qint64 height = rgb.height();
    const qint64 rowBytes = (width * 3 + 3) & ~qint64(3);
    const qint64 pixelBytes = rowBytes * height;
    const qint64 fileSize = fileHeaderSize + infoHeaderSize + pixelBytes;
    if (fileSize > qint64(INT32_MAX))
        return {};

    QByteArray out(fileSize, '\0');
    char *p = out.data();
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
        const QRgb *src = reinterpret_cast<const QRgb *>(rgb.constScanLine(int(height - 1 - y)));
        auto *dst = reinterpret_cast<unsigned char *>(rows + y * rowBytes);
        for (qint64 x = 0; x < width; ++x) {
            dst[0] = quint8(qBlue(src[x]));
            dst[1] = quint8(qGreen(src[x]));
            dst[2] = quint8(qRed(src[x]));
            dst += 3;
        }
    }
    return out;
}

} // namespace thumbnail
