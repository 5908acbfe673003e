// SPDX-License-Identifier: MIT
#include "xserver.h"

#include "platform/windowmanager/windowmanager.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <cstdio>

#ifdef SKETRA_HAVE_XCB
#include "platform/windowmanager/xcbwindowmanager.h"
#endif

namespace sketra::test {

bool managerRuns(const QByteArray &display)
{
#ifdef SKETRA_HAVE_XCB
    auto x = wm::XcbWindowManager::open(display);
    return x && x->available();
#else
    (void)display;
    return false;
#endif
}

void stopProcess(QProcess &p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.terminate();
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(5000);
    }
}

XServer::XServer(Manager manager, const QStringList &serverArguments)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty()) {
        m_missing = "no Xvfb to run an X server";
        return;
    }
    if (manager == Manager::Openbox && QStandardPaths::findExecutable("openbox").isEmpty()) {
        m_missing = "no openbox to manage the windows";
        return;
    }
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    // -noreset: the server would otherwise start afresh whenever its last
    // client leaves, dropping whoever connects at that moment.
    m_server.start("Xvfb", QStringList{"-displayfd", "1", "-nolisten", "tcp", "-noreset"} + serverArguments +
                               QStringList{"-screen", "0", "800x600x24"});
    // Xvfb writes the display number once it accepts connections.
    while (m_server.state() != QProcess::NotRunning && !m_server.canReadLine()) {
        if (!m_server.waitForReadyRead(60000))
            std::fprintf(stderr, "still waiting for Xvfb to say its display\n");
    }
    const QByteArray number = m_server.readLine().trimmed();
    if (number.isEmpty()) {
        m_missing = "Xvfb did not start";
        return;
    }
    const QByteArray display = ":" + number;
    if (manager == Manager::Openbox) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLatin1(display));
        m_manager.setProcessEnvironment(env);
        m_manager.setStandardOutputFile(QProcess::nullDevice());
        m_manager.setStandardErrorFile(QProcess::nullDevice());
        m_manager.start("openbox", {"--sm-disable"});
        const QDeadlineTimer deadline(120000);
        while (!managerRuns(display) && !deadline.hasExpired())
            if (m_manager.waitForFinished(20))
                break; // it gave up
        if (!managerRuns(display)) {
            m_missing = "openbox did not start";
            return;
        }
    }
    m_display = display;
}

XServer::~XServer()
{
    stopProcess(m_manager);
    stopProcess(m_server);
}

} // namespace sketra::test
