// SPDX-License-Identifier: MIT
// File: names taken apart and built, existence, folders.

#include "utility/core/file.h"

#include "testenv.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using brantel::File;
using sketra::test::TestDir;

com::ComPtr<File> file() { return com::ComPtr<File>(new File()); }

TEST(FileNames, TakenApart)
{
    struct Case { const char *name, *title, *path, *ext, *base; };
    // clang-format off
    const Case cases[] = {
        {"/a/b.txt",       "b.txt",     "/a/",   "txt",     "b"},
        {"/a/b/",          "b",         "/a/",   "",        "b"},
        {"/",              "",          "",      "",        ""},
        {"",               "",          "",      "",        ""},
        {"b.txt",          "b.txt",     "",      "txt",     "b"},
        {"/a/b.tar.gz",    "b.tar.gz",  "/a/",   "gz",      "b.tar"},
        {".profile",       ".profile",  "",      "profile", ""},
        {"/a/name.",       "name.",     "/a/",   "",        "name."},
        {"/x.y/readme",    "readme",    "/x.y/", "",        "readme"},
        {"C:\\a\\b.txt",   "b.txt",     "C:\\a\\", "txt",   "b"},
        {"/a\\b/c.dwg//",  "c.dwg",     "/a\\b/", "dwg",    "c"},
        {"/图纸/总图.DWG",  "总图.DWG",   "/图纸/", "DWG",    "总图"},
    };
    // clang-format on
    auto f = file();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString n = QString::fromUtf8(c.name);
        EXPECT_EQ(f->Title(n), QString::fromUtf8(c.title));
        EXPECT_EQ(f->Path(n), QString::fromUtf8(c.path));
        EXPECT_EQ(f->ExtendName(n), QString::fromUtf8(c.ext));
        EXPECT_EQ(f->BaseName(n), QString::fromUtf8(c.base));
    }
}

TEST(FileNames, Built)
{
    auto f = file();
    EXPECT_EQ(f->RightPath(""), "");
    EXPECT_EQ(f->RightPath("/x/"), "/x/");
    EXPECT_EQ(f->RightPath("/x\\"), "/x\\");
    EXPECT_EQ(f->RightPath("/x"), "/x/");
    EXPECT_EQ(f->RelativityName("/a/b/c.txt", "/a"), "b/c.txt");
    EXPECT_EQ(f->RelativityName("/a/b/c.txt", "/z"), "b/c.txt"); // not compared, only counted

    // A "\" inside a name is a character of it, as for every member that
    // reaches a file; only one that ends the base stands for its folder.
    const std::pair<std::pair<QString, QString>, QString> full[] = {
        {{"../../x.dwg", "/a/b/c"}, "/a/x.dwg"},
        {{"../../../../x.dwg", "/a/b"}, "/x.dwg"}, // never above the root
        {{"/abs/x.dwg", "/a"}, "/abs/x.dwg"},
        {{"//srv/s/x", ""}, "//srv/s/x"},
        {{"sub/./x", "/a"}, "/a/sub/./x"},
        {{"a\\b.dwg", "/d"}, "/d/a\\b.dwg"},
        {{"..\\x.dwg", "/a/b"}, "/a/b/..\\x.dwg"},
        {{"x.dwg", "/a/b\\"}, "/a/b/x.dwg"},
        {{"x.dwg", "/a\\b"}, "/a\\b/x.dwg"},
        {{"/d/a\\b.dwg", ""}, "/d/a\\b.dwg"},
    };
    for (const auto &[args, result] : full)
        EXPECT_EQ(f->FullName(args.first, args.second), result) << args.first.toStdString();
    EXPECT_EQ(f->FullName("x\\y.dwg", ""), QDir::currentPath() + "/x\\y.dwg");

    EXPECT_TRUE(f->TitleValidate("总图 12.dwg"));
    for (const char *bad : {"a?b", "a/b", "a\\b", "a:b", "a*b", "a<b", "a>b", "a|b", "a\"b"})
        EXPECT_FALSE(f->TitleValidate(bad)) << bad;
    EXPECT_EQ(f->ShortName("/a/long name.dwg"), "/a/long name.dwg");
}

TEST(FileNames, ExistenceAndFolders)
{
    TestDir dir;
    const QString a = dir.write("a.txt", "x");
    const QString sub = dir.mkdir("sub");
    auto f = file();

    EXPECT_TRUE(f->Exist(a));
    EXPECT_TRUE(f->Exist(sub));             // with its trailing "/"
    EXPECT_TRUE(f->Exist(sub.chopped(1)));
    EXPECT_TRUE(f->Exist("/"));
    EXPECT_FALSE(f->Exist(""));
    EXPECT_FALSE(f->Exist(dir.path("missing")));
    EXPECT_FALSE(f->Exist(a + "/x"));       // below a file

    EXPECT_TRUE(f->IsFolder(sub));
    EXPECT_FALSE(f->IsFolder(a));
    EXPECT_TRUE(f->IsFile(a));
    EXPECT_FALSE(f->IsFile(sub));

    EXPECT_TRUE(f->MakeDir(dir.path("m/n/o")));
    EXPECT_TRUE(QDir(dir.path("m/n/o")).exists());
    EXPECT_TRUE(f->MakeDir(dir.path("m/n/o/"))); // already there
    EXPECT_FALSE(f->MakeDir(""));
    EXPECT_FALSE(f->MakeDir(a + "/below-a-file"));

    EXPECT_FALSE(f->RemoveDir(dir.path("m")));  // not empty
    EXPECT_TRUE(f->RemoveDir(dir.path("m/n/o")));
    EXPECT_FALSE(QDir(dir.path("m/n/o")).exists());
}

// A separator at the end of a name says "folder", of either kind; one
// inside a name is the kernel's business, where "\" is an ordinary character.
TEST(FileNames, TrailingSeparatorsOfEitherKindNameFolders)
{
    TestDir dir;
    const QString a = dir.mkdir("a").chopped(1);
    const QString plain = dir.write("plain.txt", "x");
    auto f = file();
    for (const QString &name : {a + "/", a + "\\"}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(f->Exist(name));
        EXPECT_TRUE(f->IsFolder(name));
        EXPECT_FALSE(f->IsFile(name));
    }
    EXPECT_TRUE(f->IsFile(plain));
    EXPECT_FALSE(f->IsFolder(plain + "\\"));

    // A file whose own name ends in "\" is that file.
    const QString odd = dir.write("odd\\", "y");
    EXPECT_TRUE(f->IsFile(odd));
    EXPECT_FALSE(f->IsFolder(odd));

    // A text that cannot name a file names nothing.
    EXPECT_FALSE(f->Exist(plain + QChar(0)));
    EXPECT_FALSE(f->IsFile(plain + QChar(0) + "x"));
}

TEST(FileNames, MakeDirMakesTheKernelsFolders)
{
    TestDir dir;
    auto f = file();
    // "m4\m5" is one folder; no stray "m4\" beside it.
    EXPECT_TRUE(f->MakeDir(dir.path("m4\\m5")));
    EXPECT_TRUE(f->IsFolder(dir.path("m4\\m5")));
    EXPECT_TRUE(f->MakeDir(dir.path("n4\\")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList({"m4\\m5", "n4"}));
    EXPECT_FALSE(f->MakeDir(dir.path("x") + QChar(0) + "y"));
    EXPECT_TRUE(f->RemoveDir(dir.path("n4\\")));
    EXPECT_FALSE(f->RemoveDir(dir.path("n4")));
}

TEST(FileNames, TypeNames)
{
    TestDir dir;
    auto f = file();
    // Types the desktop knows have their own description, existing or not.
    EXPECT_FALSE(f->TypeName(dir.path("nothing.txt")).isEmpty());
    EXPECT_NE(f->TypeName(dir.path("nothing.txt")), "TXT 文件");
    EXPECT_NE(f->TypeName(dir.mkdir("folder.qqq")), "QQQ 文件");
    // Unknown types fall back to the extension.
    EXPECT_EQ(f->TypeName(dir.path("a.zqxw")), "ZQXW 文件");
    EXPECT_EQ(f->TypeName(dir.path("noextension")), "文件");
}

TEST(FileNames, TempFileNameIsNewAndInTheTemporaryFolder)
{
    auto f = file();
    const QString a = f->TempFileName();
    const QString b = f->TempFileName();
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith(QDir::tempPath() + "/{"));
    EXPECT_TRUE(a.endsWith("}"));
    EXPECT_FALSE(f->Exist(a));
}

} // namespace
