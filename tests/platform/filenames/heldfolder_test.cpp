// SPDX-License-Identifier: MIT
// A folder held open by its bytes for a child process: the path a child
// reaches a file by, the descriptor only that child keeps, and a folder
// whose name needs no holding, reached by its own path.

#include "platform/filenames/heldfolder.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using filenames::HeldFolder;
using sketra::test::contentOf;
using sketra::test::decoyOf;
using sketra::test::kGbkTest;
using sketra::test::TestDir;
using sketra::test::writeBytes;

// The descriptor a path "/proc/self/fd/N/…" names; -1 for another path.
int descriptorOf(const QString &path)
{
    const QRegularExpressionMatch m = QRegularExpression("^/proc/self/fd/(\\d+)/").match(path);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// A GBK folder 测试 beside its U+FFFD decoy, each with a file "x" of its own.
class GbkFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = filenames::encodeName(dir.path()) + kGbkTest;
        for (const QByteArray &f : {folder, decoyOf(folder)})
            ASSERT_EQ(::mkdir(f.constData(), 0755), 0);
        writeBytes(folder + "/x", "gbk");
        writeBytes(decoyOf(folder) + "/x", "decoy");
    }
    TestDir dir;
    QByteArray folder;
};

TEST_F(GbkFolder, AChildReachesTheFolderByItsDescriptorWhichOnlyItKeeps)
{
    int fd = -1;
    {
        const HeldFolder held(filenames::toText(folder));
        const QString path = held.pathFor(u"x");
        fd = descriptorOf(path);
        ASSERT_GE(fd, 0) << path.toStdString();
        EXPECT_EQ(contentOf(path.toLatin1()), "gbk");
        // Not inherited by any other child started meanwhile.
        EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC);

        // A program that opens the path itself, once it runs, needs the
        // descriptor kept in it.
        for (const bool kept : {true, false}) {
            QProcess cat;
            if (kept)
                cat.setChildProcessModifier(held.keepInChild());
            cat.start("/bin/cat", {path});
            ASSERT_TRUE(cat.waitForFinished(10000));
            EXPECT_EQ(cat.readAllStandardOutput(), kept ? QByteArray("gbk") : QByteArray()) << kept;
        }
    }
    // Closed with the object.
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1);
}

TEST(HeldFolder, AFolderWhoseNameIsTextIsReachedByItsOwnPath)
{
    struct Case {
        QString folder;
        QString path;
    };
    const Case cases[] = {
        {"/usr/bin", "/usr/bin/x"},
        {"/usr/bin/", "/usr/bin/x"},
        {"/", "/x"},
        {"测试", "测试/x"},
        // A bare name lies in the current folder, not in the root.
        {"", "x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        const HeldFolder held(c.folder);
        EXPECT_EQ(held.pathFor(u"x"), c.path);
        held.keepInChild()(); // holds nothing: does nothing
    }
}

} // namespace
