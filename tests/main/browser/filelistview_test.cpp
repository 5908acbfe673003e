// SPDX-License-Identifier: MIT
// One page model shown three ways: the views share the model and the
// selection, the report shows every column, the thumbnail view draws the
// large icons; the type icons come in their two sizes.

#include "main/browser/filelistview.h"
#include "main/browser/shellservices.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QTreeView>

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace sketra {
namespace {

PageItem itemFor(const QString &path)
{
    QImage large(100, 100, QImage::Format_RGB32);
    large.fill(Qt::green);
    return {path.mid(path.lastIndexOf('/') + 1), path, large, {}, {"1 KB", "DWG 文件", "2006-12-27 9:30:15"}};
}

TEST(FileListView, ShowsOneModelThreeWaysWithOneSelection)
{
    PageModel model(ListKind::Folder);
    FileListView list(model);
    model.append(itemFor("/d/a.dwg"));
    model.append(itemFor("/d/b.dwg"));

    list.setMode(FileListView::Mode::Thumbnails);
    QAbstractItemView *icons = list.view();
    list.selection()->select(model.index(1, 0), QItemSelectionModel::Select);

    struct Case { FileListView::Mode mode; const char *what; };
    for (const Case &c : {Case{FileListView::Mode::List, "list"}, Case{FileListView::Mode::Report, "report"},
                          Case{FileListView::Mode::Thumbnails, "thumbnails"}}) {
        SCOPED_TRACE(c.what);
        list.setMode(c.mode);
        EXPECT_EQ(list.currentWidget(), list.view());
        EXPECT_EQ(list.view()->model(), &model);
        EXPECT_TRUE(list.view()->selectionModel()->isSelected(model.index(1, 0))) << "the selection survives";
    }
    list.setMode(FileListView::Mode::Report);
    auto *report = qobject_cast<QTreeView *>(list.view());
    ASSERT_NE(report, nullptr);
    EXPECT_NE(report, icons);
    EXPECT_EQ(report->model()->columnCount(), 15);
    EXPECT_EQ(report->model()->headerData(14, Qt::Horizontal).toString(), QString("描述"));
    EXPECT_EQ(report->columnWidth(3), ColumnWidth);

    list.clearCurrent();
    EXPECT_EQ(list.currentRow(), -1);
    EXPECT_FALSE(list.selection()->hasSelection());
}

TEST(FileListView, RemovesAnItemByItsKey)
{
    PageModel model(ListKind::Search);
    model.append(itemFor("/d/a.dwg"));
    model.append(itemFor("/d/b.dwg"));
    EXPECT_TRUE(model.removeByKey("a/d/a.dwg"));
    EXPECT_FALSE(model.removeByKey("a/d/a.dwg"));
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.path(0), "/d/b.dwg");
    EXPECT_EQ(model.item(0).columns.size(), 15) << "columns are padded to the search list's";
}

TEST(FileListView, RemovesAndRenamesItemsByTheirKeys)
{
    PageModel model(ListKind::Folder);
    for (const char *p : {"/d/a.dwg", "/d/b.dwg", "/d/c.dwg", "/d/d.dwg", "/d/e.dwg"})
        model.append(itemFor(p));
    EXPECT_EQ(model.removeByKeys({"a/d/a.dwg", "a/d/c.dwg", "a/d/d.dwg", "a/d/gone.dwg"}), 3);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.path(0), "/d/b.dwg");
    EXPECT_EQ(model.path(1), "/d/e.dwg");
    EXPECT_TRUE(model.renameByKey("a/d/e.dwg", "f.dwg", "/d/f.dwg"));
    EXPECT_EQ(model.item(1).name, "f.dwg");
    EXPECT_EQ(model.data(model.index(1, 0), PageModel::KeyRole).toString(), "a/d/f.dwg");
    EXPECT_FALSE(model.renameByKey("a/d/e.dwg", "g.dwg", "/d/g.dwg"));
}

// The keyboard moves the current item and selects it: that is a click. The
// view making an item current without selecting it (as it does for the
// first item when it gets the focus with none current) is not.
TEST(FileListView, OnlyAKeyboardMoveThatSelectsCountsAsAClick)
{
    PageModel model(ListKind::Folder);
    FileListView list(model);
    for (const char *p : {"/d/a.dwg", "/d/b.dwg", "/d/c.dwg"})
        model.append(itemFor(p));
    list.show();
    list.activateWindow();
    list.view()->setFocus();
    QApplication::processEvents();
    if (!list.view()->hasFocus())
        GTEST_SKIP() << "the view cannot take the focus here";
    QStringList clicked;
    QObject::connect(&list, &FileListView::itemClicked, [&](const QString &path, int) { clicked << path; });
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent down(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(list.view(), &down);
    };
    // Set by the program: no click.
    list.selection()->setCurrentIndex(model.index(0, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_TRUE(clicked.isEmpty());
    // Ctrl moves the current item without selecting it: no click either.
    press(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(list.selection()->currentIndex().row(), 1);
    EXPECT_TRUE(clicked.isEmpty());
    press(Qt::Key_Right, Qt::NoModifier);
    EXPECT_EQ(clicked, QStringList{"/d/c.dwg"});
}

TEST(TypeIcons, ComeSmallAndLargeForAnyExtension)
{
    ThemeTypeIcons icons;
    for (const char *name : {".dwg", ".png", ".", ".no-such-type"}) {
        SCOPED_TRACE(name);
        const QImage small = icons.icon(name, true);
        const QImage large = icons.icon(name, false);
        ASSERT_FALSE(small.isNull());
        ASSERT_FALSE(large.isNull());
        EXPECT_LE(small.width(), ThemeTypeIcons::SmallSide);
        EXPECT_LE(large.width(), ThemeTypeIcons::LargeSide);
        EXPECT_GT(large.width(), small.width());
    }
}

} // namespace
} // namespace sketra
