// SPDX-License-Identifier: MIT
// The search page builder: paging over the results, the empty search, the
// columns of the search list and the cache it shares with folder pages.

#include "main/browser/folderpagebuilder.h"
#include "main/browser/searchpagebuilder.h"
#include "main/app/datetext.h"
#include "main/browser/statustext.h"
#include "main/browser/thumbnailcache.h"

#include "pagebuilds.h"
#include "testenv.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace sketra {
namespace {

// Builds pages of search results from files in a temporary folder and checks what ends up in the
// page model, the application state and the host's record. Tests queue results with addResult and
// then call show, which runs one build and hands back the page number the builder settled on.
// State, model and cache folder outlive a build, so a second build, even a folder page's, meets
// what the first one left.
class SearchPage : public ::testing::Test, protected test::PageBuildWorld {
protected:
    void SetUp() override
    {
        // The 300 is the page size the paging test counts with.
        prepare(state, dir, 300);
        drawFrame(state);
    }

    void addResult(const QString &path, qint64 size)
    {
        // The folder keeps its trailing slash: "/x/cols/a.dwg" splits into "a.dwg" and "/x/cols/".
        const qsizetype slash = path.lastIndexOf('/');
        state.SearchResults.append({path.mid(slash + 1), path.left(slash + 1), path, size, 32});
        // The count is held apart from the list, so it has to follow every append.
        state.SearchResultCount = qint32(state.SearchResults.size());
    }

    qint16 show(qint16 page)
    {
        // The builder corrects its page argument in place, which is why the by-value parameter is
        // returned.
        SearchPageBuilder(state, model, host, services(), builds).build(page);
        return page;
    }

    test::TestDir dir;
    AppState state;
    PageModel model{ListKind::Search};
};

TEST_F(SearchPage, PagesOverTheResults)
{
    // 2001 results make six full pages and a seventh of 201; zero padding makes each name tell its
    // index.
    for (int i = 0; i < 2001; ++i)
        addResult(dir.write(QString("hits/h%1.txt").arg(i, 4, 10, QChar('0')), "x"), 1);
    maker.fail = true;  // thumbnails are not the point here

    // Page 99 is cut to the last page, which skips 6 × 300 = 1800 results and so begins at h1800.
    EXPECT_EQ(show(99), 7);
    EXPECT_EQ(model.rowCount(), 201);
    EXPECT_EQ(model.item(0).name, "h1800.txt");
    EXPECT_EQ(state.SearchPage.current, 7);
    EXPECT_EQ(state.SearchPage.count, 7);
    EXPECT_EQ(state.SearchFileCount, 2001);
    EXPECT_EQ(host.status[PanelList], QString(" 总共搜索到 2001 个文件, 分为 7 页显示, 当前为第 7 页"));
    EXPECT_EQ(host.buttons[int(ListKind::Search)].forward, false);
    EXPECT_TRUE(host.enabled["SmartUIToolbar"]);
    EXPECT_FALSE(host.enabled["paging search"]) << "the search tab's buttons go off during the build";
    // Looked up with count, since indexing would add the key.
    EXPECT_EQ(host.enabled.count("paging folder"), 0u);
}

TEST_F(SearchPage, NoResults)
{
    // An empty search gives page 0 of 0, yet the page box still shows 1.
    EXPECT_EQ(show(1), 0);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(host.status[PanelList], QString(" 总共搜索到 0 个文件"));
    EXPECT_EQ(state.SearchPage.current, 0);
    EXPECT_EQ(state.SearchPage.count, 0);
    const PageButtons &b = host.buttons[int(ListKind::Search)];
    EXPECT_EQ(b.backward, false);
    EXPECT_EQ(b.forward, false);
    EXPECT_EQ(b.pageBox, "1");
}

TEST_F(SearchPage, AResultInAFolderNeverListedIsCachedForTheFolderListToo)
{
    const QString path = dir.write("never/listed/总图.dwg", "AC1015");
    addResult(path, 6);
    show(1);
    EXPECT_EQ(maker.calls, 1);
    // No folder page was built before, so the search build itself made this cache folder.
    EXPECT_TRUE(QDir(state.Settings.ThumbFolder + ThumbnailCache::folderName(dir.path("never/listed/"))).exists());

    PageModel folderModel(ListKind::Folder);
    FileList files;
    files.setFolder(dir.path("never/listed/"));
    state.CurrentFolder = dir.path("never/listed/");
    qint16 page = 1;
    FolderPageBuilder(state, folderModel, files, host, services(), builds).build(state.CurrentFolder, page);
    ASSERT_EQ(folderModel.rowCount(), 1);
    EXPECT_EQ(maker.calls, 1) << "the folder list finds the search's thumbnail in the cache";
}

TEST_F(SearchPage, ColumnsCarrySizePathTypeAndCreationTime)
{
    const QString path = dir.write("cols/a.dwg", "AC1015");
    addResult(path, 52416);  // the size stored at search time, not the file's
    // This path is never written to disk, so it gets no row and one remains.
    addResult(dir.path("cols/gone.dwg"), 1);  // vanished since the search
    show(1);

    ASSERT_EQ(model.rowCount(), 1);
    const PageItem &item = model.item(0);
    EXPECT_EQ(item.name, "a.dwg");
    EXPECT_EQ(item.path, path);
    EXPECT_EQ(item.columns[0], "52416 B");
    EXPECT_EQ(item.columns[1], path);
    EXPECT_EQ(item.columns[2], "类型");
    EXPECT_TRUE(QRegularExpression("^\\d{4}年\\d{1,2}月\\d{1,2}日 \\d{2}:\\d{2}:\\d{2}$").match(item.columns[3]).hasMatch())
        << item.columns[3].toStdString();
    // Section 0 holds the name, so columns[3] stands under header 4.
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QString("创建时间"));
    EXPECT_EQ(model.columnCount(), 16);
}

TEST_F(SearchPage, ANewerSearchPageStopsAnOlderOne)
{
    for (int i = 0; i < 30; ++i)
        addResult(dir.write(QString("s/r%1.dwg").arg(i, 2, 10, QChar('0')), "x"), 1);
    // Starts the second build from inside the first, at its first yield. Once control returns, the
    // older build must add no rows and leave the toolbar alone.
    host.onYield = [&](int n) {
        if (n == 1)
            show(2);  // page 2 of 25-item pages
    };
    state.Settings.PageSize = 25;
    show(1);
    // Page 2 holds results 25 to 29 of the 30.
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(model.item(0).name, "r25.dwg");
    EXPECT_EQ(state.SearchPage.current, 2);
    EXPECT_EQ(host.log.count("on SmartUIToolbar"), 1);
}

TEST(CreationDate, IsWrittenWithChineseUnits)
{
    // Month and day go unpadded, while the hour 9 becomes 09.
    EXPECT_EQ(creationDateText(QDateTime(QDate(2006, 12, 7), QTime(9, 5, 3))), QString("2006年12月7日 09:05:03"));
}

} // namespace
} // namespace sketra
