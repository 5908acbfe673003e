// SPDX-License-Identifier: MIT
// Outputs are written whole or not at all.

#include "thumbnail/output/wholefile.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace thumbnail;
using sketra::test::TestDir;
using sketra::test::readAll;

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(WholeFile, WritesAndReplaces)
{
    TestDir dir;
    const QString out = dir.path("out.bmp");
    ASSERT_EQ(writeWholeFile(out, "first"), WriteStatus::Written);
    EXPECT_EQ(readAll(out), "first");
    QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_EQ(writeWholeFile(out, "second, longer"), WriteStatus::Written);
    EXPECT_EQ(readAll(out), "second, longer");
    const auto ownerGroupOther = QFileDevice::Permissions(0x7077);
    EXPECT_EQ(QFileInfo(out).permissions() & ownerGroupOther, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(entries(dir.path()), QStringList{"out.bmp"}); // nothing left beside it
}

TEST(WholeFile, FailuresLeaveNothingBehind)
{
    TestDir dir;
    const QString blocker = dir.write("file", "keep");
    dir.mkdir("folder.bmp");
    struct Case {
        const char *name;
        QString path;
        WriteStatus status;
    };
    const std::vector<Case> cases = {
        {"under a file", blocker + "/sub/out.bmp", WriteStatus::NoFolder},
        {"missing folder", dir.path("none/out.bmp"), WriteStatus::NoFolder},
        {"a folder's name", dir.path("folder.bmp"), WriteStatus::Failed},
        {"empty name", QString(), WriteStatus::Failed},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(writeWholeFile(c.path, "bytes"), c.status);
    }
    EXPECT_EQ(readAll(blocker), "keep");
    EXPECT_TRUE(QFileInfo(dir.path("folder.bmp")).isDir());
    QStringList left = entries(dir.path());
    left.sort();
    EXPECT_EQ(left, (QStringList{"file", "folder.bmp"}));
}

TEST(WholeFile, LongNamesStillGetATemporaryBeside)
{
    TestDir dir;
    const QString name = QString(250, u'n') + ".bmp"; // 254 bytes: the longest a name may be
    ASSERT_EQ(writeWholeFile(dir.path(name), "x"), WriteStatus::Written);
    EXPECT_EQ(entries(dir.path()), QStringList{name});
}

// A writer killed at any moment never leaves a part under the output's
// name: a reader, during the writes and after the kill, finds the old file
// or the new one, whole, or none for the moment the old one gives way; and
// nothing is ever left beside it, neither the new content nor the old.
TEST(WholeFile, AWriterKilledHalfWayNeverLeavesAPartNorAnythingBesideIt)
{
    TestDir dir;
    const QString out = dir.path("out.bmp");
    const QByteArray first(3 << 20, 'a'), second(2 << 20, 'b');
    auto whole = [&](const QByteArray &seen) { return seen.isEmpty() || seen == first || seen == second; };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        if (round == 6)
            QFile::remove(out); // the rest begin without an output: the first write makes it
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(done[0]);
            for (int i = 0;; ++i) {
                if (writeWholeFile(out, i % 2 ? second : first) != WriteStatus::Written)
                    ::_exit(1);
                if (::write(done[1], "w", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(done[1]);
        // One to three writes finished, read as they happen, then the kill
        // lands anywhere in the next ones.
        char mark;
        for (int i = 0; i < 1 + round % 3; ++i) {
            ASSERT_EQ(::read(done[0], &mark, 1), 1);
            EXPECT_TRUE(whole(readAll(out)));
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(QRandomGenerator::global()->bounded(4000));
        while (std::chrono::steady_clock::now() < until)
            EXPECT_TRUE(whole(readAll(out)));
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";
        ::close(done[0]);
        EXPECT_TRUE(whole(readAll(out)));
        for (const QString &left : entries(dir.path()))
            EXPECT_EQ(left, "out.bmp");
    }
}

} // namespace
