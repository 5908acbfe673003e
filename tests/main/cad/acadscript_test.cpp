// SPDX-License-Identifier: MIT
// The script road's texts: temp.scr in GBK, written whole, and the AutoLISP
// command that runs it; paths that would change what AutoCAD is told are
// refused.

#include "main/cad/acadscript.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

using sketra::test::kGbkDrawings;
using sketra::cad::ScriptPathFault;
using sketra::test::TestDir;

// Checks the two texts that carry a drawing to AutoCAD and the file that holds one of them.
// scriptPathFault decides whether a path may be used at all, acadScriptBytes turns it into the
// script's line, and writeAcadScript puts that line into temp.scr in a given folder.
// AcadScriptCommand builds the line to be typed, which names the folder's temp.scr inside a quoted
// AutoLISP string. The drawing's path has to fit the script's code page, whereas the folder stays
// Unicode text, so the two are judged and escaped differently.
TEST(AcadScript, PathsWithControlCharactersOrOutsideTheCodePageAreRefused)
{
    // forScript is the answer of the one-argument call, forCommand that of the call with false,
    // which skips the code page test. Control characters are refused either way, because a line
    // end within a path would start a line of its own. The row with a literal question mark keeps
    // a real "?" apart from one put in for a character that could not be encoded.
    const struct {
        QString path;
        ScriptPathFault forScript;
        ScriptPathFault forCommand;
    } cases[] = {
        {"/d/图纸 1/a.dwg", ScriptPathFault::None, ScriptPathFault::None},
        {"/d/a\r\nerase all.dwg", ScriptPathFault::ControlCharacter, ScriptPathFault::ControlCharacter},
        {"/d/a\n.dwg", ScriptPathFault::ControlCharacter, ScriptPathFault::ControlCharacter},
        {"/d/\x1b.dwg", ScriptPathFault::ControlCharacter, ScriptPathFault::ControlCharacter},
        {"/d/a\tb.dwg", ScriptPathFault::ControlCharacter, ScriptPathFault::ControlCharacter},
        {"/d/Ω ü.dwg", ScriptPathFault::None, ScriptPathFault::None},
        {QString::fromUcs4(U"/d/\U0001F600.dwg"), ScriptPathFault::NotInCodePage, ScriptPathFault::None},
        {"/d/" + QString(QChar(0xdc80)) + ".dwg", ScriptPathFault::NotInCodePage, ScriptPathFault::None},
        {"/d/?.dwg", ScriptPathFault::None, ScriptPathFault::None},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sketra::cad::scriptPathFault(c.path), c.forScript) << c.path.toStdString();
        EXPECT_EQ(sketra::cad::scriptPathFault(c.path, false), c.forCommand) << c.path.toStdString();
    }
}

TEST(AcadScript, BackslashesAreDoubledAndQuotesEscapedInTheCommand)
{
    // Counted without the C++ escapes, the folder holds three backslashes and the result six; the
    // one at the end is doubled too.
    EXPECT_EQ(sketra::cad::DoubleBackslash("D:\\Tools\\Viewer\\"), "D:\\\\Tools\\\\Viewer\\\\");
    // Two backslashes in a row are two characters of the name: four in the string.
    EXPECT_EQ(sketra::cad::DoubleBackslash("/d/a\\\\b/"), "/d/a\\\\\\\\b/");

    // The last row shows why the order of escaping matters. A backslash followed by a quote
    // becomes three backslashes and a quote: two for the backslash, one to escape the quote.
    // Escaping the quote first and doubling afterwards would give four, and the quote would then
    // end the string early.
    const struct {
        QString folder;
        QString typed;
    } cases[] = {
        {"/opt/sketra/", "(command \"script\" \"/opt/sketra/temp.scr\")\r"},
        {"C:\\", "(command \"script\" \"C:\\\\temp.scr\")\r"},
        {"/home/张三/图纸/", "(command \"script\" \"/home/张三/图纸/temp.scr\")\r"},
        {"/d/a\"b/", "(command \"script\" \"/d/a\\\"b/temp.scr\")\r"},
        {"/d/a\\\"b/", "(command \"script\" \"/d/a\\\\\\\"b/temp.scr\")\r"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sketra::cad::AcadScriptCommand(c.folder), c.typed) << c.folder.toStdString();
}

TEST(AcadScript, TheScriptIsOneLineInGbk)
{
    // The blank in "a b.dwg" goes in as it is, without quotes around the path, and the line ends
    // in CR LF.
    EXPECT_EQ(sketra::cad::acadScriptBytes("/d/图纸/a b.dwg"), QByteArray("open /d/" + kGbkDrawings + "/a b.dwg\r\n"));
}

TEST(AcadScript, TheScriptReplacesTheOldOneWhole)
{
    TestDir dir;
    // The old text is longer than the new one, so an overwrite that did not truncate would leave
    // its tail behind.
    const QString script = dir.write("temp.scr", "open /an/older/and/much/longer/path.dwg\r\n");
    // A second name for the old file: writing in place would change it too.
    ASSERT_EQ(::link(QFile::encodeName(script).constData(), QFile::encodeName(dir.path("old.scr")).constData()), 0);

    QString error;
    ASSERT_TRUE(sketra::cad::writeAcadScript(dir.path(), "/d/图纸/a.dwg", &error)) << error.toStdString();
    EXPECT_EQ(sketra::test::readAll(script), QByteArray("open /d/" + kGbkDrawings + "/a.dwg\r\n"));
    // The hard link still reads the old text only if temp.scr became a new file under the old
    // name.
    EXPECT_EQ(sketra::test::readAll(dir.path("old.scr")), QByteArray("open /an/older/and/much/longer/path.dwg\r\n"));
}

TEST(AcadScript, ARefusedPathOrAnUnwritableFolderLeavesTheOldScript)
{
    TestDir dir;
    const QString script = dir.write("temp.scr", "open /d/old.dwg\r\n");
    QString error;
    EXPECT_FALSE(sketra::cad::writeAcadScript(dir.path(), "/d/a.dwg\r\nerase all\r\n", &error));
    EXPECT_FALSE(sketra::cad::writeAcadScript(dir.path(), QString::fromUcs4(U"/d/\U0001F600.dwg"), &error));
    EXPECT_EQ(sketra::test::readAll(script), QByteArray("open /d/old.dwg\r\n"));

    // A plain file stands where a folder is needed, so the write fails whatever rights the test
    // runs with.
    const QString file = dir.write("file", "x");
    EXPECT_FALSE(sketra::cad::writeAcadScript(file + "/sub/", "/d/a.dwg", &error));
    EXPECT_FALSE(error.isEmpty());
}

// A program folder unpacked under a GBK name ("测试"): the script goes into
// it, never into the folder its U+FFFD spelling names.
TEST(AcadScript, IsWrittenInAProgramFolderOfAGbkName)
{
    TestDir dir;
    // These four bytes are not valid UTF-8, so the name survives only if toText and encodeName
    // carry them through unchanged. The decoy is named with four U+FFFD, one for each byte a lossy
    // decoding would replace.
    const QString folder = dir.mkdir(filenames::toText("\xB2\xE2\xCA\xD4"));
    const QString decoy = dir.mkdir(filenames::toText("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"));
    QString error;
    ASSERT_TRUE(sketra::cad::writeAcadScript(folder, "/d/a.dwg", &error)) << error.toStdString();

    // Opens the file by the bytes filenames::encodeName gives. A failed open yields an empty
    // array, which then fails the comparison.
    auto bytesOf = [](const QString &path) {
        QByteArray out;
        const int fd = ::open(filenames::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        char buf[256];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;)
            out.append(buf, n);
        if (fd >= 0)
            ::close(fd);
        return out;
    };
    EXPECT_EQ(bytesOf(folder + "temp.scr"), QByteArray("open /d/a.dwg\r\n"));
    EXPECT_NE(::access(filenames::encodeName(decoy + "temp.scr").constData(), F_OK), 0);
}

} // namespace
