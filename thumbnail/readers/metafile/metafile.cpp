// SPDX-License-Identifier: MIT
#include "metafile.h"

#include "player.h"

#include "thumbnail/readers/dib/dib.h"

#include <QtEndian>

#include <cstring>

namespace thumbnail::metafile {

namespace {

// Turns a Windows metafile into a thumbnail by way of a BMP file image in memory. The headers are
// checked and the metafile is copied out, its bounding box and the frame give the picture's size,
// and the records are played on white and packed as 8-bit BMP. The reader then decodes that BMP
// again. A step that fails returns an empty value, and its caller stops there.
constexpr quint32 placeableKey = 0x9AC6CDD7;
constexpr qint64 placeableBytes = 22;
constexpr qint64 headerBytes = 18;
constexpr quint16 inMemory = 1, onDisk = 2;

constexpr qint64 fileHeaderBytes = 14;
constexpr qint64 infoHeaderBytes = 40;
constexpr int tableEntries = 256;
constexpr qint64 pixelOffset = fileHeaderBytes + infoHeaderBytes + 4 * tableEntries; // 1078

qint16 i16(const QByteArray &b, int at) { return qFromLittleEndian<qint16>(b.constData() + at); }
quint16 u16(const QByteArray &b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }

void put16(char *at, quint16 v) { qToLittleEndian(v, at); }
void put32(char *at, quint32 v) { qToLittleEndian(v, at); }

// The picture as the BMP file image of the data model: 8 bits, 256 colours.
QByteArray bitmapFile(const QImage &picture)
{
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8);
    if (indexed.isNull())
        return {};
    const qint64 w = indexed.width(), h = indexed.height();
    // Rounds up to a multiple of 4: a width of 5 gives 8 bytes, a width of 8 stays 8.
    const qint64 rowBytes = (w + 3) & ~qint64(3);
    const qint64 fileSize = pixelOffset + rowBytes * h;
    // Filled with zeros so that the reserved fields, the compression, the row padding and the
    // fourth byte of each colour need no writing.
    QByteArray file(fileSize, '\0');
    char *p = file.data();
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, quint32(fileSize));
    put32(p + 10, quint32(pixelOffset));
    char *info = p + fileHeaderBytes;
    put32(info, infoHeaderBytes);
    put32(info + 4, quint32(w));
    put32(info + 8, quint32(h));
    put16(info + 12, 1);
    put16(info + 14, 8);
    put32(info + 20, quint32(rowBytes * h));
    put32(info + 32, tableEntries);
    const QList<QRgb> table = indexed.colorTable();
    char *entry = info + infoHeaderBytes;
    // Colours are stored blue, green, red. A shorter table leaves the other entries zero, but
    // their room stays, because the pixel offset counts 256 entries.
    for (int i = 0; i < table.size() && i < tableEntries; ++i, entry += 4) {
        entry[0] = char(qBlue(table[i]));
        entry[1] = char(qGreen(table[i]));
        entry[2] = char(qRed(table[i]));
    }
    // A positive height in the header means that the bottom row comes first, so row 0 of the file
    // is taken from line h - 1.
    for (qint64 y = 0; y < h; ++y)
        std::memcpy(p + pixelOffset + y * rowBytes, indexed.constScanLine(int(h - 1 - y)), size_t(w));
    return file;
}

} // namespace

std::optional<Metafile> loadPlaceableWmf(const ByteSource &file)
{
    const auto key = file.u32At(0);
    if (!key)
        return std::nullopt;
    Metafile metafile;
    qint64 start = 0;
    if (*key == placeableKey) {
        const auto placeable = file.bytesAt(0, placeableBytes);
        if (!placeable)
            return std::nullopt;
        metafile.bounds = Bounds{i16(*placeable, 6), i16(*placeable, 8), i16(*placeable, 10), i16(*placeable, 12),
                                 u16(*placeable, 14)};
        start = placeableBytes;
    }
    const auto header = file.bytesAt(start, headerBytes);
    if (!header)
        return std::nullopt;
    const quint16 type = u16(*header, 0);
    if (type != inMemory && type != onDisk)
        return std::nullopt;
    // Every size is held against the file before a byte is reserved.
    const qint64 bytes = qint64(u32(*header, 6)) * 2;
    const qint64 recordsAt = qint64(u16(*header, 2)) * 2;
    // With recordsAt at least 18 and no more than the metafile's size, the copied bytes are sure
    // to hold the whole header.
    if (bytes > maxMetafileBytes || !file.contains(start, bytes) || recordsAt < headerBytes || recordsAt > bytes)
        return std::nullopt;
    auto all = file.bytesAt(start, bytes);
    if (!all)
        return std::nullopt;
    metafile.bytes = std::move(*all);
    metafile.objects = u16(*header, 10);
    metafile.recordsAt = recordsAt;
    return metafile;
}

// Scales by the frame's width when the box is wider than high, otherwise by its height. Sides are
// truncated and can reach 0: a box of 2000 × 10 in a frame of 80 × 80 gets a height of 10 × 80 /
// 2000 = 0, and the picture is refused.
QSize pictureSize(const Bounds &bounds, int W, int H)
{
    const qint64 bw = qint64(bounds.right) - bounds.left;
    const qint64 bh = qint64(bounds.bottom) - bounds.top;
    if (bw <= 0 || bh <= 0 || W < 1 || H < 1)
        return {};
    const qint64 w = bw > bh ? W : bw * H / bh;
    const qint64 h = bw > bh ? bh * W / bw : H;
    if (w < 1 || h < 1 || w > dib::maxSide || h > dib::maxSide || w * h > dib::maxPixels)
        return {};
    return QSize(int(w), int(h));
}

QByteArray wmfToBitmapFile(int W, int H, const ByteSource &file)
{
    const auto metafile = loadPlaceableWmf(file);
    if (!metafile)
        return {};
    const QSize size = pictureSize(metafile->bounds, W, H);
    if (size.isEmpty())
        return {};
    QImage picture(size, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);
    play(*metafile, picture);
    return bitmapFile(picture);
}

ReadResult readThumbnail(const ReadRequest &request)
{
    if (!request.probe.file)
        return {};
    const QByteArray file = wmfToBitmapFile(request.width, request.height, *request.probe.file);
    if (file.isEmpty())
        return {};
    ReadResult result;
    // The file header is cut off because the packed bitmap to decode begins with the information
    // header. A result that is not empty has at least 1078 bytes, so the slice is in range.
    result.image = dib::decode(QByteArrayView(file).sliced(fileHeaderBytes));
    result.rendered = !result.image.isNull();
    return result;
}

} // namespace thumbnail::metafile
