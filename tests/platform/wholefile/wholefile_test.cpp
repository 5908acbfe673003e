// SPDX-License-Identifier: MIT
// Files written whole or not at all, by their names' bytes.

#include "platform/wholefile/wholefile.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <QByteArrayList>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace wholefile;
using sketra::test::contentOf;
using sketra::test::there;
using sketra::test::TestDir;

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

} // namespace
