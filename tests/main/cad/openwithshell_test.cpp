// SPDX-License-Identifier: MIT
// Opening a file with its type's program through GIO, against associations
// made in the test's own XDG folders: a recording script as the program, and
// the chooser for a type without one.

#include "main/cad/openwithshell.h"

#include "testenv.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using sketra::test::TestDir;

// GIO's desktop with the chooser replaced by a note that it was asked for.
class RecordingChooser final : public shell::Desktop {
public:
    // Goes to the real GIO desktop, so the associated program is actually started.
    shell::OpenResult openWithDefault(const QString &path) override { return m_gio->openWithDefault(path); }
    // Answers true, as if a program had been picked, and opens no dialog.
    bool chooseApplication(const QString &path) override
    {
        chosen << path;
        return true;
    }
    QStringList chosen;

private:
    std::unique_ptr<shell::Desktop> m_gio = shell::gioDesktop();
};

QString waitForFile(const QString &path)
{
    // The program runs as a process of its own, so its file is polled for every 20 ms, for at most
    // 10 seconds.
    const QDeadlineTimer deadline(10000);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(20);
    return QString::fromUtf8(sketra::test::readAll(path));
}

TEST(OpenWithShell, AnAssociatedTypeRunsItsProgramWithThePathAsOneArgument)
{
    TestDir dir;
    const QString record = dir.path("record.txt");
    // The script notes the number of its arguments and then each argument, with a "|" after every
    // one. It writes to a ".part" file and renames it, so the record is complete as soon as
    // waitForFile sees it.
    const QString program = dir.write("viewer.sh", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + QFile::encodeName(record) + ".part\"\nmv \""
                                                      + QFile::encodeName(record) + ".part\" \"" + QFile::encodeName(record) + "\"\n");
    // The program has to be executable before GIO can start it.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    // The desktop entry and the default association go into the folders these variables name,
    // where GIO looks them up.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QDir().mkpath(data + "/applications");
    QFile desktopFile(data + "/applications/sketra-test-dwgviewer.desktop");
    ASSERT_TRUE(desktopFile.open(QIODevice::WriteOnly));
    desktopFile.write("[Desktop Entry]\nType=Application\nName=Test viewer\nExec=" + QFile::encodeName(program)
                      + " %f\nMimeType=image/png;\n");
    desktopFile.close();
    QFile mimeapps(config + "/mimeapps.list");
    ASSERT_TRUE(mimeapps.open(QIODevice::WriteOnly));
    mimeapps.write("[Default Applications]\nimage/png=sketra-test-dwgviewer.desktop\n");
    mimeapps.close();

    // The blank, quotes, dollar sign and semicolon would split or change the name if it passed
    // through a shell unquoted. A leading 1 in the record shows that it arrived whole.
    const QString picture = dir.write("图 1 \"a\" $x;.png", QByteArray::fromHex("89504e470d0a1a0a"));
    RecordingChooser desktop;
    sketra::cad::OpenWithShell(picture, desktop);
    EXPECT_EQ(waitForFile(record), "1|" + picture + "|");
    EXPECT_TRUE(desktop.chosen.isEmpty());
}

TEST(OpenWithShell, ATypeWithoutAProgramReachesTheChooser)
{
    TestDir dir;
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end.
    const QString file = dir.write("data.zq7", QByteArray("\x00\x01\x02\x03", 4));
    RecordingChooser desktop;
    sketra::cad::OpenWithShell(file, desktop);
    // The path must reach the chooser once and unchanged.
    EXPECT_EQ(desktop.chosen, QStringList{file});
}

} // namespace
