// SPDX-License-Identifier: MIT
#include "xserver.h"

#include "platform/windowmanager/windowmanager.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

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

namespace {

// What the window manager's start-up command prints.
constexpr char ManagerReady[] = "sketra-window-manager-ready";

// Waits for a whole line of the process's output: true once there is one;
// false when the process ended first or took longer than any busy machine
// takes, each said every half minute meanwhile so a test left waiting
// says what for.
bool waitForLine(QProcess &p, const char *what)
{
    const QDeadlineTimer deadline(120000);
    QDeadlineTimer say(30000);
    while (!p.canReadLine()) {
        if (p.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        p.waitForReadyRead(1000);
        if (say.hasExpired()) {
            std::fprintf(stderr, "still waiting for %s\n", what);
            say = QDeadlineTimer(30000);
        }
    }
    return true;
}

} // namespace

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
    if (!waitForLine(m_server, "Xvfb to say its display")) {
        fail("Xvfb did not start");
        return;
    }
    const QByteArray display = ":" + m_server.readLine().trimmed();
    if (manager == Manager::Openbox) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromLatin1(display));
        m_manager.setProcessEnvironment(env);
        m_manager.setStandardErrorFile(QProcess::nullDevice());
        // Openbox names itself on the root window before it has taken the
        // windows already there; a window mapped in between is never
        // managed (never shown). It runs its start-up command only once
        // it takes every map request: that command says it is ready.
        m_manager.start("openbox", {"--sm-disable", "--startup", "echo " + QString::fromLatin1(ManagerReady)});
        bool ready = false;
        while (!ready && waitForLine(m_manager, "openbox to start"))
            ready = m_manager.readLine().trimmed() == ManagerReady;
        if (!ready || !managerRuns(display)) {
            fail("openbox did not start");
            return;
        }
    }
    m_display = display;
}

void XServer::fail(const char *why)
{
    // Installed and still no server: the test fails rather than skips, so
    // a machine where the windows tests cannot run does not pass them.
    m_missing = QString::fromLatin1(why);
    ADD_FAILURE() << why;
}

XServer::~XServer()
{
    stopProcess(m_manager);
    stopProcess(m_server);
}

} // namespace sketra::test
