// SPDX-License-Identifier: MIT
#pragma once
// A window of our own on a test's X server that appends every key it
// receives to `recordFile`: Esc as "<Esc>", Enter as "<Enter>", Tab as
// "<Tab>", Backspace as "<BS>", every other key as the text it types.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace sketra::test {

class KeyRecorderWindow {
public:
    KeyRecorderWindow(const QByteArray &display, const QString &caption, const QString &recordFile);
    ~KeyRecorderWindow();
    KeyRecorderWindow(const KeyRecorderWindow &) = delete;
    KeyRecorderWindow &operator=(const KeyRecorderWindow &) = delete;

    // True once the window is on screen.
    bool shown() const { return m_shown; }
    // The native id of its window; 0 when it did not start.
    quint32 id() const { return m_id; }
    // What it has written down, once it holds at least `length`
    // characters or `timeoutMs` have passed (a limit for keys that never
    // come, far beyond what a busy machine takes).
    QString keys(qsizetype length = 0, int timeoutMs = 120000) const;

private:
    QProcess m_process;
    QString m_recordFile;
    bool m_shown = false;
    quint32 m_id = 0;
};

} // namespace sketra::test
