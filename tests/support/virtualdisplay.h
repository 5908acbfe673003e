#pragma once
// An X server of the test's own, for tests of windows on a real display:
// Xvfb on the first free display number, with openbox as its window manager
// when asked for, and small windows of ours that write down the keys they
// receive. Without Xvfb (or openbox) `display()` is empty and the test skips.

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace sketra::test {

class VirtualDisplay {
public:
    enum class Manager { None, Openbox };
    explicit VirtualDisplay(Manager manager = Manager::None);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay &) = delete;
    VirtualDisplay &operator=(const VirtualDisplay &) = delete;

    // ":N", or empty when the display could not be had.
    QByteArray display() const { return m_display; }
    // Why there is no display, for the skip message.
    QString missing() const { return m_missing; }

private:
    QProcess m_server;
    QProcess m_manager;
    QByteArray m_display;
    QString m_missing;
};

// A window titled `caption` on the display that appends every key it
// receives to `recordFile`: Esc as "<Esc>", Enter as "<Enter>", Tab as
// "<Tab>", Backspace as "<BS>", every other key as the text it types.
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
    // What it has written down, after waiting up to `timeoutMs` for at
    // least `length` characters.
    QString keys(qsizetype length = 0, int timeoutMs = 5000) const;

private:
    QProcess m_process;
    QString m_recordFile;
    bool m_shown = false;
    quint32 m_id = 0;
};

} // namespace sketra::test
