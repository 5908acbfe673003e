// SPDX-License-Identifier: MIT
#include "tonesource.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace media {

namespace {

// Loud enough to hear, well clear of clipping.
constexpr double kAmplitude = 12000;

} // namespace

ToneSource::ToneSource(qint32 frequency, qint32 milliseconds, int sampleRate)
    : m_frequency(frequency), m_rate(sampleRate),
      m_bytes(milliseconds > 0 && sampleRate > 0 ? qint64(sampleRate) * milliseconds / 1000 * 2 : 0)
{
}

qint16 ToneSource::sample(qint64 index) const
{
    // The phase in whole cycles is dropped in integers, so the sine stays
    // exact however far into a long tone the sample lies.
    const qint64 phase = (m_frequency * index) % m_rate;
    return qint16(std::lround(kAmplitude * std::sin(2 * M_PI * double(phase) / m_rate)));
}

qint64 ToneSource::readData(char *data, qint64 maxSize)
{
    const qint64 start = pos();
    const qint64 count = std::min(maxSize, m_bytes - start);
    if (count <= 0)
        return 0;
    for (qint64 i = 0; i < count;) {
        const qint64 byte = start + i;
        char little[2];
        qToLittleEndian<qint16>(sample(byte / 2), little);
        // A read may begin or end in the middle of a sample.
        const qint64 half = byte % 2;
        const qint64 n = std::min<qint64>(2 - half, count - i);
        std::copy_n(little + half, n, data + i);
        i += n;
    }
    return count;
}

} // namespace media
