#include "xserver.h"

#include <QStandardPaths>

namespace sketra::test {

XServer::XServer()
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        return;
    m_process.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x240x24"});
    // Xvfb writes the display number once it accepts connections.
    while (m_process.state() != QProcess::NotRunning && !m_process.canReadLine())
        m_process.waitForReadyRead(60000);
    const QByteArray number = m_process.readLine().trimmed();
    if (!number.isEmpty())
        m_display = ":" + number;
}

XServer::~XServer()
{
    m_process.terminate();
    m_process.waitForFinished();
}

} // namespace sketra::test
