// SPDX-License-Identifier: MIT
// File from a shell: the library registered with regsvr and called through
// comcall, as a user checks it by hand.

#include "platform/codepage/codepage.h"
#include "programfolder.h"
#include "testenv.h"
#include "toolrun.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using sketra::test::readAll;
using sketra::test::TestDir;

using sketra::test::tool;
using sketra::test::ToolRun;

// Puts the class name before the arguments, so a test gives only the member path and its
// parameters. The ToolRun returned holds exit code, output and error text.
ToolRun comcall(const QStringList &args) { return tool("comcall", QStringList{"Brantel.Brantel"} + args); }

// The library registered from a copy of the program folder, where it keeps
// its log.
class FileFromShell : public ::testing::Test {
protected:
    // Runs before each test and stops it if registration fails, since comcall could then not be
    // relied on to reach this copy of the library.
    void SetUp() override { ASSERT_EQ(tool("regsvr", {"/s", library}).code, 0); }
    // The order of these three members matters: they are initialised from top to bottom, folder
    // needs program, and library needs folder.
    TestDir program;
    const QString folder = sketra::test::programFolder(program, {"libbrantel.so"}) + "/";
    const QString library = folder + "libbrantel.so";
};

TEST_F(FileFromShell, CopyOverAnExistingFileGivesIdenticalBytes)
{
    TestDir dir;
    // A blank and a Chinese character in the name test how arguments pass through the shell tools;
    // 70000 bytes do not fit in one 64 KiB block.
    const QString a = dir.write("a 图.dwg", QByteArray(70000, '\x5A'));
    const QString b = dir.write("b.dwg", "older and different");
    // True is printed as -1 and False as 0.
    EXPECT_EQ(comcall({"File.Copy", a, b}).out, "-1\n");
    EXPECT_EQ(readAll(b), readAll(a));
}

TEST_F(FileFromShell, CopyOntoItselfIsFalseAndChangesNothing)
{
    TestDir dir;
    const QString a = dir.write("a.dwg", "unchanged");
    EXPECT_EQ(comcall({"File.Copy", a, a}).out, "0\n");
    // Opening the target for writing before noticing that it is the source would have emptied the
    // file.
    EXPECT_EQ(readAll(a), "unchanged");
}

TEST_F(FileFromShell, SizeText)
{
    // 1610612736 is 1.5 times 1024 * 1024 * 1024.
    EXPECT_EQ(comcall({"File.FileSize2String", "1610612736"}).out, "1.5 GB\n");
}

TEST_F(FileFromShell, FindFilesGoesTwoLevelsDownAndEndsOnALoop)
{
    TestDir dir;
    const QString deep = dir.write("one/two/A.DWG");
    dir.write("one/b.txt");
    // Leads from one/two back to one, so a search following links would go round without end.
    ASSERT_EQ(::symlink("..", QFile::encodeName(dir.path("one/two/loop")).constData()), 0);
    // The "-" stands where the collection goes, and the names found are printed one to a line.
    const ToolRun r = comcall({"File.FindFiles", dir.path(), "-", "1", "*.dwg"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, deep + "\n");
}

TEST_F(FileFromShell, ExecuteOfAMissingProgramLeavesAReport)
{
    const QString missing = "/no/such/program-" + QString::number(::getpid());
    const ToolRun r = comcall({"File.Execute", missing, "", "10", "-1"});
    // The tool itself succeeds although the program is missing; the failure shows only in the
    // printed 0 and in the log.
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "0\n");
    const QString log = codepage::fromAnsi(readAll(folder + "BrantelLib.log"));
    // Takes the last report in the log, so earlier entries do not matter. Comparing everything
    // from there also proves that nothing follows it.
    const qsizetype at = log.lastIndexOf("错误发生在BrantelLib.File.Execute\r\n");
    ASSERT_GE(at, 0);
    EXPECT_EQ(log.mid(at), "错误发生在BrantelLib.File.Execute\r\n错误号:53\r\n错误源:BrantelLib错误信息:File not found: "
                               + missing + "\r\n\r\n");
}

} // namespace
