// SPDX-License-Identifier: MIT
// Emptying the thumbnail cache: the bitmaps the cache made go, and nothing
// else below its root, whatever folder the user made the root.

#include "main/dialogs/cacheclearing.h"

#include "main/app/folderpath.h"
#include "main/browser/thumbnailcache.h"
#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sketra {
namespace {

using test::TestDir;

// A bitmap cached under `root` for the file `name` of the listed `folder`,
// named and stored by the cache itself; its path.
QString cached(const QString &root, const QString &folder, const QString &name, bool onFrame = true, int side = 80)
{
    const ThumbnailCache cache(root, onFrame, side);
    const QString cacheFolder = cache.folderFor(folder);
    EXPECT_TRUE(ThumbnailCache::ensureFolder(cacheFolder));
    const QString file =
        cache.fileFor(cacheFolder, 52416, QDateTime(QDate(2006, 12, 27), QTime(9, 30, 15)), name);
    EXPECT_TRUE(ThumbnailCache::storeBytes("BM bitmap", file));
    return file;
}

TEST(CacheClearing, OnlyTheCachesOwnBitmapsAndFoldersGo)
{
    TestDir dir;
    const QString root = dir.mkdir("cache");
    const QString a = cached(root, "/T/dwg/a/", "A-01.dwg");
    const QString b = cached(root, "/T/dwg/a/", "a#b.dwg", false, 130);
    const QString deep = cached(root, "/T/" + QString(300, u'深') + "/", QString(200, u'图') + ".dwg");
    const QString kept = cached(root, "/T/dwg/b/", "B-01.dwg");
    const QString keptFolder = QFileInfo(kept).path();
    // What the user put there: beside the cache folders, in one of them, in
    // a folder of another name, and a link named like a cache folder.
    const QString notes = dir.write("cache/notes.txt", "mine");
    const QString ownFile = dir.write("cache/" + QFileInfo(keptFolder).fileName() + "/plan.dwg", "mine");
    const QString lookalike = dir.write("cache/drawings/52416#2006-12-27 93015#A-01.dwg#1#80.bmp", "mine");
    const QString elsewhere = dir.write("elsewhere/52416#2006-12-27 93015#A-01.dwg#1#80.bmp", "mine");
    ASSERT_TRUE(QFile::link(dir.path("elsewhere"), root + "#link#"));

    EXPECT_TRUE(clearThumbnailCache(root));

    for (const QString &gone : {a, b, deep, kept})
        EXPECT_FALSE(QFileInfo::exists(gone)) << gone.toStdString();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(a).path()));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(deep).path()));
    // The folder that holds the user's file stays with it.
    EXPECT_TRUE(QFileInfo(keptFolder).isDir());
    for (const QString &stays : {notes, ownFile, lookalike, elsewhere})
        EXPECT_EQ(test::readAll(stays), "mine") << stays.toStdString();
    EXPECT_TRUE(QFileInfo(root + "#link#").isSymLink());
    EXPECT_TRUE(QFileInfo(root).isDir());
}

// Drawings copied from Windows shares bring GBK names: the cache folders of
// their folders and the bitmaps of their files are named by those bytes, and
// go like any other. Beside each GBK cache folder, the folder its U+FFFD
// spelling names holds a file of the user's: it is no business of the GBK
// folder's deletion and stays.
TEST(CacheClearing, EntriesNamedByGbkBytesGoToo)
{
    TestDir dir;
    const QString root = dir.mkdir("cache");
    const QString gbkTest = filenames::toText(test::kGbkTest);
    const QString gbkChina = filenames::toText(test::kGbkChina);
    struct Case {
        QString folder;
        QString name;
    };
    const Case cases[] = {
        {"/T/" + gbkTest + "/", "a.dwg"},           // a GBK folder, a plain name
        {"/T/dwg/", gbkChina + ".dwg"},             // a plain folder, a GBK name
        {"/T/" + gbkChina + "/", gbkTest + ".dwg"}, // both
    };
    QStringList bitmaps;
    for (const Case &c : cases)
        bitmaps << cached(root, c.folder, c.name);
    QList<QByteArray> userFiles;
    for (const QString &bitmap : bitmaps) {
        const QByteArray folder = filenames::encodeName(folderOf(bitmap).chopped(1));
        if (test::decoyOf(folder) == folder)
            continue;
        ASSERT_EQ(::mkdir(test::decoyOf(folder).constData(), 0755), 0);
        userFiles << test::decoyOf(folder) + "/plan.dwg";
        test::writeBytes(userFiles.last(), "mine");
    }
    ASSERT_EQ(userFiles.size(), 2);

    EXPECT_TRUE(clearThumbnailCache(root));

    for (const QString &gone : bitmaps) {
        EXPECT_FALSE(test::there(filenames::encodeName(gone))) << filenames::encodeName(gone).toStdString();
        EXPECT_FALSE(test::there(filenames::encodeName(folderOf(gone).chopped(1))));
    }
    for (const QByteArray &stays : userFiles)
        EXPECT_EQ(test::contentOf(stays), "mine") << stays.toStdString();
}

TEST(CacheClearing, TheHomeFolderAsTheRootLosesNothingButTheCache)
{
    const QString home = QDir::homePath() + u'/';
    TestDir drawings;
    ASSERT_TRUE(QDir().mkpath(home));
    const QString own = home + "report.txt";
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();
    ASSERT_TRUE(QDir().mkpath(home + "Documents/sub"));
    const QString listed = cached(home, drawings.path(), "plan.dwg");

    EXPECT_TRUE(clearThumbnailCache(home));

    EXPECT_FALSE(QFileInfo::exists(listed));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(listed).path()));
    EXPECT_EQ(test::readAll(own), "mine");
    EXPECT_TRUE(QFileInfo(home + "Documents/sub").isDir());
    EXPECT_TRUE(QFileInfo(home).isDir());
}

TEST(CacheClearing, NoFolderIsNothingToClear)
{
    TestDir dir;
    EXPECT_FALSE(clearThumbnailCache(dir.path("missing/")));
    EXPECT_FALSE(clearThumbnailCache(dir.write("file", "x")));
    EXPECT_FALSE(clearThumbnailCache(QString()));
    // An empty cache is cleared.
    EXPECT_TRUE(clearThumbnailCache(dir.mkdir("empty")));
}

} // namespace
} // namespace sketra
