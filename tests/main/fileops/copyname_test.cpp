// SPDX-License-Identifier: MIT
// The name of a copy beside a file: "复件 a.dwg", then "复件(k) a.dwg".

#include "main/fileops/copyname.h"

#include "testenv.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using sketra::fileops::CopyName;
using sketra::test::TestDir;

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

TEST(CopyName, NothingForAFileThatIsNotThere)
{
    TestDir dir;
    EXPECT_EQ(CopyName(dir.path("gone.dwg")), QString());
    EXPECT_EQ(CopyName(dir.mkdir("folder.dwg")), QString());
}

} // namespace
