// Outputs are written whole or not at all.

#include "thumbnail/output/wholefile.h"

#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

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

} // namespace
