// SPDX-License-Identifier: MIT
#pragma once
// A sine tone as a device that an audio sink pulls from: its samples are
// made as they are read, so a tone of any length costs the same few bytes of
// memory (a beep of 2,147,483,647 ms would otherwise be 189 GB of samples).

#include <QIODevice>

namespace media {

class ToneSource final : public QIODevice {
public:
    // 16-bit mono samples, little-endian, of a sine at `frequency` hertz for
    // `milliseconds` at `sampleRate`; nothing for a length of 0 or less.
    ToneSource(qint32 frequency, qint32 milliseconds, int sampleRate);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes; }
    qint64 bytesAvailable() const override { return m_bytes - pos() + QIODevice::bytesAvailable(); }

    // The sample at position `index`, as the device gives it.
    qint16 sample(qint64 index) const;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_frequency;
    int m_rate;
    qint64 m_bytes;
};

} // namespace media
