// SPDX-License-Identifier: MIT
// One running copy per user: the lock in the runtime folder.

#include "platform/instance/singleinstance.h"
#include "testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using sketra::test::TestDir;
using instance::SingleInstance;

TEST(SingleInstance, ASecondCopyIsRefusedUntilTheFirstEnds)
{
    TestDir dir;
    {
        SingleInstance first("sketra", dir.path());
        ASSERT_TRUE(first.isFirst());
        EXPECT_TRUE(first.lockUsable());
        EXPECT_TRUE(QFileInfo::exists(dir.path("sketra.lock")));

        SingleInstance second("sketra", dir.path());
        EXPECT_FALSE(second.isFirst());
        // Another program's lock is no obstacle.
        EXPECT_TRUE(SingleInstance("other", dir.path()).isFirst());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path("sketra.lock")));
    EXPECT_TRUE(SingleInstance("sketra", dir.path()).isFirst());
}

TEST(SingleInstance, TheRuntimeFolderIsTheDefault)
{
    SingleInstance first("sketra-default");
    ASSERT_TRUE(first.isFirst());
    EXPECT_EQ(QFileInfo(first.lockFile()).absolutePath(), QFileInfo(qEnvironmentVariable("XDG_RUNTIME_DIR")).absoluteFilePath());
    EXPECT_FALSE(SingleInstance("sketra-default").isFirst());
}

TEST(SingleInstance, ALockLeftByAProcessThatDiedIsTakenOver)
{
    TestDir dir;
    QProcess p;
    p.start("true", {});
    ASSERT_TRUE(p.waitForStarted());
    const qint64 deadPid = p.processId();
    ASSERT_TRUE(p.waitForFinished());
    dir.write("sketra.lock", QByteArray::number(deadPid) + "\nsketra\n\n");
    SingleInstance next("sketra", dir.path());
    EXPECT_TRUE(next.isFirst());
    EXPECT_TRUE(next.lockUsable());
}

TEST(SingleInstance, AnUnusableFolderNeverLocksTheUserOut)
{
    TestDir dir;
    const QString file = dir.write("file");
    SingleInstance a("sketra", file + "/sub");
    EXPECT_TRUE(a.isFirst());
    EXPECT_FALSE(a.lockUsable());
}

} // namespace
