// SPDX-License-Identifier: MIT
// A user's file opened through its name: only a regular file, by the name's
// own bytes, without waiting on a FIFO, and the reason when it cannot be;
// what was opened stays the file read, whatever comes under its name later.

#include "platform/filenames/regularfile.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using sketra::test::TestDir;

QByteArray rest(int fd)
{
    QByteArray bytes;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    return bytes;
}

TEST(RegularFile, OpensOnlyARegularFileAndSaysWhyNot)
{
    TestDir dir;
    const QByteArray folder = QFile::encodeName(dir.path({}));
    const QByteArray gbk = folder + sketra::test::kGbkTest + ".dwg"; // 测试.dwg
    sketra::test::writeBytes(gbk, "gbk");
    sketra::test::writeBytes(sketra::test::decoyOf(gbk), "decoy");
    ASSERT_EQ(::mkfifo((folder + "pipe.dwg").constData(), 0600), 0);
    ASSERT_EQ(::mkdir((folder + "folder.dxf").constData(), 0700), 0);
    sketra::test::writeBytes(folder + "file", "x");
    const struct {
        const char *what;
        QByteArray name;
        int error;
        bool notRegular;
    } cases[] = {
        {"a GBK name, by its bytes", gbk, 0, false},
        {"a FIFO named like a drawing, with no writer", folder + "pipe.dwg", EINVAL, true},
        {"a folder named like a drawing", folder + "folder.dxf", EISDIR, true},
        {"a missing file", folder + "gone.dwg", ENOENT, false},
        {"no name at all", {}, ENOENT, false},
        {"a name below a file", folder + "file/sub.dwg", ENOTDIR, false},
        {"a name longer than any", folder + QByteArray(5000, 'a'), ENAMETOOLONG, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer clock;
        clock.start();
        const filenames::RegularFile file = filenames::openRegular(c.name);
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_EQ(bool(file), c.error == 0);
        EXPECT_EQ(file.error, c.error);
        EXPECT_EQ(file.notRegular, c.notRegular);
        if (file) {
            EXPECT_EQ(file.status.st_size, 3);
            EXPECT_EQ(rest(file.descriptor.get()), "gbk");
            // Blocking again once known to be a file; closed on exec.
            EXPECT_EQ(::fcntl(file.descriptor.get(), F_GETFL) & O_NONBLOCK, 0);
            EXPECT_NE(::fcntl(file.descriptor.get(), F_GETFD) & FD_CLOEXEC, 0);
        }
    }
    // The same name as text reaches the same file.
    const filenames::RegularFile byText = filenames::openRegular(filenames::toText(gbk));
    ASSERT_TRUE(byText);
    EXPECT_EQ(rest(byText.descriptor.get()), "gbk");
}

TEST(RegularFile, OpensForAppendingTheSameWay)
{
    TestDir dir;
    const QByteArray folder = QFile::encodeName(dir.path({}));
    sketra::test::writeBytes(folder + "log.txt", "one ");
    ASSERT_EQ(::mkfifo((folder + "pipe.txt").constData(), 0600), 0);
    {
        const filenames::RegularFile file = filenames::openRegular(folder + "log.txt", O_WRONLY | O_APPEND);
        ASSERT_TRUE(file);
        ASSERT_EQ(::write(file.descriptor.get(), "two", 3), 3);
    }
    EXPECT_EQ(sketra::test::contentOf(folder + "log.txt"), "one two");
    // A FIFO without a reader is refused at once, as for reading.
    EXPECT_FALSE(filenames::openRegular(folder + "pipe.txt", O_WRONLY | O_APPEND));
}

// What was opened is what is read, through the descriptor or the name a
// child is given for it: a file renamed over the name meanwhile, or the
// name removed, changes nothing of it.
TEST(RegularFile, TheOpenFileIsReadWhateverBecomesOfItsName)
{
    TestDir dir;
    const QByteArray name = QFile::encodeName(dir.path({})) + sketra::test::kGbkTest + ".dxf";
    sketra::test::writeBytes(name, "first");
    const filenames::RegularFile file = filenames::openRegular(name);
    ASSERT_TRUE(file);
    const QByteArray child = filenames::descriptorPath(file.descriptor.get());
    sketra::test::writeBytes(name + ".new", "second");
    ASSERT_EQ(::rename((name + ".new").constData(), name.constData()), 0);
    EXPECT_EQ(sketra::test::contentOf(name), "second");
    EXPECT_EQ(sketra::test::contentOf(child), "first");
    ASSERT_EQ(::unlink(name.constData()), 0);
    EXPECT_EQ(sketra::test::contentOf(child), "first");
    EXPECT_EQ(rest(file.descriptor.get()), "first");
}

} // namespace
