// SPDX-License-Identifier: MIT
// Where the running program lies and the real and absolute paths of names,
// by their bytes: a folder named in GBK is that folder, never the folder
// of its U+FFFD spelling.

#include "platform/filenames/ownfiles.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <csignal>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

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

// A program file removed or replaced while it runs (a rebuild writes a new
// one) is named "… (deleted)" by the kernel: the program is then its own
// name, while its folder is there, and nothing once the folder has gone.
// Real processes: a copy of sleep in folders of the test's own.
TEST(OwnFiles, AProgramRemovedWhileItRunsKeepsItsNameWhileItsFolderIsThere)
{
    TestDir dir;
    const QByteArray root = encodeName(dir.path());
    const QByteArray sleeper = [] {
        QFile f("/bin/sleep");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(sleeper.isEmpty());

    enum class After { Kept, Removed, Replaced, FolderGone };
    struct Case {
        const char *what;
        QByteArray folder, name;
        After after;
        QByteArray expected; // empty: nothing
    };
    const Case cases[] = {
        {"replaced by a rebuild", root + "a", "sketra", After::Replaced, root + "a/sketra"},
        {"removed", root + kGbkProgram, "sketra", After::Removed, root + kGbkProgram + "/sketra"},
        {"its folder gone too", root + "b", "sketra", After::FolderGone, {}},
        {"named so and there", root + "c", "sketra (deleted)", After::Kept, root + "c/sketra (deleted)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray file = c.folder + '/' + c.name;
        ASSERT_EQ(::mkdir(c.folder.constData(), 0755), 0);
        sketra::test::writeBytes(file, sleeper, 0755);
        char *argv[] = {const_cast<char *>(file.constData()), const_cast<char *>("60"), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, file.constData(), nullptr, nullptr, argv, environ), 0);
        if (c.after != After::Kept) {
            ASSERT_EQ(::unlink(file.constData()), 0);
        }
        if (c.after == After::Replaced)
            sketra::test::writeBytes(file, "a new build", 0755);
        if (c.after == After::FolderGone) {
            ASSERT_EQ(::rmdir(c.folder.constData()), 0);
        }
        const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
        const QString running = filenames::runningFile(link.constData());
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        EXPECT_EQ(encodeName(running), c.expected);
    }
    EXPECT_EQ(filenames::runningFile(encodeName(dir.path("no link")).constData()), "");
}

} // namespace
