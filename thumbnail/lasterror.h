// SPDX-License-Identifier: MIT
#pragma once
// The last error raised by the control: a code and a level that every
// control instance in the process shares, read once by the error getters.

#include <QtGlobal>

#include <atomic>

namespace thumbnail {

class LastError {
public:
    void record(qint32 code, qint32 level)
    {
        m_code = code;
        m_level = level;
    }
    // Each getter returns its value and clears it, leaving the other alone.
    qint32 takeCode() { return m_code.exchange(0); }
    qint32 takeLevel() { return m_level.exchange(0); }

    // The one pair that the control's clients read: shared by all instances,
    // as the getters promise. Pipelines made for tests bring their own.
    static LastError &processWide();

private:
    std::atomic<qint32> m_code{0};
    std::atomic<qint32> m_level{0};
};

} // namespace thumbnail
