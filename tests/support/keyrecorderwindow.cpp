// SPDX-License-Identifier: MIT
#include "keyrecorderwindow.h"

#include "xserver.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <cstdio>

#include <gtest/gtest.h>

namespace sketra::test {

namespace {

// How long a window may take to show.
constexpr qint64 ShowMs = 120000;

} // namespace

KeyRecorderWindow::KeyRecorderWindow(const QByteArray &display, const QString &caption, const QString &recordFile)
    : m_recordFile(recordFile)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", QString::fromLatin1(display));
    env.insert("QT_QPA_PLATFORM", "xcb");
    m_process.setProcessEnvironment(env);
    // What Qt says in the recorder goes with the test's own output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral(SKETRA_KEYRECORDER), {caption, recordFile});
    // It prints its window's id once the window is on screen. A busy
    // machine gets it there in far less than the time given; a window that
    // never gets there fails the test with its caption within the test's
    // time limit, and the wait says meanwhile what it waits for.
    QElapsedTimer waited;
    waited.start();
    qint64 said = 0;
    while (m_process.state() != QProcess::NotRunning && !m_process.canReadLine()
           && waited.elapsed() < ShowMs) {
        m_process.waitForReadyRead(1000);
        if (waited.elapsed() - said >= 30000) {
            said = waited.elapsed();
            std::fprintf(stderr, "still waiting after %llds for the window \"%s\" to show (%s)\n",
                         static_cast<long long>(said / 1000), qPrintable(caption),
                         managerRuns(display) ? "a window manager runs" : "no window manager runs");
        }
    }
    bool ok = false;
    m_id = m_process.readLine().trimmed().toUInt(&ok);
    m_shown = ok && m_id != 0;
    if (!m_shown)
        ADD_FAILURE() << "the window \"" << caption.toStdString() << "\" did not show";
}

KeyRecorderWindow::~KeyRecorderWindow()
{
    stopProcess(m_process);
}

QString KeyRecorderWindow::keys(qsizetype length, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        QFile f(m_recordFile);
        const QString text = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        if (text.size() >= length || deadline.hasExpired())
            return text;
        QThread::msleep(20);
    }
}

} // namespace sketra::test
