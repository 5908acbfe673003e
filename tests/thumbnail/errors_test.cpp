// SPDX-License-Identifier: MIT
// The control's errors as clients see them, and the last-error pair.

#include "thumbnail/errors.h"

#include <gtest/gtest.h>

namespace {

using namespace thumbnail;

// Checks how a code, function name, message and optional file become a com::Error, and how the
// last-error pair is recorded and read. Each half of the pair goes back to 0 once it is read,
// independently of the other. Raising records and throws, while an icon failure is recorded
// without a throw.
TEST(Errors, StatusIsTheCodeOredIntoTheBase)
{
    struct Case {
        qint32 code;
        quint32 status;
    };
    // OR, not sum: 0x80040000 + 300000 would be 0x800893E0.
    const std::vector<Case> cases = {
        {300000, 0x800493E0}, {300001, 0x800493E1}, {300002, 0x800493E2},
        {90000, 0x80055F90},  {200000, 0x80070D40}, {1, 0x80040001},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(quint32(thumbError(u"GetThumbNail", u"m", c.code, {}).status), c.status);
    }
    // The same status as a signed number: 0x800493E0 is 2147783648, and less 2^32 it is
    // -2147183648.
    EXPECT_EQ(thumbError(u"GetThumbNail", u"m", 300000, {}).status, -2147183648);
}

TEST(Errors, SourceAndDescription)
{
    const com::Error withFile = thumbError(u"GetThumbNail", u"无法读取文件,请检查文件是否存在!", 300000, u"/d/a.dwg");
    EXPECT_EQ(withFile.source, "读取图形信息(函数名称：GetThumbNail)");
    EXPECT_EQ(withFile.description, "无法读取文件,请检查文件是否存在!源文件名：/d/a.dwg");
    // With no file given, the label for the source file name is left out too, not just the path.
    const com::Error without = thumbError(u"SaveIconAsBMP", u"绘制图标失败!", 1, {});
    EXPECT_EQ(without.source, "读取图形信息(函数名称：SaveIconAsBMP)");
    EXPECT_EQ(without.description, "绘制图标失败!");
}

TEST(Errors, RaisingRecordsTheLastErrorUntilRead)
{
    LastError last;
    EXPECT_THROW(raise(last, ThumbError::TempFolder, u"/d/a.dwg"), com::Error);
    EXPECT_EQ(last.takeLevel(), -1);
    EXPECT_EQ(last.takeCode(), 90000); // reading one leaves the other
    EXPECT_EQ(last.takeCode(), 0);
    EXPECT_EQ(last.takeLevel(), 0);

    // The final false makes the recorded level 1, where the raise above left -1.
    EXPECT_THROW(raiseThumbError(last, u"GetThumbNail", u"m", 300000, {}, false), com::Error);
    EXPECT_EQ(last.takeLevel(), 1);
}

TEST(Errors, AnIconThatCannotBeDrawnIsOnlyRecorded)
{
    LastError last;
    EXPECT_NO_THROW(recordIconFailure(last, ThumbError::IconDraw, u"/d/a.txt"));
    EXPECT_EQ(last.takeCode(), 1);
    EXPECT_EQ(last.takeLevel(), -1);
}

} // namespace
