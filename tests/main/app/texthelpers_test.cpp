// SPDX-License-Identifier: MIT
// CutText shortens names for messages by GBK bytes; SqlText quotes a value
// for the text of a catalogue statement; a folder path ends in one separator.

#include "main/app/cuttext.h"
#include "main/app/folderpath.h"
#include "main/app/sqltext.h"
#include "platform/filenames/filenames.h"

#include "rawnames.h"
#include "testenv.h"

#include <gtest/gtest.h>

namespace {

using sketra::test::kGbkTest;
QString u(const char16_t *s) { return QString::fromUtf16(s); }

TEST(CutText, CutsAtTheByteLimit)
{
    struct Case { const char16_t *text; qint16 limit; const char16_t *expected; };
    // clang-format off
    const Case cases[] = {
        {u"",             0,  u""},
        {u"",             10, u""},
        {u"abc",          3,  u"abc"},
        {u"abcd",         3,  u"abc..."},
        {u"设计说明总图纸", 12, u"设计说明总图..."},   // 7 characters, 14 bytes
        {u"设计说明总图",   12, u"设计说明总图"},      // exactly 12 bytes
        {u"设计说明总图",   10, u"设计说明总..."},
        // An odd limit falls inside a character: the half is left out.
        {u"设计说明总图",   11, u"设计说明总..."},
        {u"设计说明总图",   1,  u"..."},
        {u"a设计说明",      4,  u"a设..."},
        {u"a设计说明",      5,  u"a设计..."},
        {u"图纸a.dwg",      20, u"图纸a.dwg"},
        {u"abc",          0,  u"..."},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(QString(u(c.text) + u'/' + QString::number(c.limit)).toStdString());
        EXPECT_EQ(sketra::CutText(u(c.text), c.limit), u(c.expected));
    }
}

TEST(CutText, ANameThatIsNotUtf8IsShownAsTheListShowsIt)
{
    // 测试说明.dwg in GBK bytes: the message names it as the user reads it.
    const QString gbk = filenames::toText(kGbkTest + "\xCB\xB5\xC3\xF7.dwg");
    EXPECT_EQ(sketra::CutText(gbk, 20), u(u"测试说明.dwg"));
    EXPECT_EQ(sketra::CutText(gbk, 6), u(u"测试说..."));
}

TEST(CutText, AShortenedNameIsLongerThanOneOfExactlyTheLimit)
{
    const QString exact = QStringLiteral("0123456789");
    const QString longer = QStringLiteral("0123456789x");
    EXPECT_EQ(sketra::CutText(exact, 10), exact);
    EXPECT_GT(sketra::CutText(longer, 10).size(), sketra::CutText(exact, 10).size());
}

TEST(SqlText, TrimsBlanksAndDoublesApostrophes)
{
    struct Case { const char16_t *text, *expected; };
    // clang-format off
    const Case cases[] = {
        {u"  O'Brien's  plan ", u"O''Brien''s  plan"},
        {u"   ",                u""},
        {u"''",                 u"''''"},
        {u"",                   u""},
        {u"\t设计 ",             u"\t设计"},   // only blanks are trimmed
        {u"x'); drop table dwc;--", u"x''); drop table dwc;--"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(sketra::SqlText(u(c.text)), u(c.expected));
    }
}

TEST(FolderPath, EndsInOneSeparator)
{
    // A folder named "a\" is a folder like any other: it gets its "/".
    struct Case { const char *path, *folder; };
    const Case cases[] = {{"", ""}, {"/", "/"}, {"/d/a", "/d/a/"}, {"/d/a/", "/d/a/"}, {"/d/a\\", "/d/a\\/"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(sketra::folderPath(c.path), c.folder);
    }
}

TEST(FolderPath, AFilesFolderEndsAtItsLastSlashOnly)
{
    struct Case { const char *path, *folder, *name; };
    const Case cases[] = {
        {"/d/a.dwg", "/d/", "a.dwg"},
        {"/d/a\\b.dwg", "/d/", "a\\b.dwg"},      // "\" belongs to the name
        {"/d\\e/b.dwg", "/d\\e/", "b.dwg"},
        {"/a.dwg", "/", "a.dwg"},
        {"a.dwg", "", "a.dwg"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(sketra::folderOf(c.path), c.folder);
        EXPECT_EQ(sketra::fileNameOf(c.path), c.name);
        EXPECT_EQ(sketra::folderOf(c.path) + sketra::fileNameOf(c.path), c.path);
    }
}

} // namespace
