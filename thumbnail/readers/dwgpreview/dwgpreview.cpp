// SPDX-License-Identifier: MIT
#include "dwgpreview.h"

#include "thumbnail/readers/dib/dib.h"

#include <QtEndian>

#include <cstring>

namespace thumbnail::dwgpreview {

namespace {

constexpr qint64 seekerOffset = 0x0D;
constexpr unsigned char sentinel[16] = {0x1F, 0x25, 0x6D, 0x07, 0xD4, 0x36, 0x28, 0x28,
                                        0x9D, 0x57, 0xCA, 0x3F, 0x9D, 0x44, 0x10, 0x2B};
constexpr qint64 imageHeaderBytes = 21; // sentinel, overall size, entry count
constexpr qint64 entryBytes = 9;

enum EntryCode : quint8 { HeaderData = 1, BmpPicture = 2, WmfPicture = 3 };

struct Entry {
    qint64 offset = 0;
    qint64 size = 0;
};

} // namespace

std::optional<Located> locatePreview(const ByteSource &file)
{
    const auto seeker = file.u32At(seekerOffset);
    if (!seeker || qint64(*seeker) >= file.size())
        return std::nullopt;
    // (Read into the stack: a page asks this of every drawing it shows.)
    char head[imageHeaderBytes];
    if (!file.readAt(*seeker, head, imageHeaderBytes) || std::memcmp(head, sentinel, sizeof sentinel) != 0)
        return std::nullopt;
    const int count = qint8(head[20]);
    if (count <= 0)
        return std::nullopt;
    unsigned char table[127 * entryBytes];
    if (!file.readAt(*seeker + imageHeaderBytes, reinterpret_cast<char *>(table), count * entryBytes))
        return std::nullopt;

    std::optional<Entry> bmp, wmf;
    for (int i = 0; i < count; ++i) {
        const unsigned char *e = table + i * entryBytes;
        const Entry entry{qint64(qFromLittleEndian<quint32>(e + 1)), qint64(qFromLittleEndian<quint32>(e + 5))};
        if (e[0] == BmpPicture)
            bmp = entry;
        else if (e[0] == WmfPicture)
            wmf = entry;
    }
    if (!bmp) {
        if (wmf)
            return Located{Preview::Kind::MetafileOnly};
        return std::nullopt;
    }
    // The picture's bytes must all be there (nothing is reserved for bytes
    // that are not); an entry of no bytes reads nothing and succeeds.
    if (bmp->size > maxPictureBytes || (bmp->size > 0 && !file.contains(bmp->offset, bmp->size)))
        return std::nullopt;
    return Located{Preview::Kind::Bitmap, bmp->offset, bmp->size};
}

std::optional<Preview> readDwgPreview(const ByteSource &file)
{
    const auto at = locatePreview(file);
    if (!at)
        return std::nullopt;
    if (at->size == 0)
        return Preview{at->kind, {}};
    QByteArray room;
    const auto picture = file.viewAt(at->offset, at->size, room);
    if (!picture)
        return std::nullopt;
    // Bytes that were read but are no bitmap we can draw still make a
    // preview: an empty one, which the pipeline shows as a plain frame.
    return Preview{Preview::Kind::Bitmap, dib::decode(*picture)};
}

} // namespace thumbnail::dwgpreview
