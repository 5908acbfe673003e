// SPDX-License-Identifier: MIT
#include "dib.h"

#include "rle.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <cstring>

namespace thumbnail::dib {

namespace {

// Turns the header of a packed bitmap into a layout of checked sizes and offsets, then reads the
// pixels by it. The layout must come from the same bytes, since the colour table and row loops
// index them without bounds checks of their own. Decoding branches on compression and depth:
// run-length data goes to its own decoder, plain rows of up to 8, 24 or 32 bits are read here, and
// the rest is wrapped as a BMP file for Qt's reader. Uncompressed 8-bit pictures can also be shown
// in place, without copying their rows. A refused header gives no layout, and a failed decode a
// null image.
constexpr qint32 coreHeaderSize = 12;
constexpr qint32 infoHeaderSize = 40;
constexpr int fileHeaderSize = 14;

enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3 };

// These three readers take unaligned offsets but check nothing: the caller must know that the
// bytes are there.
quint16 u16(QByteArrayView b, qsizetype at) { return qFromLittleEndian<quint16>(b.data() + at); }
quint32 u32(QByteArrayView b, qsizetype at) { return qFromLittleEndian<quint32>(b.data() + at); }
qint32 i32(QByteArrayView b, qsizetype at) { return qFromLittleEndian<qint32>(b.data() + at); }

bool knownHeaderSize(quint32 size)
{
    // core, info, the two bit-field extensions, V4 and V5
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Compression and depth are only accepted as a pair, so the decoders need not handle, say, RLE8
// with 4 bits. Any other compression value is refused.
bool depthFits(int bits, quint32 compression)
{
    switch (compression) {
    case Rgb: return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case Rle8: return bits == 8;
    case Rle4: return bits == 4;
    case BitFields: return bits == 16 || bits == 32;
    default: return false;
    }
}

// The colour table of the layout's entries, as stored (no alpha).
QList<QRgb> colourTable(QByteArrayView packed, const Layout &layout)
{
    QList<QRgb> table(layout.colours);
    QRgb *out = table.data();
    const auto *e = reinterpret_cast<const uchar *>(packed.data() + layout.tableOffset);
    // Entries are stored blue first, so e[2] is red. Stepping by entryBytes serves both 3-byte and
    // 4-byte entries, and the fourth byte is never read.
    for (qint32 i = 0; i < layout.colours; ++i, e += layout.entryBytes)
        out[i] = qRgb(e[2], e[1], e[0]);
    return table;
}

} // namespace

std::optional<Layout> layoutOf(QByteArrayView packed)
{
    const qint64 length = packed.size();
    if (length < 4)
        return std::nullopt;
    const quint32 headerSize = u32(packed, 0);
    // Past this check the fixed offsets below lie inside the block: the core header is read up to
    // byte 12, and every other accepted size is at least 40, beyond the last field read at 32.
    if (!knownHeaderSize(headerSize) || headerSize > quint64(length))
        return std::nullopt;

    Layout l;
    l.headerSize = qint32(headerSize);
    qint64 width = 0, height = 0;
    quint32 used = 0;
    quint16 planes = 0;
    if (headerSize == coreHeaderSize) {
        width = u16(packed, 4);
        height = u16(packed, 6);
        planes = u16(packed, 8);
        l.bitsPerPixel = u16(packed, 10);
        // The core header has no compression or used-colour field, so both stay 0: uncompressed,
        // with a full colour table.
        l.entryBytes = 3;
    } else {
        width = i32(packed, 4);
        height = i32(packed, 8);
        planes = u16(packed, 12);
        l.bitsPerPixel = u16(packed, 14);
        l.compression = u32(packed, 16);
        used = u32(packed, 32);
    }
    if (planes != 1)
        return std::nullopt;
    if (height < 0) {
        l.topDown = true;
        height = -height; // from 64 bits, so INT32_MIN cannot overflow
    }
    // The sides are limited before they are multiplied. Both limits matter: 32767 × 2048 is
    // 67106816 pixels and passes, while one row more exceeds maxPixels.
    if (width < 1 || height < 1 || width > maxSide || height > maxSide || width * height > maxPixels)
        return std::nullopt;
    if (!depthFits(l.bitsPerPixel, l.compression))
        return std::nullopt;
    // Compressed rows cannot run from the top down.
    if (l.topDown && (l.compression == Rle8 || l.compression == Rle4))
        return std::nullopt;
    l.width = qint32(width);
    l.height = qint32(height);

    if (l.bitsPerPixel <= 8) {
        // For 8 bits the table has 256 entries when the count is 0, the given number up to 256,
        // and 257 is refused.
        const quint32 full = 1u << l.bitsPerPixel;
        if (used > full)
            return std::nullopt;
        l.colours = qint32(used == 0 ? full : used);
    } else {
        // A table of the used-colour count may sit before the rows; it must
        // fit in the block like everything else.
        if (used > quint64(length))
            return std::nullopt;
        l.colours = qint32(used);
    }

    // Only the 40-byte header has its masks behind it, as the larger ones hold them inside. With
    // bit fields the table then starts at 52 instead of 40.
    const qint64 masks = l.compression == BitFields && headerSize == infoHeaderSize ? 12 : 0;
    l.tableOffset = headerSize + masks;
    const qint64 tableBytes = qint64(l.colours) * l.entryBytes;
    l.bitsOffset = l.tableOffset + tableBytes;
    if (l.bitsOffset > length)
        return std::nullopt;

    // Rounds the row's bits up to whole 32-bit units: 10 pixels of 24 bits are 240 bits, (240 +
    // 31) / 32 gives 8 units, so 32 bytes for 30 bytes of pixels.
    l.rowBytes = (width * l.bitsPerPixel + 31) / 32 * 4;
    const qint64 available = length - l.bitsOffset;
    // The header does not tell how long run-length data must be, so only the minimum is checked
    // here. Uncompressed rows have a known size and must all be present, which the row loops rely
    // on.
    if (l.compression == Rle8 || l.compression == Rle4) {
        if (available < 2) // not even an end-of-bitmap mark
            return std::nullopt;
    } else if (l.rowBytes * height > available) {
        return std::nullopt;
    }
    return l;
}

// Copies the block behind the new header, so offsets grow by 14: rows at 1064, after a 40-byte
// header and 256 colours, are at 1078 in the file. The reserved fields stay zero from the initial
// fill.
QByteArray fileImage(QByteArrayView packed, const Layout &layout)
{
    QByteArray file(fileHeaderSize, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(quint32(packed.size() + fileHeaderSize), file.data() + 2);
    qToLittleEndian<quint32>(quint32(layout.bitsOffset + fileHeaderSize), file.data() + 10);
    file.append(packed.data(), packed.size());
    return file;
}

namespace {

// Rows of one byte, two, four or eight pixels: 8-bit colour indexes, each
// row as stored; the layout has made sure every row is there.
QImage indexedRows(QByteArrayView packed, const Layout &layout)
{
    QImage image(layout.width, layout.height, QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    image.setColorTable(colourTable(packed, layout));
    const int bits = layout.bitsPerPixel;
    const int perByte = 8 / bits;
    const uchar mask = uchar((1 << bits) - 1);
    uchar *const bits0 = image.bits();
    // The image pads its own rows, so the output moves by this stride and not by the width.
    const qsizetype stride = image.bytesPerLine();
    for (int y = 0; y < layout.height; ++y) {
        // The output runs top row first; in a bottom-up picture of 10 rows, y = 0 therefore reads
        // stored row 9.
        const int stored = layout.topDown ? y : layout.height - 1 - y;
        const auto *row = reinterpret_cast<const uchar *>(packed.data() + layout.bitsOffset + stored * layout.rowBytes);
        uchar *out = bits0 + y * stride;
        if (bits == 8) {
            std::memcpy(out, row, size_t(layout.width));
            continue;
        }
        for (int x = 0; x < layout.width; ++x) {
            // The leftmost pixel sits in the highest bits: with 4 bits, x = 0 shifts by 4 and x =
            // 1 by 0; with 1 bit, x = 7 shifts by 0.
            const int shift = 8 - bits * (x % perByte + 1);
            out[x] = uchar(row[x / perByte] >> shift) & mask;
        }
    }
    return image;
}

// Rows of blue, green and red (and a byte not looked at, for 32 bits).
QImage trueColourRows(QByteArrayView packed, const Layout &layout)
{
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    // 3 or 4 bytes; the padding at a row's end is skipped because p is set anew for each row.
    const int step = layout.bitsPerPixel / 8;
    for (int y = 0; y < layout.height; ++y) {
        const int stored = layout.topDown ? y : layout.height - 1 - y;
        const auto *p = reinterpret_cast<const uchar *>(packed.data() + layout.bitsOffset + stored * layout.rowBytes);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < layout.width; ++x, p += step)
            out[x] = qRgb(p[2], p[1], p[0]);
    }
    return image;
}

} // namespace

QImage decode(QByteArrayView packed, const Layout &layout)
{
    // The decoder gets everything from the start of the pixel data to the end of the block, not
    // just a stated size.
    if (layout.compression == Rle8 || layout.compression == Rle4)
        return decodeRunLength(packed.sliced(layout.bitsOffset), layout.width, layout.height, layout.bitsPerPixel,
                               colourTable(packed, layout));
    // The depths previews are stored in, read here; the rare rest (16 bits,
    // bit fields) by the toolkit's own reader.
    if (layout.compression == Rgb && layout.bitsPerPixel <= 8)
        return indexedRows(packed, layout);
    if (layout.compression == Rgb && (layout.bitsPerPixel == 24 || layout.bitsPerPixel == 32))
        return trueColourRows(packed, layout);
    QByteArray file = fileImage(packed, layout);
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoTransform(false);
    QImage image = reader.read();
    // A picture whose size differs from the layout's counts as a failure, so callers can rely on
    // the layout's width and height.
    if (image.isNull() || image.width() != layout.width || image.height() != layout.height)
        return {};
    return image;
}

QImage decode(QByteArrayView packed)
{
    const auto layout = layoutOf(packed);
    return layout ? decode(packed, *layout) : QImage();
}

// The range must lie within the bytes, as slicing does not clamp it.
StoredRows storedRows(const QByteArray &bytes, qsizetype at, qsizetype length)
{
    const QByteArrayView packed = QByteArrayView(bytes).sliced(at, length);
    const auto layout = layoutOf(packed);
    if (!layout)
        return {};
    // Decoded pictures are already top row first, hence the false.
    if (layout->compression != Rgb || layout->bitsPerPixel != 8)
        return {decode(packed, *layout), false};
    // The image holds a share of the bytes (no copy of them) until it goes.
    auto *kept = new QByteArray(bytes);
    // Taken through constData, which does not detach, so the rows are those of the shared buffer.
    // The pointer stays valid as long as the share does.
    const auto *rows = reinterpret_cast<const uchar *>(kept->constData() + at + layout->bitsOffset);
    // The image takes the stored row length as its stride, since the file's padding is already in
    // place. The cleanup function deletes the share when the last copy using these rows goes.
    QImage image(rows, layout->width, layout->height, layout->rowBytes, QImage::Format_Indexed8,
                 [](void *share) { delete static_cast<QByteArray *>(share); }, kept);
    // A null image has not taken over the share, so it is deleted here.
    if (image.isNull()) {
        delete kept;
        return {};
    }
    image.setColorTable(colourTable(packed, *layout));
    return {image, !layout->topDown};
}

} // namespace thumbnail::dib
