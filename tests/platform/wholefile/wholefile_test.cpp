// SPDX-License-Identifier: MIT
// Files written whole or not at all, by their names' bytes.

#include "platform/wholefile/wholefile.h"

#include "platform/filenames/filenames.h"
#include "platform/wholefile/leftovers.h"
#include "platform/wholefile/writesteps.h"
#include "rawnames.h"
#include "testenv.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace wholefile;
using sketra::test::contentOf;
using sketra::test::there;
using sketra::test::TestDir;
using sketra::test::writeBytes;

QByteArray bytesOf(const QString &path) { return *filenames::toBytes(path); }

// Every entry of a folder, hidden ones included, by their bytes.
QByteArrayList entries(const QByteArray &folder)
{
    QByteArrayList out;
    if (DIR *d = ::opendir(folder.constData())) {
        while (const dirent *e = ::readdir(d)) {
            const QByteArray name(e->d_name);
            if (name != "." && name != "..")
                out << name;
        }
        ::closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}


mode_t modeOf(const QByteArray &path)
{
    struct stat st{};
    return ::stat(path.constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(0);
}

// A known umask for the permissions a plain open gives.
class WholeFile : public ::testing::Test {
protected:
    void SetUp() override { m_mask = ::umask(022); }
    void TearDown() override { ::umask(m_mask); }

private:
    mode_t m_mask = 022;
};

TEST_F(WholeFile, EachChoiceWritesANewFileAndReplacesAnOldOne)
{
    struct Case {
        const char *what;
        Options options;
        mode_t made;     // the new file's permissions
        mode_t replaced; // those of the file written over one of 0640
        bool replaces;
    };
    const Case cases[] = {
        {"plain", {}, 0644, 0644, true},
        {"synced", {.sync = true}, 0644, 0644, true},
        {"unnamed", {.unnamed = true}, 0644, 0644, true},
        {"unnamed, synced", {.sync = true, .unnamed = true}, 0644, 0644, true},
        {"permissions kept", {.keepPermissions = true}, 0644, 0640, true},
        {"unnamed, permissions kept", {.unnamed = true, .keepPermissions = true}, 0644, 0640, true},
        {"a mode of its own", {.mode = 0600}, 0600, 0600, true},
        {"a mode past the umask", {.unnamed = true, .mode = 0666}, 0666, 0666, true},
        {"a prefix of its own", {.temporaryPrefix = ".part-"}, 0644, 0644, true},
        {"exchanged", {.placing = Placing::Exchange}, 0644, 0644, true},
        {"unnamed, exchanged, permissions kept",
         {.unnamed = true, .keepPermissions = true, .placing = Placing::Exchange}, 0644, 0640, true},
        {"unnamed, the old one unlinked first", {.unnamed = true, .placing = Placing::UnlinkFirst}, 0644, 0644, true},
        {"unnamed, the old one unlinked first, permissions kept",
         {.unnamed = true, .keepPermissions = true, .placing = Placing::UnlinkFirst}, 0644, 0640, true},
        {"the old one unlinked first, without unnamed files", {.placing = Placing::UnlinkFirst}, 0644, 0644, true},
        {"never replacing", {.replace = false}, 0644, 0640, false},
        {"unnamed, never replacing", {.unnamed = true, .replace = false}, 0644, 0640, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        const QByteArray folder = bytesOf(dir.path());
        const QByteArray target = folder + "out.bin";
        const QByteArray big(200000, 'x');

        const Result made = write(target, big, c.options);
        EXPECT_EQ(made.status, Status::Written);
        EXPECT_EQ(contentOf(target), big);
        EXPECT_EQ(modeOf(target), c.made);
        EXPECT_EQ(entries(folder), QByteArrayList{"out.bin"});

        ASSERT_EQ(::chmod(target.constData(), 0640), 0);
        const Result again = write(target, "second", c.options);
        EXPECT_EQ(again.status, c.replaces ? Status::Written : Status::Exists);
        EXPECT_EQ(contentOf(target), c.replaces ? QByteArray("second") : big);
        EXPECT_EQ(modeOf(target), c.replaced);
        EXPECT_EQ(entries(folder), QByteArrayList{"out.bin"}) << "no temporary file is left";
    }
}

TEST_F(WholeFile, AFailureLeavesNothingBehind)
{
    const Fill halfThenFull = [](int fd) { return writeAll(fd, "half") ? EIO : ENOSPC; };
    const Fill refused = [](int) { return EACCES; };
    struct Case {
        const char *what;
        Options options;
        Fill fill;
        bool existing;
        Status status;
    };
    const Case cases[] = {
        {"disk full, new", {}, halfThenFull, false, Status::DiskFull},
        {"disk full, over a file", {}, halfThenFull, true, Status::DiskFull},
        {"unnamed, disk full, new", {.unnamed = true}, halfThenFull, false, Status::DiskFull},
        {"unnamed, disk full, over a file", {.unnamed = true}, halfThenFull, true, Status::DiskFull},
        {"synced, refused, over a file", {.sync = true}, refused, true, Status::Failed},
        {"never replacing, over a file", {.replace = false}, [](int fd) { return writeAll(fd, "new"); }, true,
         Status::Exists},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        const QByteArray folder = bytesOf(dir.path());
        const QByteArray target = folder + "out.bin";
        if (c.existing)
            dir.write("out.bin", "old and whole");
        const QByteArrayList before = entries(folder);
        EXPECT_EQ(writeWith(target, c.fill, c.options).status, c.status);
        EXPECT_EQ(entries(folder), before);
        EXPECT_EQ(there(target), c.existing);
        EXPECT_EQ(contentOf(target), c.existing ? QByteArray("old and whole") : QByteArray());
    }
}

// The thumbnail control's outputs try the same names unnamed first.
TEST_F(WholeFile, NamesThatCannotBeWrittenSayWhy)
{
    TestDir dir;
    const QString file = dir.write("file", "x");
    const std::pair<QString, Status> cases[] = {
        {file + "/sub/out.bin", Status::NoFolder},
        {dir.path(), Status::Failed},                                     // a folder's path
        {dir.path(QStringLiteral("a%1b").arg(QChar(0))), Status::Failed}, // a NUL in the name
    };
    for (const auto &[target, status] : cases) {
        SCOPED_TRACE(target.toStdString());
        EXPECT_EQ(write(QStringView(target), "bytes").status, status);
    }
    EXPECT_EQ(entries(bytesOf(dir.path())), QByteArrayList{"file"});
}

// "测试.dwg" in GBK, and the name a lossy decoding gives those bytes.
const QByteArray kGbk("\xB2\xE2\xCA\xD4.dwg");
const QByteArray kDecoy("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.dwg");

TEST_F(WholeFile, GbkNamesAreWrittenBesideTheirDecoy)
{
    for (const Options &options : {Options{}, Options{.unnamed = true, .keepPermissions = true}, Options{.sync = true}}) {
        TestDir dir;
        const QByteArray folder = bytesOf(dir.path());
        dir.write(filenames::toText(kDecoy), "decoy");
        ASSERT_EQ(write(QStringView(filenames::toText(folder + kGbk)), "first", options).status, Status::Written);
        ASSERT_EQ(write(folder + kGbk, "second", options).status, Status::Written);
        EXPECT_EQ(contentOf(folder + kGbk), "second");
        EXPECT_EQ(contentOf(folder + kDecoy), "decoy");
        EXPECT_EQ(entries(folder), (QByteArrayList{kGbk, kDecoy}));
    }
}

TEST_F(WholeFile, AScratchTakesTheTargetsNameAndPermissionsWhereAsked)
{
    TestDir dir;
    const QByteArray folder = bytesOf(dir.path());
    const QByteArray target = folder + kGbk;
    dir.write(filenames::toText(kDecoy), "decoy");
    dir.write(filenames::toText(kGbk), "old");
    ASSERT_EQ(::chmod(target.constData(), 0604), 0);

    struct Case {
        const char *what;
        Options options;
        mode_t mode;
    };
    const Case cases[] = {
        {"as the other program made it", {}, 0644},
        {"with the replaced file's permissions", {.keepPermissions = true}, 0604},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::chmod(target.constData(), 0604), 0);
        const QByteArray scratch = scratchBeside(target, ".dwg");
        EXPECT_TRUE(scratch.startsWith(folder + '.' + kGbk + '.'));
        EXPECT_TRUE(scratch.endsWith(".dwg"));
        const int fd = ::open(scratch.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(writeAll(fd, c.what), 0);
        ::close(fd);
        EXPECT_EQ(commitScratch(scratch, target, c.options).status, Status::Written);
        EXPECT_EQ(contentOf(target), c.what);
        EXPECT_EQ(modeOf(target), c.mode);
        EXPECT_EQ(contentOf(folder + kDecoy), "decoy");
        EXPECT_EQ(entries(folder), (QByteArrayList{kGbk, kDecoy}));
    }

    // A scratch that cannot take the name is removed.
    const QByteArray scratch = scratchBeside(target);
    ASSERT_EQ(::close(::open(scratch.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666)), 0);
    EXPECT_EQ(commitScratch(scratch, target, {.replace = false}).status, Status::Exists);
    EXPECT_EQ(entries(folder), (QByteArrayList{kGbk, kDecoy}));
}

// ---- Writers cut short ------------------------------------------------------

// Runs `write` in a child process that kills itself (kill -9) when a write
// reaches `step`, as a crash there would end the program; with
// `unnamedAllowed` false the child writes as on a file system without
// unnamed files. Whether it was killed.
bool killedAt(Step step, bool unnamedAllowed, const std::function<void()> &write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        setUnnamedAllowed(unnamedAllowed);
        setStepHook([step](Step reached) {
            if (reached == step)
                ::raise(SIGKILL);
        });
        write();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Every hidden entry of a folder with its content.
QList<QPair<QByteArray, QByteArray>> hiddenIn(const QByteArray &folder)
{
    QList<QPair<QByteArray, QByteArray>> out;
    for (const QByteArray &name : entries(folder))
        if (name.startsWith('.'))
            out.append({name, contentOf(folder + name)});
    return out;
}

// A writer killed at each step of a replacement: the target is the old file
// or the new one, whole (or, where the old one is unlinked first, not there
// for that moment); nothing is left where the write had no name yet; the
// old content is never left under another name but in a folder that is
// swept, whose sweep then leaves nothing.
TEST_F(WholeFile, AWriterKilledAtEachStepLeavesTheTargetWholeAndTheOldContentUnderNoOtherName)
{
    const QByteArray Old = "old and whole";
    const QByteArray New(100000, 'n');
    const QByteArray None;
    struct Case {
        const char *what;
        Placing placing;
        bool unnamed; // where the file system has unnamed files
        Step step;
        bool killed;        // the write reached the step
        QByteArray target;  // what the target holds then (None: not there)
        QByteArray leftover; // the content left under a temporary name (None: nothing left)
    };
    // clang-format off
    const Case cases[] = {
        {"rename, unnamed, filled",           Placing::Rename,      true,  Step::Filled,    true,  Old,  None},
        {"rename, unnamed, named",            Placing::Rename,      true,  Step::Named,     true,  Old,  New},
        {"rename, unnamed, replacing",        Placing::Rename,      true,  Step::Replacing, false, New,  None},
        {"rename, named, filled",             Placing::Rename,      false, Step::Filled,    true,  Old,  New},
        {"rename, named, replacing",          Placing::Rename,      false, Step::Replacing, false, New,  None},
        {"exchange, unnamed, filled",         Placing::Exchange,    true,  Step::Filled,    true,  Old,  None},
        {"exchange, unnamed, named",          Placing::Exchange,    true,  Step::Named,     true,  Old,  New},
        {"exchange, unnamed, replacing",      Placing::Exchange,    true,  Step::Replacing, true,  New,  Old},
        {"exchange, named, replacing",        Placing::Exchange,    false, Step::Replacing, true,  New,  Old},
        {"unlink first, unnamed, filled",     Placing::UnlinkFirst, true,  Step::Filled,    true,  Old,  None},
        {"unlink first, unnamed, named",      Placing::UnlinkFirst, true,  Step::Named,     false, New,  None},
        {"unlink first, unnamed, replacing",  Placing::UnlinkFirst, true,  Step::Replacing, true,  None, None},
        {"unlink first, named, filled",       Placing::UnlinkFirst, false, Step::Filled,    true,  Old,  New},
        {"unlink first, named, replacing",    Placing::UnlinkFirst, false, Step::Replacing, false, New,  None},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        const QByteArray folder = bytesOf(dir.path());
        const QByteArray target = folder + kGbk;
        writeBytes(target, Old, 0644);
        const Options options{.unnamed = true, .temporaryPrefix = ".t-", .placing = c.placing};
        EXPECT_EQ(killedAt(c.step, c.unnamed, [&] { write(target, New, options); }), c.killed);

        EXPECT_EQ(there(target), !c.target.isNull());
        EXPECT_EQ(contentOf(target), c.target);
        const QList<QPair<QByteArray, QByteArray>> left = hiddenIn(folder);
        if (c.leftover.isNull()) {
            EXPECT_TRUE(left.isEmpty());
        } else {
            ASSERT_EQ(left.size(), 1);
            EXPECT_TRUE(temporaryNamesOf(options).matches(left[0].first));
            EXPECT_EQ(left[0].second, c.leftover);
        }
        // The writer's next start, in a folder of its own.
        EXPECT_EQ(removeLeftovers(folder, temporaryNamesOf(options), std::chrono::seconds(0)), left.size());
        EXPECT_TRUE(hiddenIn(folder).isEmpty());
        EXPECT_EQ(contentOf(target), c.target);
    }
}

// A sweep takes the temporaries of its writer, once they have not been
// written for long enough, and nothing else.
TEST_F(WholeFile, ASweepTakesOnlyItsWritersTemporariesThatNoWriterCanStillBeAt)
{
    TestDir dir;
    const QByteArray folder = bytesOf(dir.path());
    const TemporaryNames names = temporaryNamesOf({.temporaryPrefix = ".skth-"});
    const QByteArray parts[] = {".skth-a1B2c3", ".skth-ZZZZZZ"};
    const QByteArray young = ".skth-young1";
    const QByteArray others[] = {
        ".skth-abcde",   // five letters
        ".skth-abcdefg", // seven
        ".skth-abc-ef",  // not a letter
        ".skth-abcdef.bmp",
        "skth-abcdef",
        ".other-abcdef",
        ".skth-lnk123",  // a link
        ".skth-dir123",  // a folder
    };
    auto old = [&](const QByteArray &name) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder + name).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
    };
    for (const QByteArray &name : parts) {
        writeBytes(folder + name, "half", 0600);
        old(name);
    }
    writeBytes(folder + young, "still being written", 0600);
    for (const QByteArray &name : others) {
        if (name == ".skth-lnk123")
            ASSERT_EQ(::symlink("elsewhere", (folder + name).constData()), 0);
        else if (name == ".skth-dir123")
            ASSERT_EQ(::mkdir((folder + name).constData(), 0700), 0);
        else
            writeBytes(folder + name, "not ours", 0600);
        old(name);
    }
    const QByteArrayList before = entries(folder);
    EXPECT_EQ(removeLeftovers(folder, names), 2);
    QByteArrayList expected = before;
    for (const QByteArray &name : parts)
        expected.removeAll(name);
    EXPECT_EQ(entries(folder), expected);
    // A writer without a prefix of its own has names of each target's own:
    // a sweep by them takes nothing.
    old(young);
    EXPECT_EQ(removeLeftovers(folder, temporaryNamesOf({})), 0);
    EXPECT_EQ(removeLeftovers(folder, names), 1);
    EXPECT_FALSE(there(folder + young));
}

} // namespace
