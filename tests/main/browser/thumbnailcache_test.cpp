// SPDX-License-Identifier: MIT
// Cache names: the folder and file forms, the 255-byte limit of a name
// component, a store that writes whole or not at all, and what a store
// killed half way leaves, which the next start takes away.

#include "main/browser/thumbnailcache.h"

#include "main/browser/cachesweep.h"
#include "main/browser/thumbframe.h"
#include "platform/filenames/filenames.h"
#include "platform/wholefile/writesteps.h"
#include "rawnames.h"
#include "testenv.h"

#include <QSet>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sketra {
namespace {

using sketra::test::kGbkTest;
TEST(ThumbnailCache, NamesAFolderAndAFileAsTheCacheDoes)
{
    const ThumbnailCache cache("/c/", true, 80);
    EXPECT_EQ(ThumbnailCache::folderName("/T/dwg/a/"), "#T#dwg#a#");
    EXPECT_EQ(cache.folderFor("/T/dwg/a/"), "/c/#T#dwg#a#/");
    const QDateTime written(QDate(2006, 12, 27), QTime(9, 30, 15));
    EXPECT_EQ(cache.nameFor(52416, written, "A-01.dwg"), "52416#2006-12-27 93015#A-01.dwg#1#80.bmp");
    EXPECT_EQ(ThumbnailCache("/c", false, 130).nameFor(0, written, "a#b.dwg"), "0#2006-12-27 93015#a#b.dwg#0#130.bmp");
}

TEST(ThumbnailCache, TwoFilesNeverShareACacheName)
{
    // Folders whose names hold "#" or "%" against those that "#" would make.
    const QStringList folders{"/a#b/", "/a/b/", "/a%23b/", "/a%2523b/", "/a%/b/", "/a/%b/"};
    QSet<QString> names;
    for (const QString &f : folders)
        names.insert(ThumbnailCache::folderName(f));
    EXPECT_EQ(names.size(), folders.size());
    EXPECT_EQ(ThumbnailCache::folderName("/a#b/"), "#a%23b#");
    EXPECT_TRUE(ThumbnailCache::isFolderName(ThumbnailCache::folderName("/a#b/%/")));

    // 测试.dwg in GBK, and the name Qt would make of those bytes: two files,
    // two cache names, the first keeping its own bytes.
    const ThumbnailCache cache("/c/", true, 80);
    const QDateTime t(QDate(2020, 1, 2), QTime(3, 4, 5));
    const QString gbk = filenames::toText(kGbkTest + ".dwg");
    const QString decoy = QString::fromUtf16(u"\uFFFD\uFFFD\uFFFD\uFFFD.dwg");
    EXPECT_NE(cache.nameFor(1, t, gbk), cache.nameFor(1, t, decoy));
    EXPECT_EQ(filenames::toBytes(cache.nameFor(1, t, gbk)), "1#2020-01-02 30405#" + kGbkTest + ".dwg#1#80.bmp");
    EXPECT_NE(cache.folderFor(filenames::toText("/\xB2\xE2/")), cache.folderFor(QString::fromUtf16(u"/\uFFFD\uFFFD/")));
    // Long names that differ only in a byte that is not UTF-8, far past the
    // part that stays readable.
    const QString head(300, QChar('h'));
    EXPECT_NE(fitNameComponent(head + filenames::toText("\xB2")), fitNameComponent(head + filenames::toText("\xB3")));
    EXPECT_LE(filenames::byteLength(fitNameComponent(head + filenames::toText(QByteArray(200, '\xB2')))), 255);
}

TEST(ThumbnailCache, OnlyAWholeBitmapIsTakenFromTheCache)
{
    test::TestDir dir;
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QByteArray whole = bmpBytes(image);
    const QString folder = dir.mkdir(filenames::toText("\xB2\xE2#/"));
    struct Case {
        const char *what;
        QByteArray bytes;
        bool taken;
    };
    const Case cases[] = {
        {"whole", whole, true},
        {"one byte short", whole.chopped(1), false},
        {"half", whole.left(whole.size() / 2), false},
        {"headers only", whole.left(54), false},
        {"empty", QByteArray(), false},
        {"a byte too many", whole + 'x', false},
        {"no bitmap", QByteArray(5000, 'b'), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = dir.write(filenames::toText("\xB2\xE2#/\xB2.bmp"), c.bytes);
        const QImage loaded = ThumbnailCache::load(file);
        EXPECT_EQ(!loaded.isNull(), c.taken);
        EXPECT_EQ(ThumbnailCache::isCached(file), c.taken) << "a bitmap that is not taken is removed";
        if (c.taken) {
            EXPECT_EQ(loaded.pixelColor(40, 40), QColor(Qt::green));
        }
    }
    EXPECT_TRUE(ThumbnailCache::load(folder + "missing.bmp").isNull());
}

TEST(ThumbnailCache, ALongComponentKeepsAReadableBeginningAndAHash)
{
    QString chinese;
    for (int i = 0; i < 100; ++i)
        chinese += QChar(0x4E00 + i);  // 300 bytes
    const QString emoji = QString(200, QChar('e')) + QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀");

    struct Case { const char *what; QString text; int max; bool fits; };
    const Case cases[] = {
        {"short", "plain.dwg", 255, true},
        {"exactly 255 bytes", QString(255, QChar('x')), 255, true},
        {"256 bytes", QString(256, QChar('x')), 255, false},
        {"Chinese", chinese, 255, false},
        {"surrogate pairs", emoji, 255, false},
        {"small room", QString(40, QChar('y')), 30, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString fitted = fitNameComponent(c.text, c.max);
        EXPECT_LE(fitted.toUtf8().size(), c.max);
        if (c.fits) {
            EXPECT_EQ(fitted, c.text);
            continue;
        }
        const qsizetype tilde = fitted.lastIndexOf('~');
        ASSERT_GT(tilde, 0);
        EXPECT_TRUE(c.text.startsWith(fitted.left(tilde))) << "the beginning stays readable";
        EXPECT_EQ(fitted.size() - tilde - 1, 16);
        EXPECT_FALSE(fitted.contains(QChar(0xFFFD)));
        EXPECT_TRUE(QString::fromUtf8(fitted.toUtf8()) == fitted) << "no character is split";
    }
}

TEST(ThumbnailCache, LongNamesThatShareABeginningStayApart)
{
    const QString head(300, QChar('h'));
    EXPECT_NE(fitNameComponent(head + "1.dwg"), fitNameComponent(head + "2.dwg"));
    const ThumbnailCache cache("/c/", true, 80);
    const QDateTime t(QDate(2020, 1, 2), QTime(3, 4, 5));
    const QString a = cache.nameFor(1, t, head + "1.dwg");
    EXPECT_LE(a.toUtf8().size(), 255);
    EXPECT_TRUE(a.startsWith("1#2020-01-02 30405#hhh"));
    EXPECT_TRUE(a.endsWith("#1#80.bmp"));
    EXPECT_NE(a, cache.nameFor(1, t, head + "2.dwg"));
}

TEST(ThumbnailCache, StoresWholeOrNotAtAll)
{
    test::TestDir dir;
    const QString folder = dir.mkdir("#t#");
    const QString target = folder + QString(250, QChar('n')) + ".bmp";  // no room for a suffix
    EXPECT_TRUE(ThumbnailCache::storeBytes("BMfull", target));
    EXPECT_EQ(test::readAll(target), "BMfull");
    EXPECT_TRUE(ThumbnailCache::isCached(target));

    EXPECT_FALSE(ThumbnailCache::storeBytes("BM", dir.write("file", "x") + "/sub/t.bmp"));
    EXPECT_FALSE(ThumbnailCache::storeBytes({}, folder + "empty.bmp"));
    EXPECT_FALSE(QFileInfo::exists(folder + "empty.bmp"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";

    EXPECT_FALSE(ThumbnailCache::isCached(dir.mkdir("a folder.bmp")));
    EXPECT_FALSE(ThumbnailCache::ensureFolder(dir.path("file/sub/")));

    // A cache folder and name that are not UTF-8 are made and written by
    // their bytes.
    const QString gbkFolder = dir.path(filenames::toText("\xB2\xE2/#\xCA\xD4#/"));
    EXPECT_TRUE(ThumbnailCache::ensureFolder(gbkFolder));
    EXPECT_TRUE(ThumbnailCache::ensureFolder(gbkFolder));
    EXPECT_TRUE(ThumbnailCache::storeBytes("BMgbk", gbkFolder + filenames::toText("1#\xB2.bmp")));
    EXPECT_TRUE(ThumbnailCache::isCached(gbkFolder + filenames::toText("1#\xB2.bmp")));
    EXPECT_FALSE(ThumbnailCache::isCached(gbkFolder + QString::fromUtf16(u"1#\uFFFD.bmp")));
}

TEST(ThumbnailCache, KnowsTheNamesItGivesAndNoOthers)
{
    const QDateTime written(QDate(2006, 12, 27), QTime(9, 30, 15));
    const QDateTime midnight(QDate(1999, 1, 1), QTime(0, 0, 0));
    const QString longFolder = "/T/" + QString(300, QChar(0x56FE)) + "/";
    const QString longName = QString(200, QChar(0x56FE)) + ".dwg";
    for (const QString &folder : {QString("/T/dwg/a/"), QString("/"), QString("/a b/#x#/"), longFolder})
        EXPECT_TRUE(ThumbnailCache::isFolderName(ThumbnailCache::folderName(folder))) << folder.toStdString();
    for (const ThumbnailCache &cache : {ThumbnailCache("/c/", true, 80), ThumbnailCache("/c/", false, 130)}) {
        EXPECT_TRUE(ThumbnailCache::isFileName(cache.nameFor(52416, written, "A-01.dwg")));
        EXPECT_TRUE(ThumbnailCache::isFileName(cache.nameFor(0, midnight, "a#b.dwg")));
        EXPECT_TRUE(ThumbnailCache::isFileName(cache.nameFor(1, written, longName)));
    }
    // A bitmap left half stored.
    test::TestDir dir;
    QTemporaryFile part(dir.path(".skth-XXXXXX"));
    ASSERT_TRUE(part.open());
    EXPECT_TRUE(ThumbnailCache::isFileName(QFileInfo(part.fileName()).fileName()));

    for (const char *name : {"drawings", "Documents", "#a", "a#", "#a#/b", ".skth-"})
        EXPECT_FALSE(ThumbnailCache::isFolderName(QString::fromUtf8(name))) << name;
    for (const char *name : {"plan.dwg", "A-01.bmp", "52416#2006-12-27 93015#A-01.dwg#1#80.png",
                             "52416#2006-12-27 93015#A-01.dwg#2#80.bmp", "x#2006-12-27 93015#A-01.dwg#1#80.bmp",
                             "52416#yesterday#A-01.dwg#1#80.bmp", "52416#2006-12-27 93015##1#80.bmp",
                             "52416#2006-12-27 93015#A-01.dwg#1#80.bmp.txt", ".skth-12345"})
        EXPECT_FALSE(ThumbnailCache::isFileName(QString::fromUtf8(name))) << name;
}

// The bitmaps left half stored in a cache folder, by their bytes.
QByteArrayList halfStored(const QByteArray &folder)
{
    QByteArrayList out;
    if (DIR *d = ::opendir(folder.constData())) {
        while (const dirent *e = ::readdir(d))
            if (QByteArrayView(e->d_name).startsWith(".skth-"))
                out << QByteArray(e->d_name);
        ::closedir(d);
    }
    return out;
}

// As if written ten minutes ago: no store can still be at work on it.
void makeOld(const QByteArray &path)
{
    const struct timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

void sweep(const QString &root)
{
    CacheSweep sweep;
    sweep.start(root);
    const QDeadlineTimer deadline(60000);
    while (!sweep.done() && !deadline.hasExpired())
        QCoreApplication::processEvents();
    EXPECT_TRUE(sweep.done());
}

// Thumbnails stored by a process killed (kill -9) at random points, 64
// times, half of them on the road a file system without unnamed files
// takes, into a cache folder named in GBK bytes: the cached bitmap is one
// of the two whole after every kill, and after the next start no bitmap
// is left half stored.
TEST(ThumbnailCache, StoresKilledAtRandomLeaveAWholeBitmapAndTheNextStartNothingHalfStored)
{
    test::TestDir dir;
    const QString root = dir.mkdir("ImageThumb");
    const QString cacheFolder = root + filenames::toText("#\xB2\xE2#/");
    ASSERT_TRUE(ThumbnailCache::ensureFolder(cacheFolder));
    const QByteArray folder = filenames::encodeName(cacheFolder);
    const QString target = cacheFolder + filenames::toText("52416#2006-12-27 93015#\xB2\xE2.dwg#1#80.bmp");
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(Qt::green);
    const QByteArray green = bmpBytes(image);
    image.fill(Qt::blue);
    const QByteArray blue = bmpBytes(image);

    int left[2] = {0, 0}; // on the named road, on the unnamed one
    for (int round = 0; round < 64; ++round) {
        SCOPED_TRACE(round);
        const bool unnamed = round % 2 == 0;
        int marks[2];
        ASSERT_EQ(::pipe(marks), 0);
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            ::close(marks[0]);
            wholefile::setUnnamedAllowed(unnamed);
            for (int i = 0;; ++i) {
                if (!ThumbnailCache::storeBytes(i % 2 ? blue : green, target) || ::write(marks[1], "w", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(marks[1]);
        char mark;
        for (int i = 0; i < 1 + round % 3; ++i)
            ASSERT_EQ(::read(marks[0], &mark, 1), 1);
        ::usleep(useconds_t(QRandomGenerator::global()->bounded(2000)));
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ::close(marks[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer failed on its own";
        const QByteArray cached = test::contentOf(filenames::encodeName(target));
        EXPECT_TRUE(cached == green || cached == blue);
        left[unnamed] = int(halfStored(folder).size()) - left[0] - left[1] + left[unnamed];
    }
    std::printf("half stored after 32 kills without unnamed files: %d, with them: %d\n", left[0], left[1]);

    // Another Sketra may be storing one of them still: only those no
    // store can still be at work on go.
    const QByteArray young = folder + ".skth-young1";
    test::writeBytes(young, "being written", 0600);
    // Not a cache folder: nothing of it is the sweep's.
    const QByteArray other = filenames::encodeName(dir.mkdir("ImageThumb/notes")) + ".skth-abcdef";
    test::writeBytes(other, "not ours", 0600);
    makeOld(other);
    for (const QByteArray &name : halfStored(folder))
        if (folder + name != young)
            makeOld(folder + name);

    sweep(root);
    EXPECT_EQ(halfStored(folder), QByteArrayList{".skth-young1"});
    EXPECT_TRUE(test::there(other));
    const QByteArray cached = test::contentOf(filenames::encodeName(target));
    EXPECT_TRUE(cached == green || cached == blue);
}

// A store killed before its bitmap has a name leaves nothing where the
// file system has unnamed files; one killed as the bitmap replaces an
// older one leaves that older one under the temporary name, until the next
// start.
TEST(ThumbnailCache, AStoreKilledAtAStepLeavesNothingOrWhatTheNextStartTakes)
{
    test::TestDir dir;
    const QString root = dir.mkdir("cache");
    const QString cacheFolder = root + "#k#/";
    ASSERT_TRUE(ThumbnailCache::ensureFolder(cacheFolder));
    const QByteArray folder = filenames::encodeName(cacheFolder);
    const QString target = cacheFolder + "1#2006-12-27 93015#k.dwg#1#80.bmp";
    ASSERT_TRUE(ThumbnailCache::storeBytes("BMold", target));
    struct Case {
        const char *what;
        bool unnamed;
        wholefile::Step step;
        QByteArray cached;
        int left;
    };
    const Case cases[] = {
        {"unnamed, before its name", true, wholefile::Step::Filled, "BMold", 0},
        {"named, before its place", false, wholefile::Step::Filled, "BMold", 1},
        {"unnamed, the old one exchanged", true, wholefile::Step::Replacing, "BMnew", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(ThumbnailCache::storeBytes("BMold", target));
        const pid_t writer = ::fork();
        if (writer == 0) {
            wholefile::setUnnamedAllowed(c.unnamed);
            wholefile::setStepHook([&c](wholefile::Step step) {
                if (step == c.step)
                    ::raise(SIGKILL);
            });
            ThumbnailCache::storeBytes("BMnew", target);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(test::readAll(target), c.cached);
        const QByteArrayList left = halfStored(folder);
        EXPECT_EQ(left.size(), c.left);
        for (const QByteArray &name : left)
            makeOld(folder + name);
        sweep(root);
        EXPECT_TRUE(halfStored(folder).isEmpty());
    }
}

} // namespace
} // namespace sketra
