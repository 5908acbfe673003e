// SPDX-License-Identifier: MIT
// The search engine without the dialog: which folders are searched, which
// names are hits and in what order, the match list of an attribute search,
// links and loops, stopping, and the table of hits.

#include "main/catalogue/namesearch.h"
#include "main/catalogue/searchfolders.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QFile>


#include <sys/stat.h>
#include <unistd.h>

namespace {

using sketra::test::kGbkTest;
using namespace sketra::catalogue;
using sketra::SearchRecord;
using sketra::test::TestDir;

// ---- Folders ----------------------------------------------------------------

TEST(SearchFoldersTest, OnlyTheLowestTickedFoldersAreSearched)
{
    // Each folder in these lists ends in a slash, and the two "sibling prefix" names rely on it:
    // "/a/" is no prefix of "/ab/", so neither folder counts as lying below the other.
    struct Case {
        const char *name;
        QStringList ticked;
        QStringList searched;
    };
    // A ticked folder drops out when another ticked one lies below it, and the rest keep the order
    // of ticking. In "three", "/a/" goes because of "/a/b/", while "/x/" stays ahead of "/a/b/". A
    // folder ticked twice is not taken to be below itself: it is searched once.
    const Case cases[] = {
        {"one", {"/a/"}, {"/a/"}},
        {"below", {"/a/", "/a/b/"}, {"/a/b/"}},
        {"below, ticked first", {"/a/b/", "/a/"}, {"/a/b/"}},
        {"sibling prefix", {"/a/", "/ab/"}, {"/a/", "/ab/"}},
        {"same name elsewhere", {"/x/a/", "/a/"}, {"/x/a/", "/a/"}},
        {"three", {"/a/", "/x/", "/a/b/"}, {"/x/", "/a/b/"}},
        {"twice", {"/a/", "/a/"}, {"/a/"}},
        {"root", {"/", "/srv/d/"}, {"/srv/d/"}},
        {"none", {}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(prepareFolders(c.ticked), c.searched);
    }
}

TEST(SearchFoldersTest, TickingAndClearingAFolderLeavesTheListAsItWas)
{
    // Paths are held with a closing slash whether or not they came with one, so "/a" is listed as
    // "/a/".
    CheckedFolders checked;
    checked.setTicked("/a", true);
    checked.setTicked("/b/", true);
    const QStringList before = checked.folders();
    EXPECT_EQ(before, (QStringList{"/a/", "/b/"}));

    // Ticked without the slash and cleared with it, this must be one and the same entry, or
    // "/c/d/" would stay behind in the list.
    checked.setTicked("/c/d", true);
    checked.setTicked("/c/d/", false);
    EXPECT_EQ(checked.folders(), before);

    // An empty path must not become an entry: with a slash added it would read as the root folder.
    checked.setTicked("", true);
    EXPECT_EQ(checked.folders(), before);

    // A double quote is a name character like any other.
    checked.setTicked("/a\"b", true);
    EXPECT_EQ(prepareFolders(checked.folders()), (QStringList{"/a/", "/b/", "/a\"b/"}));
}

// ---- Names --------------------------------------------------------------------

class NameSearchTest : public ::testing::Test {
protected:
    // The table and its count belong together and are reset together. A search adds to what they
    // hold, so a test that searches again and wants only the new hits resets them first.
    NameSearchTest() { HitTable::reset(results, count); }

    // Searches with a new NameSearch that fills the fixture's table, and gives the hits' paths
    // relative to the test folder. The callbacks read the fixture's members when they are called,
    // so a test sets `running`, `useMatches` and `matches` before it calls this.
    QStringList run(const QString &folder, const QString &pattern)
    {
        NameSearch search(results, count);
        search.setYield([this] { ++yields; });
        search.setRunning([this] { return running; });
        if (useMatches)
            search.setMatches(&matches);
        search.searchFolder(folder, pattern);
        return names();
    }

    QStringList names() const
    {
        QStringList out;
        // Only the first `count` entries are hits; the table is longer than that and ends in empty
        // entries.
        for (qint32 i = 0; i < count; ++i)
            out << results[i].FullPath.mid(dir.path().size());
        return out;
    }

    TestDir dir;
    QList<SearchRecord> results;
    qint32 count = 0;
    int yields = 0;
    bool running = true;
    // While this is false no match list is handed over at all, and the name alone decides what is
    // a hit.
    bool useMatches = false;
    QSet<QString> matches;
};

TEST_F(NameSearchTest, DrawingPatternGivesItsHitsInOrderWithSubfoldersInPlace)
{
    // Written out of order, so that the order expected below has to come from the search.
    // "c.dwg.bak" is a hit because ".dwg" may stand anywhere in the name.
    dir.write("t/d.dxf", "d");
    dir.write("t/c.dwg.bak", "ccc");
    dir.write("t/zz/e.dwg", "eeeee");
    dir.write("t/b.DWG", "bb");
    dir.write("t/a.dwg", "a");
    dir.write("t/sub/e.dwg", "eeee");

    EXPECT_EQ(run(dir.path("t/"), "*.dwg"),
              (QStringList{"t/a.dwg", "t/b.DWG", "t/c.dwg.bak", "t/sub/e.dwg", "t/zz/e.dwg"}));
    ASSERT_EQ(count, 5);
    const SearchRecord &hit = results[3];
    EXPECT_EQ(hit.Name, "e.dwg");
    EXPECT_EQ(hit.FullPath, dir.path("t/sub/e.dwg"));
    EXPECT_EQ(hit.Size, -1) << "the page that shows a hit reads its size";
    EXPECT_EQ(hit.Folder, "") << "a hit keeps its name and path only";
    EXPECT_EQ(hit.Attributes, 0);
    // Six entries in t/, the .dxf file among them, and one in each of its two subfolders: 6 + 1 +
    // 1 = 8.
    EXPECT_EQ(yields, 8) << "one yield per entry read, folders included";
}

TEST_F(NameSearchTest, TheKeyIsAPlainPartOfTheName)
{
    dir.write("k/plan?.dwg");
    dir.write("k/plan1.dwg");
    dir.write("k/结构图纸.DWG");
    dir.write("k/Ärger.txt");
    // A folder whose own name fits the pattern is still no hit.
    dir.mkdir("k/folder.dwg");
    struct Case {
        const char *pattern;
        QStringList hits;
    };
    // Stars at the ends of a pattern add nothing, a star inside stands for no run of characters,
    // and "?" is itself. So "plan*.dwg" does not find "plan1.dwg". Case is ignored beyond ASCII
    // too, as "äRGER" shows.
    const Case cases[] = {
        {"", {"k/plan?.dwg", "k/plan1.dwg", "k/Ärger.txt", "k/结构图纸.DWG"}},
        {"*", {"k/plan?.dwg", "k/plan1.dwg", "k/Ärger.txt", "k/结构图纸.DWG"}},
        {"?", {"k/plan?.dwg"}},
        {"*PLAN*", {"k/plan?.dwg", "k/plan1.dwg"}},
        {"plan*.dwg", {}},
        {"图纸.dwg", {"k/结构图纸.DWG"}},
        {"äRGER", {"k/Ärger.txt"}},
        {"none", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pattern);
        HitTable::reset(results, count);
        QStringList got = run(dir.path("k/"), c.pattern);
        // Both lists are sorted because only the set of hits matters here.
        got.sort();
        QStringList want = c.hits;
        want.sort();
        EXPECT_EQ(got, want);
    }
}

TEST_F(NameSearchTest, NamesThatAreNotUtf8AreFoundByTheirBytesAndByTheTextShown)
{
    // 测试.dwg in GBK, the name Qt makes of those bytes (four U+FFFD), and a
    // GBK folder holding a drawing.
    const QByteArray gbk(kGbkTest);
    const QString folder = dir.mkdir("g");
    const QByteArray bytes = *filenames::toBytes(folder);
    dir.write("g/" + filenames::toText(gbk + ".dwg"));
    dir.write(QString::fromUtf16(u"g/\uFFFD\uFFFD\uFFFD\uFFFD.dwg"));
    dir.write("g/" + filenames::toText(gbk + "/x.dwg"));

    const QString gbkFile = filenames::toText(gbk + ".dwg");
    const QString decoy = QString::fromUtf16(u"\uFFFD\uFFFD\uFFFD\uFFFD.dwg");
    const QString inGbkFolder = filenames::toText(gbk + "/x.dwg");
    QStringList all = run(folder, "*.dwg");
    all.sort();
    QStringList want{"g/" + gbkFile, "g/" + inGbkFolder, "g/" + decoy};
    want.sort();
    EXPECT_EQ(all, want);

    // The user types what the list shows: 测试 finds the GBK file only.
    HitTable::reset(results, count);
    // The key is compared with the file's name and not its path, so x.dwg is no hit although its
    // folder's name contains the key.
    EXPECT_EQ(run(folder, QString::fromUtf16(u"*测试*")), QStringList{"g/" + gbkFile});
    EXPECT_EQ(results[0].Name, gbkFile);
    // The hit's path has to turn back into the very bytes on the disk, or it would name another
    // file.
    EXPECT_EQ(filenames::toBytes(results[0].FullPath), bytes + gbk + ".dwg");

    // An attribute search's match list holds the GBK path as the catalogue
    // gives it back: it is that file's hit, not the decoy's.
    HitTable::reset(results, count);
    useMatches = true;
    matches = {folder + gbkFile};
    EXPECT_EQ(run(folder, "*.dwg"), QStringList{"g/" + gbkFile});
}

TEST_F(NameSearchTest, AHitCountsOnlyWhenItsPathIsExactlyInTheMatchList)
{
    // All four names contain "dwg", so the match list alone decides. A comparison by prefix would
    // let in "a.dwg.bak", whose path begins with a listed one.
    dir.write("m/a.dwg");
    dir.write("m/a.dwg.bak");
    dir.write("m/x/m/a.dwg");
    dir.write("m/b.dwg");
    useMatches = true;
    // The list holds the path of a.dwg, and a path that holds the others'
    // paths inside it.
    matches = {dir.path("m/a.dwg"), dir.path("m/b.dwg") + "x"};
    EXPECT_EQ(run(dir.path("m/"), "dwg"), QStringList{"m/a.dwg"});
}

TEST_F(NameSearchTest, LinksToFoldersAreNotFollowedAndLoopsEnd)
{
    dir.write("l/real/a.dwg");
    dir.write("l/target.dwg", "12345");
    // Both links lead back to l/ itself: ".." is taken from l/real/, "." from l/. If they were
    // followed, the same drawings would turn up again under longer paths.
    ASSERT_EQ(::symlink("..", QFile::encodeName(dir.path("l/real/up")).constData()), 0);
    ASSERT_EQ(::symlink(".", QFile::encodeName(dir.path("l/self")).constData()), 0);
    ASSERT_EQ(::symlink("target.dwg", QFile::encodeName(dir.path("l/link.dwg")).constData()), 0);
    ASSERT_EQ(::symlink("nowhere.dwg", QFile::encodeName(dir.path("l/dangling.dwg")).constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path("l/pipe.dwg")).constData(), 0600), 0);

    // A link to a file is a hit under its own name; a link to nothing and a pipe are none, though
    // their names fit.
    EXPECT_EQ(run(dir.path("l/"), "*.dwg"), (QStringList{"l/link.dwg", "l/real/a.dwg", "l/target.dwg"}));
}

TEST_F(NameSearchTest, ATickedLinkIsSearchedButNothingBelowItIsFollowed)
{
    dir.write("r/a.dwg");
    ASSERT_EQ(::symlink(QFile::encodeName(dir.path("r")).constData(),
                        QFile::encodeName(dir.path("ticked")).constData()), 0);
    // From r/ this leads to the test folder, which holds both "r" and "ticked", so following it
    // would come round again.
    ASSERT_EQ(::symlink("..", QFile::encodeName(dir.path("r/loop")).constData()), 0);
    // The hit keeps the path as it was ticked, through the link, not the path of the link's
    // target.
    EXPECT_EQ(run(dir.path("ticked/"), "dwg"), QStringList{"ticked/a.dwg"});
}

TEST_F(NameSearchTest, AMissingOrUnreadableFolderGivesNothing)
{
    dir.write("file");
    QStringList reports;
    // A folder that does not exist, a path that runs through a file, and a file given as a folder.
    // The empty pattern fits any name, so finding nothing is due to the folder and not to the key.
    for (const QString &folder : {dir.path("gone/"), dir.path("file/sub/"), dir.path("file/")}) {
        SCOPED_TRACE(folder.toStdString());
        NameSearch search(results, count);
        search.setErrorReport([&](const QString &f, int) { reports << f; });
        search.searchFolder(folder, "");
        EXPECT_EQ(count, 0);
    }
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(NameSearchTest, StoppingEndsTheReadingButLooksAtWhatWasRead)
{
    // Two folders and files: whatever the listing's order, reading stops
    // after the second entry; each folder entered stops after its first.
    for (const char *name : {"s/f1.dwg", "s/f2.dwg", "s/f3.dwg", "s/f4.dwg"})
        dir.write(name);
    for (const char *name : {"s/d1/a.dwg", "s/d1/b.dwg", "s/d2/a.dwg", "s/d2/b.dwg"})
        dir.write(name);
    NameSearch search(results, count);
    int reads = 0;
    search.setYield([&] { ++reads; });
    // Turns false at the second entry and stays so. A folder entered after that still reads one
    // entry, since the question is asked after a read and not before it.
    search.setRunning([&] { return reads < 2; });
    search.searchFolder(dir.path("s/"), "dwg");
    // Two entries of s/, then one of each folder among them.
    const int foldersRead = int(std::count_if(results.cbegin(), results.cbegin() + count,
                                              [&](const SearchRecord &r) { return r.FullPath.mid(dir.path().size()).startsWith("s/d"); }));
    // Each of the two entries read from s/ brings one hit: a file is one itself, a folder gives
    // the one drawing read in it. With one file and one folder that makes 2 hits and 3 reads.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(reads, 2 + foldersRead);
}

TEST_F(NameSearchTest, TheTableGrowsBy2000AndIsCutToTheHits)
{
    // The number in each name is unique, so the 2500 drawings spread over seven folders have 2500
    // different paths.
    for (int i = 0; i < 2500; ++i)
        dir.write(QStringLiteral("g/%1/n%2.dwg").arg(i % 7).arg(i));
    HitTable::reset(results, count);
    EXPECT_EQ(results.size(), 2001);

    NameSearch search(results, count);
    search.searchFolder(dir.path("g/"), "*.dwg");
    EXPECT_EQ(count, 2500);
    // 2500 hits do not fit in 2001 entries, and one step of 2000 is enough: 2001 + 2000 = 4001.
    EXPECT_EQ(results.size(), 4001);
    HitTable::cut(results, count);
    EXPECT_EQ(results.size(), 2500);
    QSet<QString> distinct;
    for (const SearchRecord &r : results)
        distinct.insert(r.FullPath);
    // A drawing entered twice, or an empty entry left among the hits, would make this smaller.
    EXPECT_EQ(distinct.size(), 2500);

    // No hit: the table keeps its 2001 empty entries.
    HitTable::reset(results, count);
    // The reset has brought the table back from 2500 entries to 2001, the size that the cut must
    // leave alone when the count is 0.
    NameSearch none(results, count);
    none.searchFolder(dir.path("g/"), "nothing");
    HitTable::cut(results, count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(results.size(), 2001);
}

} // namespace
