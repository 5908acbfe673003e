// SPDX-License-Identifier: MIT
// Where the running program lies and the real and absolute paths of names,
// by their bytes: a folder named in GBK is that folder, never the folder
// of its U+FFFD spelling.

#include "platform/filenames/ownfiles.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace {

using filenames::encodeName;
using filenames::toText;
using sketra::test::decoyOf;
using sketra::test::kGbkProgram;
using sketra::test::TestDir;

TEST(OwnFiles, TheProgramIsTheFileTheKernelRuns)
{
    const QByteArray self = QByteArray::fromStdString(std::filesystem::canonical("/proc/self/exe").string());
    EXPECT_EQ(encodeName(filenames::programFile()), self);
    EXPECT_EQ(filenames::programFolder(), filenames::folderOf(filenames::programFile()));
    // A function of this program lies in the program's own file.
    EXPECT_EQ(filenames::moduleFile(reinterpret_cast<const void *>(&filenames::programFile)),
              filenames::programFile());
}

TEST(OwnFiles, RealAndAbsolutePathsKeepAFolderNamedInGbk)
{
    TestDir dir;
    const QByteArray folder = encodeName(dir.path()) + kGbkProgram;
    for (const QByteArray &f : {folder, decoyOf(folder)})
        ASSERT_EQ(::mkdir(f.constData(), 0755), 0);
    const QByteArray link = encodeName(dir.path("link"));
    ASSERT_EQ(::symlink(folder.constData(), link.constData()), 0);
    EXPECT_EQ(encodeName(filenames::realPath(toText(link))), folder);
    EXPECT_EQ(filenames::realPath(dir.path("missing")), "");

    const std::filesystem::path before = std::filesystem::current_path();
    ASSERT_EQ(::chdir(folder.constData()), 0);
    const QString absolute = filenames::absolutePath(u"a.dll");
    std::filesystem::current_path(before);
    EXPECT_EQ(encodeName(absolute), folder + "/a.dll");
    EXPECT_EQ(filenames::absolutePath(u"/x/a.dll"), "/x/a.dll");
}

TEST(OwnFiles, AFolderAndTheNameInIt)
{
    struct Case {
        QString path, folder, name;
    };
    const Case cases[] = {
        {"/a/b.dll", "/a", "b.dll"}, {"/b.dll", "/", "b.dll"}, {"b.dll", "", "b.dll"}, {"/a/", "/a", ""}, {"", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(filenames::folderOf(c.path), c.folder);
        EXPECT_EQ(filenames::fileNameOf(c.path), c.name);
    }
}

} // namespace
