// SPDX-License-Identifier: MIT
// The cache of converted drawings: what a conversion cut short by a killed
// run left there, and the trim that keeps the folder within its limit.

#include "ddvue/backends/dxfcache.h"

#include "rawnames.h"
#include "testenv.h"

#include <QByteArrayList>
#include <QFile>

#include <gtest/gtest.h>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

using sketra::test::there;
using sketra::test::TestDir;

// Sets a file's last write `seconds` into the past.
void agedBy(const QByteArray &path, int seconds)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

QByteArray entryName(char digit)
{
    return QByteArray(40, digit) + ".dxf";
}

// A run killed while the converter wrote left a 10 MB part of a DXF, and
// one while a note was written its temporary: the trim takes both away,
// once no conversion can still be writing them. A conversion under way
// stays, but takes its room: the oldest entry goes for it. Files of other
// names are not the cache's.
TEST(DxfCache, TheTrimTakesWhatKilledConversionsLeftAndCountsOneUnderWay)
{
    TestDir dir;
    const QString folder = dir.mkdir("cache");
    const QByteArray at = QFile::encodeName(folder) + '/';
    const QByteArray oldest = at + entryName('1'), middle = at + entryName('2'), newest = at + entryName('3');
    const QByteArray killedPart = at + ".part-Ab3dEf9hIjKl.dxf";
    const QByteArray underWay = at + ".part-Zy8xWv7uTsRq.dxf";
    const QByteArray killedNote = at + ".part-q1W2e3";
    const QByteArray others[] = {at + ".part-notes.dxf", at + "mine.dxf", at + ".part-Ab3dEf9hIjK.dxf"};

    int age = 4 * 3600;
    for (const QByteArray &entry : {oldest, middle, newest}) {
        sketra::test::writeBytes(entry, QByteArray(100000, 'e'), 0644);
        agedBy(entry, age -= 3600);
    }
    sketra::test::writeBytes(oldest + ".leftout", "7", 0644);
    sketra::test::writeBytes(killedPart, {}, 0644);
    ASSERT_TRUE(QFile::resize(QString::fromLocal8Bit(killedPart), qint64(10) << 20));
    agedBy(killedPart, 600);
    sketra::test::writeBytes(killedNote, "7", 0644);
    agedBy(killedNote, 600);
    sketra::test::writeBytes(underWay, QByteArray(150000, 'p'), 0644);
    for (const QByteArray &other : others) {
        sketra::test::writeBytes(other, "not the cache's", 0644);
        agedBy(other, 5 * 3600);
    }

    ddvue::DxfCache(folder).trim(350000);

    EXPECT_FALSE(there(killedPart));
    EXPECT_FALSE(there(killedNote));
    EXPECT_TRUE(there(underWay));
    EXPECT_FALSE(there(oldest)) << "the conversion under way counts against the limit";
    EXPECT_FALSE(there(oldest + ".leftout"));
    EXPECT_TRUE(there(middle));
    EXPECT_TRUE(there(newest));
    for (const QByteArray &other : others)
        EXPECT_TRUE(there(other)) << other.constData();
}

} // namespace
