#pragma once
// An X server of a test's own (Xvfb on the first free display), stopped when
// the object goes. display() is empty when Xvfb is not installed.

#include <QByteArray>
#include <QProcess>

namespace sketra::test {

class XServer {
public:
    XServer();
    ~XServer();
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    // ":N", or empty when no server could be started.
    QByteArray display() const { return m_display; }

private:
    QProcess m_process;
    QByteArray m_display;
};

} // namespace sketra::test
