// SPDX-License-Identifier: MIT
#include "pictures.h"

#include "thumbnail/converter/magickruntime.h"

#include <QFile>
#include <QtEndian>

#include <Magick++.h>
#include <zlib.h>

#include <cstring>

namespace sketra::test::pictures {

namespace {

// Makes test pictures by two routes. Ordinary ones pass from a QImage through tightly packed
// pixels to the converter's Magick++ coders; those with an unusual header or size are put together
// as PNG chunks here, with zlib compressing the large one. chunk() frames each PNG part and uses
// this function for its checksum. The Magick++ route calls ensureStarted() before it creates an
// image.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= quint8(ch);
        // The mask 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void chunk(QByteArray &png, const char *type, const QByteArray &data)
{
    char len[4];
    qToBigEndian(quint32(data.size()), len);
    png.append(len, 4);
    // The checksum covers the type and the data, whereas the length written above counts the data
    // alone.
    const QByteArray body = QByteArray(type, 4) + data;
    png.append(body);
    char crc[4];
    qToBigEndian(crc32(body), crc);
    png.append(crc, 4);
}

} // namespace

QImage quartered(int width, int height, QRgb colour, QRgb corner)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    // Halves round down: a picture 5 pixels wide has a corner 2 pixels wide.
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x)
            image.setPixel(x, y, corner);
    return image;
}

namespace {

// The image's pixels in the byte order `map` names ("RGB", "RGBA"),
// encoded by the converter's coder `magick`.
QByteArray encodePixels(const QImage &image, QImage::Format format, const char *map, const char *magick)
{
    thumbnail::converter::ensureStarted();
    const QImage pixels = image.convertToFormat(format);
    const int bytes = int(std::strlen(map));
    QByteArray packed;
    // QImage aligns scan lines to 4 bytes, so only the pixels are copied: 5 RGB pixels are 15
    // bytes in a line of 16. Handing over the padding would shift each later row.
    for (int y = 0; y < pixels.height(); ++y)
        packed.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), pixels.width() * bytes);
    Magick::Image picture(size_t(pixels.width()), size_t(pixels.height()), map, Magick::CharPixel, packed.constData());
    Magick::Blob blob;
    picture.write(&blob, magick);
    // Copies the bytes, because the blob's memory goes away with it on return.
    return QByteArray(static_cast<const char *>(blob.data()), qsizetype(blob.length()));
}

} // namespace

QByteArray encode(const QImage &image, const char *magick)
{
    return encodePixels(image, QImage::Format_RGB888, "RGB", magick);
}

QByteArray encodeWithAlpha(const QImage &image, const char *magick)
{
    return encodePixels(image, QImage::Format_RGBA8888, "RGBA", magick);
}

QByteArray withOrientation(const QImage &image, const char *magick, int orientation)
{
    // Any other name than "TIFF" takes the JPEG path below, whatever format it names.
    if (std::strcmp(magick, "TIFF") == 0) {
        thumbnail::converter::ensureStarted();
        const QImage pixels = image.convertToFormat(QImage::Format_RGB888);
        QByteArray packed;
        for (int y = 0; y < pixels.height(); ++y)
            packed.append(reinterpret_cast<const char *>(pixels.constScanLine(y)), pixels.width() * 3);
        Magick::Image picture(size_t(pixels.width()), size_t(pixels.height()), "RGB", Magick::CharPixel,
                              packed.constData());
        picture.orientation(Magick::OrientationType(orientation));
        Magick::Blob blob;
        picture.write(&blob, "TIFF");
        return QByteArray(static_cast<const char *>(blob.data()), qsizetype(blob.length()));
    }
    // APP1 "Exif": a little-endian TIFF header and one directory holding the
    // orientation (tag 0x0112, SHORT, one value), right after the JPEG's SOI.
    QByteArray exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24);
    // In little-endian order the low byte comes first, so this byte and the three zeros after it
    // fill the entry's 4-byte value field.
    exif += char(orientation);
    exif += QByteArray(3, '\0');  // the value's pad
    exif += QByteArray(4, '\0');  // no further directory
    QByteArray app1("\xFF\xE1", 2);
    // The segment length is big-endian, unlike the TIFF data inside, and counts its own two bytes:
    // 32 bytes of EXIF give 34, written 00 22.
    app1 += char((exif.size() + 2) >> 8);
    app1 += char((exif.size() + 2) & 0xFF);
    const QByteArray jpeg = encode(image, "JPEG");
    return jpeg.left(2) + app1 + exif + jpeg.mid(2);
}

QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr(13, '\0');
    qToBigEndian(width, ihdr.data());
    qToBigEndian(height, ihdr.data() + 4);
    ihdr[8] = 8; // bit depth
    ihdr[9] = 2; // truecolour
    chunk(png, "IHDR", ihdr);
    // The body stays these eight bytes whatever size is claimed, and chunk() gives it and the
    // header matching checksums.
    chunk(png, "IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8));
    chunk(png, "IEND", {});
    return png;
}

bool writeLargePng(const QString &path, int width, int height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr(13, '\0');
    qToBigEndian(quint32(width), ihdr.data());
    qToBigEndian(quint32(height), ihdr.data() + 4);
    ihdr[8] = 16; // bits a channel
    ihdr[9] = 2;  // truecolour
    chunk(png, "IHDR", ihdr);
    file.write(png);

    // Rows: filter byte 0, then R, G, B of two bytes each.
    const QByteArray red = QByteArray("\xff\xff\0\0\0\0", 6), blue = QByteArray("\0\0\0\0\xff\xff", 6);
    // One byte of filter and 6 bytes a pixel. With an odd width the middle column goes to blue.
    // These two rows serve the whole picture, so memory grows with the width and not with the
    // height.
    const QByteArray redRow = '\0' + red.repeated(width / 2) + blue.repeated(width - width / 2);
    const QByteArray blueRow = '\0' + blue.repeated(width);
    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK)
        return false;
    QByteArray out(1 << 20, '\0');
    bool ok = true;
    auto flush = [&](int mode) {
        do {
            z.next_out = reinterpret_cast<Bytef *>(out.data());
            z.avail_out = uInt(out.size());
            if (deflate(&z, mode) == Z_STREAM_ERROR)
                ok = false;
            // deflate() may take a row and hold back its output, so nothing is written when n is
            // 0; otherwise each pass becomes one IDAT chunk of at most 1 MiB.
            const qsizetype n = out.size() - qsizetype(z.avail_out);
            if (n > 0) {
                QByteArray idat;
                chunk(idat, "IDAT", out.left(n));
                ok = ok && file.write(idat) == idat.size();
            }
        } while (z.avail_out == 0);
    };
    for (int y = 0; y < height && ok; ++y) {
        const QByteArray &row = y < height / 2 ? redRow : blueRow;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(row.constData()));
        z.avail_in = uInt(row.size());
        flush(Z_NO_FLUSH);
    }
    // Finishing emits what deflate() still holds and the stream's trailer, so it has to come after
    // the last row and before IEND.
    flush(Z_FINISH);
    deflateEnd(&z);
    QByteArray end;
    chunk(end, "IEND", {});
    return ok && file.write(end) == end.size();
}

QImage readBmp(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    // Checks the signature first, so content of another kind gives a null image without reaching
    // the decoder.
    if (!bytes.startsWith("BM"))
        return {};
    return QImage::fromData(bytes, "BMP");
}

} // namespace sketra::test::pictures
