// SPDX-License-Identifier: MIT
// The name of a copy beside a file: "复件 a.dwg", then "复件(k) a.dwg".

#include "main/fileops/copyname.h"

#include "main/app/folderpath.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/shownname.h"
#include "rawnames.h"
#include "testenv.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using sketra::test::kGbkCopyOf;
using sketra::fileops::CopyName;
using sketra::test::TestDir;
namespace test = sketra::test;

TEST(CopyName, TheFirstNameNothingBearsYet)
{
    TestDir dir;
    const QString a = dir.write("a.dwg", "drawing");
    EXPECT_EQ(CopyName(a), dir.path("复件 a.dwg"));
    dir.write("复件 a.dwg");
    EXPECT_EQ(CopyName(a), dir.path("复件(2) a.dwg"));
    dir.write("复件(2) a.dwg");
    EXPECT_EQ(CopyName(a), dir.path("复件(3) a.dwg"));
    // A folder or a link that names nothing takes a name as a file does.
    dir.mkdir("复件(3) a.dwg");
    ASSERT_TRUE(QFile::link(dir.path("gone"), dir.path("复件(4) a.dwg")));
    EXPECT_EQ(CopyName(a), dir.path("复件(5) a.dwg"));
}

// A drawing named in GBK bytes beside the file its U+FFFD spelling names:
// its copy's name is its own name with "复件 " before it, in GBK as well,
// and what the decoy's copies took does not count.
TEST(CopyName, AGbkNameGetsItsCopyNameInGbk)
{
    TestDir dir;
    const QByteArray folder = filenames::encodeName(dir.path());
    const QByteArray gbk = test::kGbkTest + ".dwg";
    test::writeBytes(folder + gbk, "gbk");
    test::writeBytes(folder + test::decoyOf(gbk), "decoy");
    test::writeBytes(folder + kGbkCopyOf + " " + test::decoyOf(gbk), "decoy's copy");
    const QString copy = CopyName(filenames::toText(folder + gbk));
    EXPECT_EQ(filenames::encodeName(copy), folder + kGbkCopyOf + " " + gbk);
    EXPECT_EQ(filenames::shownText(sketra::fileNameOf(copy)), QStringLiteral("复件 测试.dwg"));
    test::writeBytes(filenames::encodeName(copy), "copy");
    EXPECT_EQ(filenames::encodeName(CopyName(filenames::toText(folder + gbk))), folder + kGbkCopyOf + "(2) " + gbk);
}

TEST(CopyName, NothingForAFileThatIsNotThere)
{
    TestDir dir;
    EXPECT_EQ(CopyName(dir.path("gone.dwg")), QString());
    EXPECT_EQ(CopyName(dir.mkdir("folder.dwg")), QString());
}

} // namespace
