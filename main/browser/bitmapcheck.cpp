// SPDX-License-Identifier: MIT
#include "main/browser/bitmapcheck.h"

#include <QtEndian>

namespace sketra {

namespace {

constexpr qsizetype FileHeaderSize = 14;
constexpr qsizetype InfoHeaderSize = 40;
constexpr quint32 Uncompressed = 0;    // BI_RGB
constexpr quint32 BitFields = 3;       // BI_BITFIELDS: uncompressed as well

template <class T>
T at(QByteArrayView bytes, qsizetype offset)
{
    // No bounds are checked here, so the caller tests the length first. The offset need not be
    // aligned.
    return qFromLittleEndian<T>(bytes.data() + offset);
}

} // namespace

bool isWholeBitmap(QByteArrayView bytes)
{
    // Must come before the reads below, the last of which ends at byte 34 of the 54 required here.
    if (bytes.size() < FileHeaderSize + InfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    if (qint64(at<quint32>(bytes, 2)) != bytes.size())
        return false;
    const qint64 pixelsAt = at<quint32>(bytes, 10);
    const qint64 width = at<qint32>(bytes, 18);
    const qint64 height = at<qint32>(bytes, 22);
    const qint64 bitCount = at<quint16>(bytes, 28);
    const quint32 compression = at<quint32>(bytes, 30);
    if (at<quint32>(bytes, 14) < InfoHeaderSize || width <= 0 || height == 0 || bitCount == 0)
        return false;
    if (compression != Uncompressed && compression != BitFields)
        return pixelsAt < bytes.size();  // compressed rows: their length is not known beforehand
    // Each row is padded to a multiple of 4 bytes: 3 pixels of 24 bits make 72 bits, and (72 + 31)
    // / 32 * 4 = 12 bytes.
    const qint64 stride = (width * bitCount + 31) / 32 * 4;
    // A negative height means rows stored from the top down, so only its magnitude counts.
    return pixelsAt >= FileHeaderSize + InfoHeaderSize && pixelsAt + stride * qAbs(height) <= bytes.size();
}

} // namespace sketra
