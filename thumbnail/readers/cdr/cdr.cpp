// SPDX-License-Identifier: MIT
#include "cdr.h"

#include "thumbnail/readers/dib/dib.h"

#include <QtEndian>

namespace thumbnail::cdr {

namespace {

constexpr qint64 headBytes = 8;
constexpr qint64 formBytes = 4;
constexpr quint32 bitmapPreview = 8;
constexpr qint64 infoHeaderSize = 40;

bool isDrawingForm(const QByteArray &form) { return form.startsWith("CDR") || form.startsWith("CDr"); }

// The preview's bitmap as a packed bitmap that says what the preview means:
// a 40-byte header and the full table of its depth.
QImage decodePreview(QByteArray picture)
{
    if (picture.size() < infoHeaderSize)
        return {};
    qToLittleEndian<quint32>(quint32(infoHeaderSize), picture.data());
    qToLittleEndian<quint32>(0, picture.data() + 32); // used colours: the full table
    return dib::decode(picture);
}

class Walk {
public:
    explicit Walk(const ByteSource &file) : m_file(file) {}

    // The chunks of [begin, end); true once a chunk was taken.
    bool chunks(qint64 begin, qint64 end, int depth)
    {
        bool result = false;
        for (qint64 at = begin;;) {
            if (result && at >= end)
                break;
            if (headBytes > end - at)
                break;
            const auto head = m_file.bytesAt(at, headBytes);
            if (!head)
                break;
            const QByteArray id = head->left(4);
            const qint64 size = qFromLittleEndian<quint32>(head->constData() + 4);
            if (m_first && id != "RIFF")
                break;
            m_first = false;
            const qint64 data = at + headBytes;
            if (size > end - data)
                break; // a chunk larger than what holds it
            if (id == "RIFF") {
                const auto form = m_file.bytesAt(data, formBytes);
                if (size < formBytes || !form || !isDrawingForm(*form) || depth >= maxDepth)
                    break;
                result = chunks(data + formBytes, data + size, depth + 1);
            } else {
                if (id == "DISP")
                    preview(data, size);
                result = true;
            }
            // The pad byte of an odd chunk that ends its parent may be missing.
            at = std::min(data + size + (size & 1), end);
        }
        return result;
    }

    QImage picture() const { return m_picture; }

private:
    void preview(qint64 data, qint64 size)
    {
        const auto type = m_file.u32At(data);
        if (size < formBytes + infoHeaderSize || size > maxPreviewBytes || !type || *type != bitmapPreview)
            return;
        const auto picture = m_file.bytesAt(data + formBytes, size - formBytes);
        if (!picture)
            return;
        QImage image = decodePreview(*picture);
        if (!image.isNull())
            m_picture = std::move(image);
    }

    const ByteSource &m_file;
    bool m_first = true;
    QImage m_picture;
};

} // namespace

QImage readCdrPreview(const ByteSource &file)
{
    Walk walk(file);
    if (!walk.chunks(0, file.size(), 0))
        return {};
    return walk.picture();
}

ReadResult readThumbnail(const ReadRequest &request)
{
    if (!request.probe.file)
        return {};
    QImage picture = readCdrPreview(*request.probe.file);
    if (picture.isNull())
        return {};
    ReadResult result;
    result.rendered = true;
    result.image = std::move(picture);
    return result;
}

} // namespace thumbnail::cdr
