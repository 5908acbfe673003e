// SPDX-License-Identifier: MIT
// The folder page builder: page arithmetic and status text, the thumbnail
// cache (no control call for a cached file, one for a touched file), names
// that the cache must survive, pipes, vanished files, failures of the
// control, and builds started inside another build's wait.

#include "main/browser/folderpagebuilder.h"
#include "main/browser/statustext.h"
#include "main/browser/thumbnailcache.h"

#include "platform/filenames/filenames.h"

#include "pagebuilds.h"
#include "rawnames.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

namespace sketra {
namespace {

using sketra::test::kGbkTest;
using test::FakeCatalogue;

// Builds folder pages from files on disk and compares the result with what the page model, the
// shared state, the host and the thumbnail maker recorded. A typical test fills a folder, calls
// list(), and then reads rows, status text, paging buttons, the host's log and the number of maker
// calls. The fixture's members last for the whole test, so a second list() meets the cache bitmaps
// and state that the first one left. Tests about interruption hook host.onYield, which runs inside
// a build, to start another build or delete a file halfway through.
class FolderPage : public ::testing::Test, protected test::PageBuildWorld {
protected:
    void SetUp() override
    {
        prepare(state, dir, 100);
        drawFrame(state);
    }

    // With a catalogue held in memory.
    PageServices services()
    {
        // Just the catalogue factory is replaced; the other services stay those of PageBuildWorld.
        // The lambda holds this, so rows and catalogueFails are read when the builder asks for a
        // catalogue, and a test may set them at any time before that.
        PageServices s = PageBuildWorld::services();
        s.catalogue = [this]() -> std::unique_ptr<CataloguePage> {
            return std::make_unique<FakeCatalogue>(rows, catalogueFails);
        };
        return s;
    }

    // What the folder tree's folder event does, then ShowFolderPage.
    void list(const QString &folder, qint16 page = 1)
    {
        state.CurrentFolder = folder;
        files.setFolder(folder);
        // Each listing gets a new builder, so whatever carries over between listings, or between a
        // build and one nested in it, lives in the members passed here. build() writes the clamped
        // page back into its argument, which is how lastPage can differ from the page asked for.
        // If build() throws, lastPage keeps its old value.
        FolderPageBuilder(state, model, files, host, services(), builds).build(state.CurrentFolder, page);
        lastPage = page;
    }

    // Writes f000, f001 and so on; the padding to three digits makes name order equal number order
    // up to f999. The content is the number in decimal, so f000 to f009 hold 1 byte and f010 to
    // f099 hold 2. The returned path ends in a slash, since callers append file names to it
    // directly.
    QString makeFiles(const QString &folder, int count, const QString &suffix = ".dwg")
    {
        const QString path = dir.mkdir(folder);
        for (int i = 0; i < count; ++i)
            dir.write(folder + QString("/f%1").arg(i, 3, 10, QChar('0')) + suffix, QByteArray::number(i));
        return path;
    }

    // Counted by their bytes: Qt's own listing leaves out names that are not
    // UTF-8.
    int cachedBitmaps() const
    {
        int n = 0;
        // The iterator throws if the cache folder does not exist, so this suits only tests in
        // which that folder is there. The extension test is case-sensitive, and files with another
        // extension are left out of the count.
        const std::filesystem::path root(filenames::toBytes(state.Settings.ThumbFolder)->toStdString());
        for (const auto &entry : std::filesystem::recursive_directory_iterator(root))
            n += entry.is_regular_file() && entry.path().extension() == ".bmp";
        return n;
    }

    // Names come in row order, so comparing the result with a list checks the sorting as well as
    // the contents.
    QStringList listedNames() const
    {
        QStringList names;
        for (int r = 0; r < model.rowCount(); ++r)
            names << model.item(r).name;
        return names;
    }

    test::TestDir dir;
    AppState state;
    PageModel model{ListKind::Folder};
    FileList files;
    // Catalogue records by full file path. A file without an entry is listed with empty catalogue
    // columns.
    QHash<QString, ListAttributes> rows;
    // When set, the build ends in a std::runtime_error.
    bool catalogueFails = false;
    qint16 lastPage = 0;
};

TEST_F(FolderPage, ClampsAWantedPageAndShowsCountsAndPages)
{
    const QString folder = makeFiles("many", 250);
    // 250 files at 100 a page make 3 pages, so page 7 is clamped to 3. That page starts at index
    // (3 - 1) * 100 = 200, which is f200.dwg, and holds the remaining 50.
    list(folder, 7);

    EXPECT_EQ(lastPage, 3);
    EXPECT_EQ(model.rowCount(), 50);
    EXPECT_EQ(model.item(0).name, "f200.dwg");
    EXPECT_EQ(host.status[PanelList], QString(" 总共 250 个文件, 分为 3 页显示, 当前为第 3 页"));
    EXPECT_EQ(state.FolderPage.current, 3);
    EXPECT_EQ(state.FolderPage.count, 3);
    EXPECT_EQ(state.FolderFileCount, 250);
    ASSERT_TRUE(host.buttons.count(int(ListKind::Folder)));
    EXPECT_EQ(host.buttons[0].backward, true);
    EXPECT_EQ(host.buttons[0].forward, false);
    EXPECT_EQ(host.buttons[0].pageBox, "3");
    // A finished listing puts the progress back to 0, leaves ItemClickDone false and ListingRun
    // true. ListingRun has to be true after a build that threw as well, as a later test checks.
    EXPECT_EQ(host.progress.last(), 0);
    EXPECT_FALSE(state.ItemClickDone);
    EXPECT_TRUE(state.ListingRun);
}

TEST_F(FolderPage, AnEmptyFolderShowsNothingAndDisablesPaging)
{
    // With no files, page 3 becomes page 0 of 0 instead of 1 of 1, and the status text drops its
    // page part. The page box still shows "1".
    list(dir.mkdir("empty"), 3);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(host.status[PanelList], QString(" 总共 0 个文件"));
    EXPECT_EQ(state.FolderPage.current, 0);
    EXPECT_EQ(state.FolderPage.count, 0);
    EXPECT_EQ(host.buttons[0].backward, false);
    EXPECT_EQ(host.buttons[0].forward, false);
    EXPECT_EQ(host.buttons[0].pageBox, "1");
    EXPECT_TRUE(host.enabled["SmartUIToolbar"]);
}

TEST_F(FolderPage, ASecondListingAsksTheControlForNothingAndATouchedFileForOne)
{
    const QString folder = makeFiles("drawings", 12);
    list(folder);
    EXPECT_EQ(maker.calls, 12);
    EXPECT_EQ(cachedBitmaps(), 12);

    list(folder);
    EXPECT_EQ(maker.calls, 12) << "every thumbnail should come from the cache";
    EXPECT_EQ(model.rowCount(), 12);

    QFile touched(folder + "f005.dwg");
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    // The content is left alone, so the modification time by itself must make the cached bitmap
    // count as out of date. An hour ahead differs clearly from the old time even where the file
    // system stores times coarsely. One more call is then due: 12 + 1 = 13.
    ASSERT_TRUE(touched.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    touched.close();
    list(folder);
    EXPECT_EQ(maker.calls, 13);
    EXPECT_EQ(maker.inputs.last(), folder + "f005.dwg");
}

TEST_F(FolderPage, AFolderIsReadOnceAListingAndNotAgainForItsOtherPages)
{
    const QString folder = makeFiles("paged", 250);
    test::settle(folder);
    test::CountingReader counter;
    files.setReader(counter.reader());

    list(folder, 1);
    EXPECT_EQ(counter.reads, 1);
    // The order 2, 3, 1 turns pages forwards and backwards. These builds bypass list(), so
    // files.setFolder() is not called again, as when the user merely changes the page.
    for (qint16 page : {2, 3, 1}) {
        SCOPED_TRACE(page);
        // build() may change its page argument, so it gets a copy and the loop value stays good
        // for the expected name: page 3 starts at f200.dwg.
        qint16 wanted = page;
        FolderPageBuilder(state, model, files, host, services(), builds).build(folder, wanted);
        EXPECT_EQ(model.item(0).name, QString("f%1.dwg").arg((page - 1) * 100, 3, 10, QChar('0')));
    }
    EXPECT_EQ(counter.reads, 1);

    // Asked to read again (a file operation), the list has the folder as it
    // is now.
    QFile::remove(folder + "f101.dwg");
    test::settle(folder);
    files.readAgain();
    qint16 page = 2;
    FolderPageBuilder(state, model, files, host, services(), builds).build(folder, page);
    EXPECT_EQ(counter.reads, 2);
    // Page 2 starts at index 100, still f100.dwg. With f101.dwg gone, index 101 is f102.dwg, and
    // 249 files remain.
    EXPECT_EQ(model.item(1).name, "f102.dwg");
    EXPECT_EQ(state.FolderFileCount, 249);
}

TEST_F(FolderPage, ACachedThumbnailSitsOnItsFrame)
{
    const QString folder = makeFiles("framed", 1);
    list(folder);
    EXPECT_EQ(model.item(0).largeIcon.size(), QSize(100, 100));
    // An 80-pixel thumbnail centred on a 100-pixel frame leaves a margin of (100 - 80) / 2 = 10.
    // So (50, 50) lies in the green thumbnail and (5, 5) in the gray frame.
    EXPECT_EQ(model.item(0).largeIcon.pixelColor(50, 50), QColor(Qt::green));
    EXPECT_EQ(model.item(0).largeIcon.pixelColor(5, 5), QColor(Qt::gray));

    // Without the background the icon is the bare 80 × 80 thumbnail. The framed bitmap already in
    // the cache must not be used for it, hence the second maker call.
    state.Settings.ThumbBack = false;
    list(folder);
    EXPECT_EQ(maker.calls, 2) << "another background is another cache name";
    EXPECT_EQ(model.item(0).largeIcon.size(), QSize(80, 80));
}

TEST_F(FolderPage, NamesThatTheCacheMustSurviveListAndCache)
{
    // With ".dwg" this name takes 250 bytes, 5 short of the usual limit of 255 for one name, so a
    // cache name cannot simply append much to it. The Chinese name below comes close too: 80
    // characters of 3 bytes and the suffix make 244.
    const QString longTail(246, QChar('n'));
    QString chinese;
    for (int i = 0; i < 80; ++i)
        chinese += QChar(0x56FE + i % 7);
    // A folder whose cache folder name would be far beyond 255 bytes.
    QString deep = "deep";
    for (int i = 0; i < 3; ++i)
        deep += "/" + QString(60, QChar(0x8BBE));  // 180 bytes each

    struct Case { QString folder; QString name; };
    const Case cases[] = {
        {"odd", "a#b.dwg"},
        {"odd", "it's.dwg"},
        {"odd", "设计图纸.dwg"},
        {"odd", longTail + ".dwg"},
        {"odd", chinese + ".dwg"},
        {deep, "总图.dwg"},
    };
    for (const Case &c : cases)
        dir.write(c.folder + "/" + c.name, "x");

    for (const QString &folder : {dir.path("odd/"), dir.path(deep + "/")}) {
        SCOPED_TRACE(folder.toStdString());
        // maker.calls keeps growing over both folders, so each pass counts from its own start.
        const int before = maker.calls;
        list(folder);
        const int made = maker.calls - before;
        EXPECT_GT(made, 0);
        EXPECT_EQ(model.rowCount(), made);
        list(folder);
        EXPECT_EQ(maker.calls - before, made) << "all should be found in the cache";
    }
    // Five files in "odd" and one in the deep folder. Two files sharing a cache name would give
    // fewer than 6.
    EXPECT_EQ(cachedBitmaps(), 6);
}

TEST_F(FolderPage, AGbkNameIsListedShownAndCachedAsItsOwnFile)
{
    // 测试.dwg in GBK bytes; the name Qt's decoding gives those bytes (four
    // U+FFFD), which is another file; a plain one; and a GBK subfolder.
    const QString gbk = filenames::toText(kGbkTest);
    const QString folder = dir.mkdir("g");
    const QString gbkPath = dir.write("g/" + gbk + ".dwg", "gbk");
    // The contents differ in length, 3 bytes against 6, so the size column shows which of the two
    // files was really looked at.
    const QString decoyPath = dir.write(QString::fromUtf16(u"g/\uFFFD\uFFFD\uFFFD\uFFFD.dwg"), "decoy!");
    dir.write("g/a.dwg", "a");
    dir.mkdir("g/" + gbk);
    rows[gbkPath][0] = "designer of gbk";

    list(folder);
    // The count is 3, not 4: the GBK subfolder is no file and must be left out.
    EXPECT_EQ(host.status[PanelList], folderListText(3, 1, 1));
    ASSERT_EQ(model.rowCount(), 3);
    // Items are looked up by path, which keeps the two files apart. The pointers lead into the
    // model's own items, so they must not be used once the next listing has refilled it.
    std::map<QString, const PageItem *> byPath;
    for (int r = 0; r < model.rowCount(); ++r)
        byPath[model.item(r).path] = &model.item(r);
    ASSERT_TRUE(byPath.count(gbkPath) && byPath.count(decoyPath) && byPath.count(folder + "a.dwg"));
    const PageItem &g = *byPath[gbkPath];
    EXPECT_EQ(g.name, QString::fromUtf16(u"测试.dwg"));
    // The row is the distance from the first item, which works only while the model keeps its
    // items next to each other in memory. The key is "a" followed by the path, not by the readable
    // name.
    EXPECT_EQ(model.data(model.index(int(&g - &model.item(0)), 0), PageModel::KeyRole).toString(), "a" + gbkPath);
    EXPECT_EQ(g.columns[0], "3 B");
    EXPECT_EQ(g.columns[3], "designer of gbk");
    EXPECT_EQ(byPath[decoyPath]->columns[0], "6 B");
    EXPECT_TRUE(byPath[decoyPath]->columns[3].isEmpty());
    EXPECT_EQ(g.largeIcon.pixelColor(50, 50), QColor(Qt::green));
    EXPECT_TRUE(maker.inputs.contains(gbkPath));
    EXPECT_EQ(cachedBitmaps(), 3) << "each file has a cache bitmap of its own";

    list(folder);
    EXPECT_EQ(maker.calls, 3) << "after a new listing each comes from its own cache bitmap";
}

TEST_F(FolderPage, ACacheBitmapCutShortIsMadeAgain)
{
    const QString folder = makeFiles("cut", 1);
    list(folder);
    ASSERT_EQ(maker.calls, 1);
    QDirIterator it(state.Settings.ThumbFolder, {"*.bmp"}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    const QString cached = it.next();
    // The whole bitmap serves as the reference for each repair. Of the lengths below, 54 covers
    // the 14-byte file header and a 40-byte info header of a BMP, so no pixel row is left.
    const QByteArray whole = test::readAll(cached);

    // Cut where a power cut leaves it: part of the rows, or nothing at all.
    for (const qsizetype length : {whole.size() - 1, whole.size() / 2, qsizetype(54), qsizetype(0)}) {
        SCOPED_TRACE(length);
        const int before = maker.calls;
        QFile f(cached);
        // Only the cached bitmap is cut. The drawing keeps its time and size, so the builder looks
        // for the same cache file and has to notice the damage from the bitmap itself.
        ASSERT_TRUE(f.resize(length));
        list(folder);
        EXPECT_EQ(maker.calls, before + 1) << "the thumbnail is made again";
        EXPECT_EQ(model.item(0).largeIcon.pixelColor(50, 50), QColor(Qt::green));
        EXPECT_EQ(test::readAll(cached), whole) << "and stored whole";
    }
}

TEST_F(FolderPage, APipeIsNotListedAndTheBuildEnds)
{
    const QString folder = makeFiles("pipes", 2);
    // The suffix passes the file filter, so it must be the file type that keeps the pipe out.
    // Opening a pipe for reading without a writer blocks, so a builder that tried it would hang
    // here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "pipe.dwg").constData(), 0600), 0);
    list(folder);
    EXPECT_EQ(listedNames(), QStringList({"f000.dwg", "f001.dwg"}));
    EXPECT_FALSE(maker.inputs.contains(folder + "pipe.dwg"));
    EXPECT_EQ(state.FolderFileCount, 2);
}

TEST_F(FolderPage, ANewerBuildAtTheFirstYieldLeavesOnlyItsOwnItems)
{
    const QString first = makeFiles("first", 10);
    const QString second = makeFiles("second", 5, ".dxf");
    // The test on n keeps the nested build's own yields from starting further builds. The .dxf
    // suffix tells the second folder's rows from those of the first.
    host.onYield = [&](int n) {
        if (n == 1)
            list(second);
    };
    list(first);

    EXPECT_EQ(model.rowCount(), 5);
    for (const QString &name : listedNames())
        EXPECT_TRUE(name.endsWith(".dxf")) << name.toStdString();
    EXPECT_EQ(state.FolderFileCount, 5);
    EXPECT_EQ(state.CurrentFolder, second);
    // The commands come back once, after both builds have ended.
    EXPECT_EQ(host.log.count("on SmartUIToolbar"), 1);
    EXPECT_EQ(host.log.last(), "idle");
    // Last of all: the tool bar, the search buttons, the commands that wait
    // for the end, the pointer.
    EXPECT_EQ(host.log.mid(host.log.size() - 4),
              QStringList({"on SmartUIToolbar", "on CommandSearch", "on build commands", "idle"}));
    EXPECT_EQ(builds.nesting.depth(), 0);
}

TEST_F(FolderPage, ANewerBuildAtAProgressPointStopsTheOlderOne)
{
    // With 60 files the older build still has most of its page ahead of it when it is interrupted,
    // so carrying on would add .dwg rows.
    const QString first = makeFiles("first", 60);
    const QString second = makeFiles("second", 4, ".dxf");
    host.onYield = [&](int n) {
        if (n == 2)  // the third item of the first page
            list(second);
    };
    list(first);
    // The exact list also rules out rows that the older build had placed before it was stopped.
    EXPECT_EQ(listedNames(), QStringList({"f000.dxf", "f001.dxf", "f002.dxf", "f003.dxf"}));
    EXPECT_EQ(host.log.count("on SmartUIToolbar"), 1);
}

TEST_F(FolderPage, AFileThatVanishesDuringTheBuildIsSkipped)
{
    // The second yield falls at the third item, while f010.dwg is the eleventh. The builder has
    // thus read the name already but not yet reached the file.
    const QString folder = makeFiles("vanish", 30);
    host.onYield = [&](int n) {
        if (n == 2)
            QFile::remove(folder + "f010.dwg");
    };
    list(folder);
    EXPECT_EQ(model.rowCount(), 29);
    EXPECT_FALSE(listedNames().contains("f010.dwg"));
    // The 29 rows close up: the last one, at index 28, is f029.dwg, with no blank row for the lost
    // file.
    EXPECT_EQ(model.item(28).name, "f029.dwg");
    EXPECT_EQ(host.buttonCalls, 1);
}

TEST_F(FolderPage, AFailedControlCallShowsTheTypeIconAndCachesNothing)
{
    const QString folder = makeFiles("failing", 3);
    // A picture left in the work file by an earlier call must not be taken.
    test::writeBmp(state.AppFolder + "skth.tmp", test::filled(80, 80, Qt::yellow));
    maker.fail = true;
    list(folder);

    // The work file has to be gone before the control is called, or a failed call would look like
    // a success with the old yellow picture.
    EXPECT_FALSE(maker.outputExistedAtCall);
    ASSERT_EQ(model.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(model.item(r).largeIcon.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(cachedBitmaps(), 0);

    maker.fail = false;
    list(folder);
    // Three failed calls and three new ones. Had the type icons been cached, the count would have
    // stayed at 3.
    EXPECT_EQ(maker.calls, 6) << "nothing was cached, so the control is asked again";
}

TEST_F(FolderPage, WithoutTheScaledFrameNoThumbnailIsMade)
{
    QFile::remove(state.AppFolder + "skbk.tmp");
    list(makeFiles("noframe", 2));
    EXPECT_EQ(maker.calls, 0);
    ASSERT_EQ(model.rowCount(), 2);
    // The files are still listed, with the 32 × 32 type icon in place of a thumbnail.
    EXPECT_EQ(model.item(0).largeIcon.size(), QSize(32, 32));
}

TEST_F(FolderPage, ACacheFolderThatCannotBeMadeLeavesThePageEmpty)
{
    // "blocker" is a regular file, so no folder can be made below it, whatever rights the test
    // runs with.
    state.Settings.ThumbFolder = dir.write("blocker", "a file") + "/sub/";
    list(makeFiles("blocked", 3));
    EXPECT_EQ(host.warnings, QStringList{"请确定对磁盘有操作权限"});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_TRUE(host.enabled["SmartUIToolbar"]);
    EXPECT_TRUE(host.enabled["build commands"]);
    EXPECT_TRUE(host.enabled["CommandSearch"]);
}

TEST_F(FolderPage, ItemsCarryTheListConventionAndTheCatalogueColumns)
{
    const QString folder = makeFiles("catalogued", 2);
    ListAttributes record;
    for (size_t i = 0; i < record.size(); ++i)
        record[i] = QString("v%1").arg(i);
    // Only f001.dwg has a record, so f000.dwg shows the row without one.
    rows[folder + "f001.dwg"] = record;
    list(folder);

    ASSERT_EQ(model.rowCount(), 2);
    const PageItem &plain = model.item(0);
    EXPECT_EQ(plain.path, folder + "f000.dwg");
    EXPECT_EQ(model.data(model.index(0, 0), PageModel::KeyRole).toString(), "a" + folder + "f000.dwg");
    EXPECT_EQ(plain.columns[0], "1 B");
    EXPECT_EQ(plain.columns[1], "类型");
    EXPECT_TRUE(plain.columns[3].isEmpty());
    const PageItem &described = model.item(1);
    // Catalogue value i stands in column i + 3, after the three columns before it, so v0 is column
    // 3 and v10 is column 13.
    EXPECT_EQ(described.columns.mid(3), QStringList({"v0", "v1", "v2", "v3", "v4", "v5", "v6", "v7", "v8", "v9", "v10"}));
    EXPECT_EQ(icons.names.first(), ".dwg");
}

TEST_F(FolderPage, AFailureInsideTheBuildStillGivesTheCommandsBack)
{
    catalogueFails = true;
    // The exception must reach the caller, yet on its way out the build has to enable the commands
    // again and take back its nesting level.
    EXPECT_THROW(list(makeFiles("locked", 3)), std::runtime_error);
    EXPECT_TRUE(host.enabled["SmartUIToolbar"]);
    EXPECT_EQ(host.log.last(), "idle");
    EXPECT_EQ(builds.nesting.depth(), 0);
    EXPECT_TRUE(state.ListingRun);
}

TEST_F(FolderPage, TheFilterModeChoosesThePattern)
{
    const QString folder = dir.mkdir("mixed");
    // The mixed case checks matching and order together: B.DWG has to match a lower-case pattern
    // and sort between a.dwg and c.png, where plain byte order would put it first.
    for (const char *name : {"a.dwg", "B.DWG", "c.png", "d.txt", "noext"})
        dir.write(QString("mixed/") + name, "x");
    struct Case { int mode; QStringList names; };
    const Case cases[] = {
        {1, {"a.dwg", "B.DWG"}},
        {2, {"a.dwg", "B.DWG", "c.png", "d.txt", "noext"}},
        {0, {"a.dwg", "B.DWG", "c.png"}},
        {7, {"a.dwg", "B.DWG", "c.png"}},  // an unknown mode keeps the pattern
    };
    // Modes 0 and 7 follow this pattern. Mode 1 leaves out c.png although the pattern names it,
    // and mode 2 takes even the file without a suffix.
    state.Settings.FilterFile = "*.dwg;*.png";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        state.Settings.FilterMode = FileFilter(c.mode);
        list(folder);
        EXPECT_EQ(listedNames(), c.names);
    }
}

} // namespace
} // namespace sketra
