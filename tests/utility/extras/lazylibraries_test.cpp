// SPDX-License-Identifier: MIT
// What a process that uses Brantel loads: Qt Multimedia (through the media
// module beside the library) with the first sound, CUPS with the first
// printer setting, neither with the library itself. Each costs every start
// of the program milliseconds that a program playing and printing nothing
// should not pay. The dynamic loader's own report (LD_DEBUG=files) says what
// was loaded, and by whom.

#include "brantelshell.h"
#include "programfolder.h"
#include "toolrun.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using sketra::test::ToolRun;

class LazyLibraries : public sketra::test::BrantelFromAShell {
protected:
    void SetUp() override
    {
        sketra::test::copyFromProgramFolder(QFileInfo(library).path(), {"libsketra_media.so"});
        BrantelFromAShell::SetUp();
    }

    // The loader's report of one comcall run.
    QString loads(const QStringList &calls)
    {
        qputenv("LD_DEBUG", "files");
        const ToolRun r = sketra::test::tool("comcall", QStringList{"Brantel.Brantel"} + calls);
        qunsetenv("LD_DEBUG");
        EXPECT_EQ(r.code, 0) << r.err.right(2000).toStdString();
        return r.err;
    }
    static bool loaded(const QString &report, const char *library)
    {
        return report.contains(QRegularExpression(QStringLiteral("file=%1[^ ]* \\[0\\];  (needed|dynamically)")
                                                      .arg(QRegularExpression::escape(library))));
    }
};

TEST_F(LazyLibraries, NeitherSoundNorPrintersAreLoadedWithTheLibrary)
{
    const QString report = loads({"File.Title", "/a/b.txt", ";", "MD5.FromString", "abc"});
    ASSERT_TRUE(report.contains(QStringLiteral("file=%1 [0];  dynamically loaded by").arg(library)))
        << "no report of the loader: " << report.left(2000).toStdString();
    EXPECT_FALSE(loaded(report, "libQt6Multimedia.so"));
    EXPECT_FALSE(loaded(report, "libsketra_media.so"));
    EXPECT_FALSE(loaded(report, "libcups.so"));
}

TEST_F(LazyLibraries, TheFirstSoundLoadsTheMediaModuleBesideTheLibrary)
{
    const QString report = loads({"Multimedia.BeepSing", "440", "10"});
    const QString module = QFileInfo(library).path() + "/libsketra_media.so";
    EXPECT_TRUE(report.contains(QStringLiteral("file=%1 [0];  dynamically loaded by").arg(module)))
        << report.right(3000).toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("needed by %1").arg(module)));
    EXPECT_TRUE(loaded(report, "libQt6Multimedia.so"));
}

TEST_F(LazyLibraries, TheFirstPrinterSettingLoadsCups)
{
    EXPECT_TRUE(loaded(loads({"Printer.Orientation", "1"}), "libcups.so"));
}

} // namespace
