// SPDX-License-Identifier: MIT
// Page arithmetic, the paging-button rule and the status texts, checked
// against a plain reference for every small count.

#include "main/browser/paging.h"
#include "main/browser/statustext.h"

#include <QList>

#include <gtest/gtest.h>

namespace sketra {
namespace {

// Checks the arithmetic that splits a list into pages, the state of the paging buttons, the points
// at which progress is reported, and the status texts. Tables hold the edge cases, and a walk over
// small counts checks that pages join without gaps. The functions are called with plain values and
// need no fixture or set-up.
TEST(Paging, ClampsThePageAndCountsItsItems)
{
    struct Case { int count, size, wanted; PageSpan expected; };
    // clang-format off
    const Case cases[] = {
        // count size wanted   page pages first items
        {250,  100, 7,         {3, 3, 200, 50}},
        {250,  100, 0,         {1, 3, 0,   100}},
        {250,  100, 2,         {2, 3, 100, 100}},
        {200,  100, 5,         {2, 2, 100, 100}},
        {100,  100, 1,         {1, 1, 0,   100}},
        {2001, 300, 99,        {7, 7, 1800, 201}},
        {1,    25,  -3,        {1, 1, 0,   1}},
        {0,    100, 3,         {0, 0, 0,   0}},
        {5,    0,   9,         {5, 5, 4,   1}},   // a page size of 0 cannot divide by zero
        {2000000000, 25, 32767, {32767, 32767, 819150, 25}},  // pages saturate at 16 bits
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " files, page size " << c.size << ", page " << c.wanted);
        // For 2001 files at 300 a page, six full pages cover 1800, so page 7 starts at 1800 and
        // holds 201. A size of 0 counts as 1, which gives 5 pages for 5 files. At the 16-bit limit
        // the last page starts at 32766 * 25 = 819150.
        const PageSpan s = pageSpan(c.count, c.size, c.wanted);
        EXPECT_EQ(s.page, c.expected.page);
        EXPECT_EQ(s.pageCount, c.expected.pageCount);
        EXPECT_EQ(s.first, c.expected.first);
        EXPECT_EQ(s.items, c.expected.items);
    }
}

TEST(Paging, EveryItemLandsOnExactlyOnePage)
{
    for (int count = 1; count <= 130; ++count) {
        // The counts include exact multiples, such as 130 = 5 * 26, and single leftovers, such as
        // 101 at 100 a page.
        for (int size : {25, 26, 100}) {
            int seen = 0;
            const int pages = pageSpan(count, size, 1).pageCount;
            for (int p = 1; p <= pages; ++p) {
                const PageSpan s = pageSpan(count, size, p);
                // Each page must start where the one before it ended. Together with the final sum
                // this rules out gaps, overlaps and empty pages.
                ASSERT_EQ(s.first, seen) << count << "/" << size;
                ASSERT_GT(s.items, 0);
                seen += s.items;
            }
            ASSERT_EQ(seen, count);
        }
    }
}

TEST(Paging, ButtonsFollowTheRule)
{
    // An empty optional means that the button keeps its present state, which is different from
    // false, which disables it.
    struct Case { bool empty; qint16 c, n; std::optional<bool> back, fwd; const char *box; };
    // clang-format off
    const Case cases[] = {
        {true,  0, 0, false,        false,        "1"},
        {false, 1, 3, false,        true,         "1"},
        {false, 2, 3, true,         true,         "2"},
        {false, 1, 1, false,        false,        "1"},
        {false, 3, 3, true,         false,        "3"},
        {false, 4, 3, std::nullopt, std::nullopt, "4"},  // beyond the last: left as they are
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.c << " of " << c.n << (c.empty ? " empty" : ""));
        const PageButtons b = pageButtons(c.empty, c.c, c.n);
        EXPECT_EQ(b.backward, c.back);
        EXPECT_EQ(b.forward, c.fwd);
        EXPECT_EQ(b.pageBox, c.box);
    }
}

TEST(Paging, ProgressPointsAreTheThirdItemAndEveryTwentiethAfter)
{
    QList<int> points;
    for (int k = 1; k <= 100; ++k)
        if (isProgressPoint(k))
            points << k;
    EXPECT_EQ(points, QList<int>({3, 23, 43, 63, 83}));
    EXPECT_EQ(progressPercent(3, 100), 3);
    // 23 of 300 is 7.67 percent, so the result is rounded, not cut off. A total of 0 gives 0
    // instead of a division by zero.
    EXPECT_EQ(progressPercent(23, 300), 8);
    EXPECT_EQ(progressPercent(3, 0), 0);
}

TEST(StatusText, ListsDrawingsAndPaths)
{
    // The texts begin with a space, and for 0 files the page part is dropped.
    EXPECT_EQ(folderListText(250, 3, 3), QString(" 总共 250 个文件, 分为 3 页显示, 当前为第 3 页"));
    EXPECT_EQ(folderListText(0, 0, 0), QString(" 总共 0 个文件"));
    EXPECT_EQ(searchListText(2001, 7, 1), QString(" 总共搜索到 2001 个文件, 分为 7 页显示, 当前为第 1 页"));
    EXPECT_EQ(searchListText(0, 0, 0), QString(" 总共搜索到 0 个文件"));
    EXPECT_EQ(fileText("1.5 KB", "2006-12-27 9:30:15"), QString(" 1.5 KB, 2006-12-27 9:30:15"));
    EXPECT_EQ(dwgText(true, "2000"), QString(" Dwg文件版本: 2000"));
    // With the flag false the version is ignored, even when one is passed.
    EXPECT_EQ(dwgText(false, "2000"), QString(" 非Dwg格式文件"));
    EXPECT_EQ(pathText("/a/b.dwg"), QString(" /a/b.dwg"));
}

} // namespace
} // namespace sketra
