// SPDX-License-Identifier: MIT
// A narrow tree keeps the name of its current item in sight across: a folder
// deep down is shown by its name, in a tree of its own and in the folder
// tree that the main window and the search dialog use, until the user
// scrolls the tree himself.

#include "platform/controls/treesight.h"

#include "platform/controls/folderview.h"
#include "testenv.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using controls::keepCurrentInSightAcross;

const QStringList Chain = {QStringLiteral("工程图纸"), QStringLiteral("建筑设计研究院"),
                           QStringLiteral("二〇二六年度项目"), QStringLiteral("结构专业施工图纸"),
                           QStringLiteral("第三标段基础详图"), QStringLiteral("基础平面布置图纸及说明")};

// The current item's name lies whole inside the tree's width.
bool nameInSight(const QTreeView &tree)
{
    const QModelIndex current = tree.currentIndex();
    const QRect item = tree.visualRect(current);
    if (!current.isValid() || !item.isValid())
        return false;
    const int nameEnd = item.left() + tree.sizeHintForIndex(current).width();
    return item.left() >= 0 && nameEnd <= tree.viewport()->width();
}

bool settle(const std::function<bool()> &done)
{
    return QTest::qWaitFor(done, 20000);
}

TEST(TreeSight, TheCurrentNameComesIntoSightUntilTheUserScrolls)
{
    QStandardItemModel model;
    QStandardItem *parent = model.invisibleRootItem();
    for (const QString &name : Chain) {
        auto *item = new QStandardItem(name);
        parent->appendRow(item);
        parent = item;
    }
    QTreeView tree;
    tree.setModel(&model);
    tree.setHeaderHidden(true);
    tree.header()->setStretchLastSection(false);
    tree.header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree.resize(220, 300);
    keepCurrentInSightAcross(tree);
    tree.show();
    tree.expandAll();
    QApplication::processEvents();
    const QModelIndex deepest = model.indexFromItem(parent);
    ASSERT_GT(tree.visualRect(deepest).left() + tree.sizeHintForIndex(deepest).width(), tree.viewport()->width());

    tree.setCurrentIndex(deepest);
    EXPECT_TRUE(settle([&] { return nameInSight(tree); }));
    EXPECT_GT(tree.horizontalScrollBar()->value(), 0);

    // The user scrolls back to the left edge: the tree stays there.
    QTest::mouseClick(tree.horizontalScrollBar(), Qt::LeftButton, {}, QPoint(2, 2));
    tree.horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(tree.horizontalScrollBar()->value(), 0);

    // A name wider than the tree is shown from its start.
    tree.resize(90, 300);
    tree.setCurrentIndex(deepest.parent());
    tree.setCurrentIndex(deepest);
    EXPECT_TRUE(settle([&] {
        const QRect item = tree.visualRect(deepest);
        return item.left() >= 0 && item.left() <= tree.indentation();
    }));
    tree.resize(220, 300);

    // A folder the user picks is kept in sight again.
    tree.setCurrentIndex(model.indexFromItem(parent->parent()));
    EXPECT_TRUE(settle([&] { return nameInSight(tree); }));
}

// The folder tree brings a folder it was told to select into sight down
// and from its left edge; kept in sight across, the folder's name shows.
TEST(TreeSight, AFolderSelectedDeepInTheFolderTreeShowsItsName)
{
    sketra::test::TestDir dir;
    const QString deep = dir.mkdir(Chain.join(u'/'));
    controls::FolderView view;
    view.setRootFolder(dir.path());
    keepCurrentInSightAcross(*view.treeView());
    view.resize(240, 300);
    view.show();
    ASSERT_TRUE(view.selectPath(deep));
    EXPECT_TRUE(settle([&] { return nameInSight(*view.treeView()); }));
}

} // namespace
