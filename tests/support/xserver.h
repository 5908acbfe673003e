// SPDX-License-Identifier: MIT
#pragma once
// An X server of a test's own (Xvfb on the first free display), with openbox
// as its window manager when asked for, stopped when the object goes.
// display() is empty when Xvfb (or openbox) is not installed, and missing()
// says why, for the skip message; one that is installed and does not start
// fails the test that asked for it. Openbox is ready to manage every window
// once the object is made.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace sketra::test {

class XServer {
public:
    enum class Manager { None, Openbox };
    // serverArguments go to Xvfb before its screen (e.g. "-xkbdir", folder).
    explicit XServer(Manager manager = Manager::None, const QStringList &serverArguments = {});
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // ":N", or empty when no server could be started.
    QByteArray display() const { return m_display; }
    QString missing() const { return m_missing; }

private:
    void fail(const char *why);

    QProcess m_server;
    QProcess m_manager;
    QByteArray m_display;
    QString m_missing;
};

// Whether a window manager runs on the display.
bool managerRuns(const QByteArray &display);

// Ends a helper process: politely first, then for good.
void stopProcess(QProcess &process);

} // namespace sketra::test
