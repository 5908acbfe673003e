// SPDX-License-Identifier: MIT
// Temporary folders of our own, and a guard that removes nothing else.

#include "thumbnail/pipeline/tempfolder.h"

#include "testenv.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using thumbnail::TempFolder;
using sketra::test::TestDir;
using sketra::test::readAll;

TEST(TempFolder, AFreshQxsFolderWithQxsFiles)
{
    TestDir base;
    QString folder, file;
    {
        TempFolder t(base.path());
        ASSERT_TRUE(t.ok());
        folder = t.path();
        EXPECT_TRUE(QFileInfo(folder).isDir());
        EXPECT_EQ(QFileInfo(folder).absolutePath() + "/", base.path());
        EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("qxs"));
        file = t.newFileName();
        EXPECT_TRUE(QFileInfo(file).isFile());
        EXPECT_EQ(QFileInfo(file).absolutePath(), folder);
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith("qxs"));
        EXPECT_NE(t.newFileName(), file);
    }
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QDir(base.path()).isEmpty());
}

TEST(TempFolder, TwoGuardsNeverShareAFolder)
{
    TestDir base;
    TempFolder a(base.path()), b(base.path());
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_NE(a.path(), b.path());
}

// A folder that cannot be made leaves a guard that removes nothing: not the
// base, not the current folder, not the root.
TEST(TempFolder, AFailedGuardTouchesNothing)
{
    TestDir dir;
    const QString blocker = dir.write("file", "keep");
    const QString sibling = dir.write("sibling.txt", "keep");
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    {
        TempFolder t(blocker + "/sub");
        EXPECT_FALSE(t.ok());
        EXPECT_TRUE(t.path().isEmpty());
        EXPECT_TRUE(t.newFileName().isEmpty());
        TempFolder empty{QString()};
        EXPECT_FALSE(empty.ok());
    }
    QDir::setCurrent(cwd);
    EXPECT_EQ(readAll(blocker), "keep");
    EXPECT_EQ(readAll(sibling), "keep");
}

// Someone moves our folder away and puts another in its place: the guard
// empties the folder it made, wherever it is now, and leaves the impostor.
TEST(TempFolder, TheGuardRemovesOnlyTheFolderItMade)
{
    TestDir base;
    QString ours, moved;
    {
        TempFolder t(base.path());
        ASSERT_TRUE(t.ok());
        ours = t.path();
        const QString inner = t.newFileName();
        moved = base.path("moved");
        ASSERT_TRUE(QDir().rename(ours, moved));
        ASSERT_TRUE(QDir().mkdir(ours));
        base.write(QFileInfo(ours).fileName() + "/precious.txt", "keep");
        ASSERT_TRUE(QFileInfo::exists(moved + "/" + QFileInfo(inner).fileName()));
    }
    EXPECT_EQ(readAll(ours + "/precious.txt"), "keep");
    EXPECT_TRUE(QDir(moved).isEmpty());
}

} // namespace
