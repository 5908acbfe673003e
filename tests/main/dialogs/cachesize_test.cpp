// SPDX-License-Identifier: MIT
// The cache's size as the options dialog measures it on a thread of its own:
// the total the utility library's File.Size gives for the folder, and a walk
// that stops when asked.

#include "main/dialogs/cachesize.h"

#include "utility/core/file.h"
#include "testenv.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sketra {
namespace {

TEST(CacheSize, CountsAsTheLibrarysFileSizeCountsAFolder)
{
    test::TestDir dir;
    dir.write("cache/#a#/1.bmp", QByteArray(3000, 'x'));
    dir.write("cache/#a#/#b#/2.bmp", QByteArray(700, 'y'));
    dir.write("cache/图纸.bmp", QByteArray(11, 'z'));
    const QString outside = dir.write("outside/big.bin", QByteArray(100000, 'o'));
    // A link to a file counts as the file; a link to a folder is not entered.
    QFile::link(outside, dir.path("cache/link-to-file"));
    QFile::link(dir.path("outside"), dir.path("cache/link-to-folder"));
    ::mkfifo(QFile::encodeName(dir.path("cache/fifo")).constData(), 0600);

    brantel::File file;
    const std::optional<qint64> size = folderTreeSize(dir.path("cache"), {});
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, 3000 + 700 + 11 + 100000);
    EXPECT_EQ(*size, file.Size(dir.path("cache")).units());
    EXPECT_EQ(folderTreeSize(dir.path("cache/"), {}), size);
    EXPECT_EQ(folderTreeSize(dir.path("missing"), {}), std::optional<qint64>(0));
}

TEST(CacheSize, AWalkAskedToStopGivesNoSize)
{
    test::TestDir dir;
    dir.write("cache/a/1.bmp", "x");
    std::stop_source stop;
    stop.request_stop();
    EXPECT_FALSE(folderTreeSize(dir.path("cache"), stop.get_token()));
}

} // namespace
} // namespace sketra
