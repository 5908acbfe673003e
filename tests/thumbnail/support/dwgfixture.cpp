// SPDX-License-Identifier: MIT
#include "dwgfixture.h"

#include "littleendian.h"

#include <QRandomGenerator>
#include <QtEndian>

namespace sketra::test::dwg {

namespace {

// Composes bitmaps and the drawings that carry them. packedDib() and runLengthDib() share one
// header writer and one colour-table writer; build() then lays out a file as a 64-byte header, the
// sentinel with the entry table, and the pictures in entry order. Offsets are worked out from the
// real sizes, and an override in Drawing or Entry changes only the value written, not where the
// bytes go. linesOnWhite() and drawingPreview() supply indexed images to feed in.
constexpr unsigned char sentinel[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                        0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
constexpr quint32 imageDataAt = 0x40;

// The 40-byte information header.
QByteArray infoHeader(int width, int height, int bitsPerPixel, quint32 compression, int dataBytes, int usedColours)
{
    QByteArray b;
    put32(b, 40);
    put32(b, quint32(width));
    put32(b, quint32(height));
    put16(b, 1);
    put16(b, quint16(bitsPerPixel));
    put32(b, compression);
    put32(b, quint32(dataBytes));
    put32(b, 0);
    put32(b, 0);
    put32(b, quint32(usedColours));
    put32(b, 0);
    return b;
}

// A colour-table entry: blue, green, red, reserved.
void appendColour(QByteArray &b, QRgb c)
{
    b.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c))).append(char(0));
}

} // namespace

QByteArray packedDib(const QImage &image, int bitsPerPixel, int usedColours)
{
    const int w = image.width(), h = image.height();
    // Rows are padded to whole 32-bit units: 5 pixels of 24 bits need 15 bytes, and (120 + 31) /
    // 32 * 4 gives 16.
    const int rowBytes = (w * bitsPerPixel + 31) / 32 * 4;
    QByteArray b = infoHeader(w, h, bitsPerPixel, 0, rowBytes * h, usedColours);
    const bool indexed = bitsPerPixel <= 8;
    if (indexed) {
        const QList<QRgb> table = image.colorTable();
        const int entries = usedColours ? usedColours : 1 << bitsPerPixel;
        // Entries beyond the image's own table are written black, so the table has the length the
        // header promises even when the image has fewer colours.
        for (int i = 0; i < entries; ++i)
            appendColour(b, i < table.size() ? table[i] : qRgb(0, 0, 0));
    }
    const QImage rgb = indexed ? image : image.convertToFormat(QImage::Format_RGB32);
    // A positive height in the header means the bottom row is stored first, hence the loop from
    // the last row up.
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < w; ++x) {
            if (indexed) {
                const int bit = x * bitsPerPixel;
                // The leftmost pixel takes the high bits of a byte. At 4 bits, pixel 0 is shifted
                // by 4 and pixel 1 by 0; at 8 bits the shift is 0 throughout.
                const int shift = 8 - bitsPerPixel - bit % 8;
                row[bit / 8] = char(row[bit / 8] | (rgb.pixelIndex(x, y) << shift));
            } else {
                const QRgb c = rgb.pixel(x, y);
                // At 32 bits the pixel's fourth byte keeps the zero the row was filled with.
                const int at = x * bitsPerPixel / 8;
                row[at] = char(qBlue(c));
                row[at + 1] = char(qGreen(c));
                row[at + 2] = char(qRed(c));
            }
        }
        b.append(row);
    }
    return b;
}

QByteArray runLengthDib(int width, int height, int bitsPerPixel, const QList<QRgb> &table, const QByteArray &rle)
{
    // Any depth but 8 is marked as compression 2, so callers should pass only 8 or 4. The data
    // size is that of `rle`, since the rows have no fixed length.
    QByteArray b = infoHeader(width, height, bitsPerPixel, bitsPerPixel == 8 ? 1 : 2, int(rle.size()), int(table.size()));
    for (QRgb c : table)
        appendColour(b, c);
    return b + rle;
}

QImage linesOnWhite(int width, int height)
{
    QImage image(width, height, QImage::Format_Indexed8);
    // Six entries hold only four distinct colours, so pixels that look the same can differ in
    // index. The highest index, 5, fits 4 or 8 bits a pixel but not 1.
    image.setColorTable({qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(255, 255, 255),
                         qRgb(0, 0, 0), qRgb(128, 128, 128)});
    image.fill(0);
    for (int x = 0; x < width; ++x)
        image.setPixel(x, height / 2, 2); // a black line across
    for (int y = 0; y < height; ++y)
        image.setPixel(width / 4, y, 4);  // and one down, in the second black
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            image.setPixel(x, y, 1);      // a red square
    image.setPixel(width - 1, 0, 3);      // the second white
    image.setPixel(width - 2, 0, 5);      // grey
    return image;
}

QByteArray build(const Drawing &drawing)
{
    QByteArray file = drawing.release.leftJustified(6, '\0', true);
    // Zeros fill the header up to 0x40, which must happen before the seeker is written at 0x0D,
    // since the release text alone covers just 6 bytes.
    file.append(QByteArray(imageDataAt - file.size(), '\0'));
    qToLittleEndian<quint32>(drawing.seeker.value_or(imageDataAt), file.data() + 0x0D);

    const quint32 count = quint32(drawing.entries.size());
    // 21 is the sentinel (16), overall size (4) and count (1); each entry takes 9: code, offset,
    // size. Two entries put the first picture at 64 + 21 + 18 = 103.
    const quint32 tableEnd = imageDataAt + 21 + 9 * count;
    QByteArray data(reinterpret_cast<const char *>(sentinel), 16);
    if (drawing.badSentinel)
        data[15] = char(data[15] ^ 0xFF);
    put32(data, 0); // overall size, not looked at
    data.append(char(drawing.countByte.value_or(quint8(count))));
    quint32 at = tableEnd;
    QByteArray pictures;
    for (const Entry &e : drawing.entries) {
        data.append(char(e.code));
        put32(data, e.offset.value_or(at));
        put32(data, e.size.value_or(quint32(e.bytes.size())));
        pictures.append(e.bytes);
        // Advances by the bytes really appended, so an entry with a false offset or size leaves
        // the following entries pointing at their own pictures.
        at += quint32(e.bytes.size());
    }
    file.append(data).append(pictures);
    if (drawing.truncateTo >= 0)
        file.truncate(drawing.truncateTo);
    return file;
}

QByteArray withPreview(const QImage &picture, int bitsPerPixel)
{
    Drawing d;
    // The 80 filler bytes start at 103, which places the bitmap at 183.
    d.entries = {{1, QByteArray(80, '\x11')}, {2, packedDib(picture, bitsPerPixel)}};
    return build(d);
}

QImage drawingPreview(QSize size, int seed)
{
    QImage image(size, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (int i = 0; i < 256; ++i)
        table << qRgb(i, (i * 7) & 0xFF, 255 - i);
    table[0] = qRgb(33, 40, 48);
    image.setColorTable(table);
    image.fill(0);
    QRandomGenerator random{quint32(seed)};
    for (int line = 0; line < 40; ++line) {
        const int y = random.bounded(size.height()), x0 = random.bounded(size.width());
        // Runs from 1 to 255, so a line never has the ground's index 0. Equal seeds and sizes give
        // equal pictures.
        const int colour = 1 + random.bounded(255);
        for (int x = x0; x < std::min(size.width(), x0 + 60); ++x)
            image.setPixel(x, y, uint(colour));
    }
    return image;
}

} // namespace sketra::test::dwg
