// SPDX-License-Identifier: MIT
// Printer through CUPS, against a CUPS server of the test's own with one
// printer that writes to /dev/null; the machine's own CUPS and its settings
// are never touched.

#include "utility/extras/printer.h"

#include "testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using sketra::test::TestDir;

const char kCupsd[] = "/usr/sbin/cupsd";

// A private cupsd listening on a socket in a test folder.
class PrivateCups {
public:
    explicit PrivateCups(const TestDir &dir) : m_dir(dir.path())
    {
        if (!QFileInfo(kCupsd).isExecutable())
            return;
        for (const char *sub : {"root", "spool", "cache", "state", "tmp", "client"})
            dir.mkdir(sub);
        dir.write("cupsd.conf", ("Listen " + socket() + "\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                                 "DefaultAuthType None\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                                    .toUtf8());
        const QString d = m_dir;
        dir.write("cups-files.conf", ("ServerRoot " + d + "root\nRequestRoot " + d + "spool\nCacheDir " + d
                                      + "cache\nStateDir " + d + "state\nTempDir " + d + "tmp\nErrorLog " + d
                                      + "error_log\nAccessLog " + d + "access_log\nPageLog " + d
                                      + "page_log\nFileDevice Yes\nSystemGroup root\n")
                                         .toUtf8());
        dir.write("root/printers.conf", "<DefaultPrinter brantel-test>\nDeviceURI file:///dev/null\nState Idle\n"
                                        "Accepting Yes\nShared No\n</DefaultPrinter>\n");
        m_process.start(kCupsd, {"-f", "-c", d + "cupsd.conf", "-s", d + "cups-files.conf"});
        m_process.waitForStarted();
        for (int i = 0; i < 100 && m_process.state() == QProcess::Running && !QFileInfo::exists(socket()); ++i)
            QThread::msleep(50);
        m_running = m_process.state() == QProcess::Running && QFileInfo::exists(socket());
        if (!m_running)
            m_why = m_process.readAllStandardError() + m_process.readAllStandardOutput()
                  + sketra::test::readAll(d + "error_log");
    }
    ~PrivateCups()
    {
        m_process.terminate();
        m_process.waitForFinished(5000);
    }
    bool running() const { return m_running; }
    QByteArray why() const { return m_why; }
    QString socket() const { return m_dir + "cups.sock"; }
    // Where the client keeps the user's options (root's too, in this CUPS).
    QString lpoptions() const { return qEnvironmentVariable("HOME") + "/.cups/lpoptions"; }
    QString clientRoot() const { return m_dir + "client"; }

private:
    QString m_dir;
    QProcess m_process;
    bool m_running = false;
    QByteArray m_why;
};

TEST(CupsPrinter, TheDefaultPrintersOptionsLandInTheUsersOptionFile)
{
    TestDir dir;
    PrivateCups cups(dir);
    if (!cups.running())
        GTEST_SKIP() << "no private CUPS server could be started here: " << cups.why().toStdString();
    // Before the first CUPS call of the process: the private server, and a
    // server folder of the test's own, where older CUPS keeps root's options.
    setenv("CUPS_SERVER", QFile::encodeName(cups.socket()).constData(), 1);
    setenv("CUPS_SERVERROOT", QFile::encodeName(cups.clientRoot()).constData(), 1);

    const auto settings = std::make_shared<printing::CupsSettings>();
    ASSERT_EQ(settings->defaultPrinter(), "brantel-test");
    const auto printer = com::make<brantel::Printer>(settings);
    printer->PaperSize(256, 2970, 2100);
    printer->Orientation(2);
    EXPECT_EQ(settings->option("brantel-test", "media"), "Custom.210x297mm");
    EXPECT_EQ(settings->option("brantel-test", "orientation-requested"), "4");
    const QString saved = QString::fromUtf8(sketra::test::readAll(cups.lpoptions()));
    EXPECT_TRUE(saved.contains("media=Custom.210x297mm")) << saved.toStdString();

    // A later change keeps the other option.
    printer->PaperSize(9, 0, 0);
    EXPECT_EQ(settings->option("brantel-test", "media"), "A4");
    EXPECT_EQ(settings->option("brantel-test", "orientation-requested"), "4");
}

} // namespace
