// SPDX-License-Identifier: MIT
// Cache names: the folder and file forms, the 255-byte limit of a name
// component, and a store that writes whole or not at all.

#include "main/browser/thumbnailcache.h"

#include "main/browser/thumbframe.h"
#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <QSet>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <gtest/gtest.h>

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

} // namespace
} // namespace sketra
