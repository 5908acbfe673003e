// SPDX-License-Identifier: MIT
// comcall run by bash, as a user types it: GBK names made by the shell's own
// $'\xNN' words reach the members as those bytes, never the decoy whose name
// is their U+FFFD spelling, and names come back printed as their bytes.

#include "brantelshell.h"
#include "odbcdrivers.h"
#include "programfolder.h"
#include "rawnames.h"
#include "testenv.h"
#include "toolrun.h"

#include "utility/extras/md5digest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using sketra::test::contentOf;
using sketra::test::decoyOf;
using sketra::test::inBash;
using sketra::test::kGbkChina;
using sketra::test::kGbkTest;
using sketra::test::shellWord;
using sketra::test::ShellRun;
using sketra::test::TestDir;
using sketra::test::there;
using sketra::test::tool;
using sketra::test::writeBytes;

// Runs one line in bash: comcall with the first object and the arguments,
// every one of them written as a $'…' word.
ShellRun comcallInBash(const QByteArray &object, const std::vector<QByteArray> &args)
{
    // Quoting each word on its own keeps bash from interpreting any of it: a ";" reaches comcall
    // as an argument instead of ending the shell command, and "*.dwg" is not expanded.
    QByteArray line = shellWord(QFile::encodeName(sketra::test::binDir() + "comcall")) + ' ' + shellWord(object);
    for (const QByteArray &a : args)
        line += ' ' + shellWord(a);
    return inBash(line);
}

// Gives each test a fresh folder with two files, one under a GBK name and one under that name's
// U+FFFD spelling. Their contents differ in text and length, so a call that lands on the wrong one
// shows up in its result, and expectDecoyUntouched() catches changes to the other. The path
// members are built from one another, so their declaration order matters: dir, folder, named,
// decoy.
class ComcallFromBash : public sketra::test::BrantelFromAShell {
protected:
    void SetUp() override
    {
        BrantelFromAShell::SetUp();
        // If both paths were equal, the second write would replace the first file and the tests
        // could no longer tell the two apart.
        ASSERT_NE(named, decoy);
        writeBytes(named, "named file");
        writeBytes(decoy, "decoy", 0444);
    }

    ShellRun brantel(const std::vector<QByteArray> &args) { return comcallInBash("Brantel.Brantel", args); }

    void expectDecoyUntouched()
    {
        EXPECT_EQ(contentOf(decoy), "decoy");
        EXPECT_TRUE(there(decoy));
    }

    TestDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray named = folder + kGbkTest + ".dwg";
    const QByteArray decoy = decoyOf(named);
};

TEST_F(ComcallFromBash, AGbkNameIsReadByItsBytesAndPrintedAsThem)
{
    // Each ";" starts another call on the same object, and each call here prints one line. The
    // size 10 is that of "named file"; the decoy would give 5. The last path has an "x" added and
    // does not exist, hence the 0.
    const ShellRun r = brantel({"MD5.FromFile", named, ";", "File.Exist", named, ";", "File.Size", named, ";",
                                "File.GetContent", named, ";", "File.Title", named, ";", "File.IsFile", decoy + "x"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, brantel::Md5Digest::of("named file").toLatin1() + "\n-1\n10\nnamed file\n" + kGbkTest
                         + ".dwg\n0\n");

    // Listed, each name prints as its own bytes.
    const ShellRun listed = brantel({"File.FindFiles", folder, "-", "0", "*.dwg"});
    ASSERT_EQ(listed.code, 0) << listed.err.toStdString();
    // The output ends in a newline, so split() leaves an empty last piece that has to go. Both
    // lists are sorted because the order of the listing is not part of what is checked.
    QList<QByteArray> lines = listed.out.split('\n');
    lines.removeAll(QByteArray());
    std::sort(lines.begin(), lines.end());
    QList<QByteArray> expected{named, decoy};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(lines, expected);
    expectDecoyUntouched();
}

TEST_F(ComcallFromBash, AGbkNameIsChangedByItsBytesAndNeverTheDecoy)
{
    const QByteArray copy = folder + kGbkChina + ".dwg";
    // The calls build on each other: the copy is taken after the new content is set, and the file
    // is deleted only once its time has been read back. The second Delete finds no file and still
    // prints -1, so the closing Exist is what shows that it is gone.
    const ShellRun r = brantel({"File.SetContent", named, "new", ";", "File.Copy", named, copy, ";",
                                "File.SetTime", named, "2", "2006年8月24日 16:59", ";", "File.GetTime", named, "2",
                                ";", "File.Rename", copy, copy + ".bak", ";", "File.Delete", named, ";",
                                "File.Delete", named, ";", "File.Exist", named});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "-1\n-1\n-1\n2006-08-24 16:59:00\n-1\n-1\n-1\n0\n");
    // Finding "new" under the .bak name shows that SetContent, Copy and Rename all worked on the
    // same bytes.
    EXPECT_EQ(contentOf(copy + ".bak"), "new");
    EXPECT_FALSE(there(named));
    expectDecoyUntouched();
}

// A binary field from the shell: the connection, the rows and a field are
// results of earlier calls, handed on as "@N".
TEST_F(ComcallFromBash, BinaryFieldsLoadAndSaveAGbkNameAndNeverTheDecoy)
{
    if (!sketra::test::registerOdbcDrivers())
        GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    TestDir adodb;
    const QString adoLibrary = sketra::test::programFolder(adodb, {"libadodb.so"}) + "/libadodb.so";
    // The library has to be registered before the shell line runs, since comcall creates
    // ADODB.Connection by its name.
    ASSERT_EQ(tool("regsvr", {"/s", adoLibrary}).code, 0);
    const QByteArray db = folder + "f.db";
    // Calls are numbered from 1, and those that print nothing count too. The named file is both
    // source and target: call 7 loads it into "fixed", Update stores the row, and only then does
    // call 10 overwrite the file with "big". Calls 11 to 13 read "fixed" again through a new
    // query, so the value comes from the table.
    const ShellRun load = comcallInBash(
        "ADODB.Connection",
        {"Open", "Driver=SQLite3;Database=" + db, ";",                                                      // 1
         "Execute", "CREATE TABLE t(id INTEGER PRIMARY KEY, fixed BLOB, big LONGVARBINARY)", ";",           // 2
         "Execute", "INSERT INTO t VALUES(1, x'00', x'00ff7f80')", ";",                                     // 3
         "Execute", "SELECT id, fixed, big FROM t", ";",                                                    // 4
         "@4.Fields.Item", "fixed", ";",                                                                    // 5
         "new", "Brantel.Brantel", ";",                                                                     // 6
         "@6.DB.File2BinaryField", named, "@5", ";",                                                        // 7
         "@4.Update", ";",                                                                                  // 8
         "@4.Fields.Item", "big", ";",                                                                      // 9
         "@6.DB.BinaryField2File", "@9", named, ";",                                                        // 10
         "Execute", "SELECT fixed FROM t", ";",                                                             // 11
         "@11.Fields.Item", "0", ";",                                                                       // 12
         "@12.Value"});
    ASSERT_EQ(load.code, 0) << load.err.toStdString();
    // Thirteen calls give ten lines: Open, new and Update print nothing.
    EXPECT_EQ(load.out, "[object _Recordset]\n[object _Recordset]\n[object _Recordset]\n[object Field]\n-1\n"
                        "[object Field]\n-1\n[object _Recordset]\n[object Field]\nnamed file\n");
    // The length is given because the data starts with a NUL, where a plain literal would end.
    EXPECT_EQ(contentOf(named), QByteArray("\x00\xff\x7f\x80", 4));
    expectDecoyUntouched();
    tool("regsvr", {"/u", "/s", adoLibrary});
}

// A ";" and a NUL as arguments, a backslash, and dates as people type them.
TEST_F(ComcallFromBash, EscapesAndTypedDates)
{
    const ShellRun r = brantel({"File.Title", "\\;", ";", "File.Title", "a\\0b", ";", "File.RightPath", "x\\\\", ";",
                                "File.RightPath", "dir\\a", ";", "Calendar.Sun2Moon", "2006-8-24", ";",
                                "Calendar.Sun2Moon", "2006/8/24", "6", ";", "Calendar.Sun2Moon", "2006年8月24日", "1",
                                ";", "Calendar.PartOfDay", "16:59"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // The middle piece has an explicit length of 4 so that the NUL and what follows it are kept.
    const QByteArray escaped = QByteArray(";\n") + QByteArray("a\0b\n", 4) + "x\\\n" + "dir\\a/\n";
    // One date in three spellings: without a second argument the whole lunar date is printed, with
    // 6 only month and day, with 1 only the year.
    EXPECT_EQ(r.out, escaped + QStringLiteral("丙戌年(狗)闰七月初一\n闰七月初一\n丙戌年\n下午\n").toUtf8());
}

} // namespace
