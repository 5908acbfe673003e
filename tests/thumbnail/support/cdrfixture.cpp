// SPDX-License-Identifier: MIT
#include "cdrfixture.h"

#include "dwgfixture.h"
#include "littleendian.h"

namespace sketra::test::cdr {

// Builds drawings from the inside out: chunk() frames data with an identifier and a size that
// leaves out the pad byte, and riff() frames finished chunks again, its size including the form's
// four bytes.
QByteArray chunk(const QByteArray &id, const QByteArray &data, qint64 claimedSize)
{
    QByteArray b = id.leftJustified(4, ' ', true);
    put32(b, quint32(claimedSize >= 0 ? claimedSize : data.size()));
    b.append(data);
    if (data.size() % 2)
        b.append('\0');
    return b;
}

QByteArray riff(const QByteArray &form, const QByteArray &chunks, qint64 claimedSize)
{
    return chunk("RIFF", form.leftJustified(4, ' ', true) + chunks, claimedSize);
}

QByteArray disp(const QByteArray &picture, quint32 type)
{
    QByteArray data;
    put32(data, type);
    return chunk("DISP", data + picture);
}

QByteArray drawing(const QImage &picture, int bitsPerPixel)
{
    // The 1 is the claimed size, equal to the data's real length; with its pad byte this chunk
    // takes 10 bytes.
    return riff("CDR9", chunk("vrsn", "\x0D", 1) + disp(dwg::packedDib(picture, bitsPerPixel))
                            + chunk("page", QByteArray(10, 'p')));
}

} // namespace sketra::test::cdr
