// SPDX-License-Identifier: MIT
// Volumes: the mounted file system that holds a path, and what File says of it.

#include "utility/core/file.h"
#include "utility/core/volumeinfo.h"

#include "testenv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace brantel::volume;
using sketra::test::TestDir;

// Checks first the pure steps, on a fixed mount table: parsing it, finding the mount that holds a
// path, and turning a file system type into the text for users. After that File is asked about
// real paths, where the same steps meet the machine's own mounts. Since those differ between
// machines, these tests compare answers with each other or skip, rather than expect fixed values.
com::ComPtr<brantel::File> file() { return com::ComPtr<brantel::File>(new brantel::File()); }

// Each case hides in one line: \040 is the octal escape for a space, /media/usb is mounted twice,
// and the last line is not a mount.
const QByteArray kMountInfo =
    "22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
    "30 22 0:25 / /dev/shm rw shared:4 - tmpfs tmpfs rw\n"
    "41 22 0:40 / /mnt/net\\040share rw - nfs4 srv:/export rw\n"
    "42 22 11:0 / /media/cd rw - iso9660 /dev/sr0 ro\n"
    "43 22 8:17 / /media/usb rw - vfat /dev/sdb1 rw\n"
    "44 43 0:41 / /media/usb rw - tmpfs tmpfs rw\n"
    "garbage line\n";

TEST(Mounts, ParsesTheKernelsTable)
{
    const auto mounts = parseMountInfo(kMountInfo);
    // Seven lines give six mounts: the broken one is skipped and does not stop the parse.
    ASSERT_EQ(mounts.size(), 6u);
    EXPECT_EQ(mounts[2].mountPoint, "/mnt/net share");
    EXPECT_EQ(mounts[2].fsType, "nfs4");
    EXPECT_EQ(mounts[2].source, "srv:/export");
    EXPECT_EQ(mounts[4].major, 8u);
    EXPECT_EQ(mounts[4].minor, 17u);
}

TEST(Mounts, TheLongestWholeComponentPrefixHoldsAPath)
{
    const auto mounts = parseMountInfo(kMountInfo);
    // A prefix counts only up to a slash or the end, so /dev/shmother belongs to / and not to
    // /dev/shm.
    struct Case {
        const char *path, *mountPoint, *fsType;
    };
    // clang-format off
    const Case cases[] = {
        {"/",                      "/",              "ext4"},
        {"/home/x.dwg",            "/",              "ext4"},
        {"/dev/shm",               "/dev/shm",       "tmpfs"},
        {"/dev/shmother",          "/",              "ext4"},
        {"/mnt/net share/a/b.dwg", "/mnt/net share", "nfs4"},
        {"/media/usb/x",           "/media/usb",     "tmpfs"},   // the later mount hides the earlier
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const auto m = mountHolding(mounts, QString::fromUtf8(c.path));
        // Must stop the case here, as the result is dereferenced below.
        ASSERT_TRUE(m);
        EXPECT_EQ(m->mountPoint, QString::fromUtf8(c.mountPoint));
        EXPECT_EQ(m->fsType, QString::fromUtf8(c.fsType));
    }
}

TEST(DriveTypes, MapToTheTextsUsersKnow)
{
    // Network, optical and RAM file systems are known by type; udf is a CDROM even when not
    // removable. The flag decides only between fixed and removable for the others, such as ext4.
    struct Case {
        const char *fsType;
        bool removable;
        const char *text;
    };
    // clang-format off
    const Case cases[] = {
        {"ext4",       false, "固定盘"},
        {"btrfs",      false, "固定盘"},
        {"vfat",       true,  "可移动盘"},
        {"ext4",       true,  "可移动盘"},
        {"nfs",        false, "网络驱动器"},
        {"cifs",       false, "网络驱动器"},
        {"fuse.sshfs", false, "网络驱动器"},
        {"iso9660",    true,  "CDROM"},
        {"udf",        false, "CDROM"},
        {"tmpfs",      false, "RAM盘"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fsType);
        EXPECT_EQ(driveTypeText(driveType(QString::fromUtf8(c.fsType), c.removable)), QString::fromUtf8(c.text));
    }
}

TEST(FileVolumes, DescribeTheFileSystemOfAPath)
{
    TestDir dir;
    auto f = file();
    const QString here = dir.path();
    const QString missing = dir.path("not/yet/there.dwg"); // looked up by its nearest folder

    EXPECT_FALSE(f->DiskType(here).isEmpty());
    EXPECT_EQ(f->DiskType(missing), f->DiskType(here));
    EXPECT_GT(f->DiskSpace(here).units(), 0);
    EXPECT_TRUE(f->DriveIsReady(here));
    EXPECT_EQ(f->VolumeSerialNumber(missing), f->VolumeSerialNumber(here));
    bool ok = false;
    // The serial number has to read as a decimal that fits a signed 32-bit integer.
    f->VolumeSerialNumber(here).toInt(&ok);
    EXPECT_TRUE(ok);

    // An empty path is answered with empty, false or zero values, not with an error.
    EXPECT_EQ(f->DiskType(""), "");
    EXPECT_EQ(f->VolumeSerialNumber(""), "");
    EXPECT_FALSE(f->DriveIsReady(""));
    EXPECT_EQ(f->DiskSpace("").units(), 0);
    EXPECT_EQ(f->VolumeLabel(""), "");
}

TEST(FileVolumes, RamDisksAreRamDisks)
{
    const auto m = mountOf("/dev/shm");
    if (!m || m->fsType != u"tmpfs")
        GTEST_SKIP() << "/dev/shm is not a tmpfs here";
    // The file need not exist; its folder decides.
    EXPECT_EQ(file()->DiskType("/dev/shm/anything"), "RAM盘");
    EXPECT_TRUE(file()->DriveIsReady("/dev/shm"));
}

} // namespace
