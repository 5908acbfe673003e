// SPDX-License-Identifier: MIT
// The folder tree: folders only, selecting by path or the root, the folder
// event, and the check boxes of the search dialog's form.

#include "platform/controls/folderview.h"
#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTreeView>

#include <functional>

#include <gtest/gtest.h>

namespace {

using sketra::test::kGbkTest;
using controls::FolderItem;
using controls::FolderView;
using sketra::test::TestDir;

// The file-system model loads folders on a worker thread.
bool waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > 20000)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QStringList childNames(QAbstractItemModel *m, const QModelIndex &parent)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(parent); ++r)
        out << m->index(r, 0, parent).data().toString();
    out.sort();
    return out;
}

class FolderViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.mkdir("desk");
        dir.mkdir("a/b");
        dir.mkdir("a/c");
        dir.mkdir("a/.hidden");
        dir.write("a/file.dwg", "x");
        dir.write("a/b/inner.txt", "x");
    }
    QString folder(const QString &rel) const { return QDir::cleanPath(dir.path(rel)); }
    TestDir dir;
};

TEST_F(FolderViewTest, SelectingAPathSelectsItAndRaisesTheFolderEvent)
{
    FolderView view;
    QStringList picked;
    QObject::connect(&view, &FolderView::folderPicked, [&](const FolderItem &i) { picked << i.path(); });

    struct Case {
        QString given;
        QString selected;
    };
    const Case cases[] = {
        {folder("a/b"), folder("a/b")},
        {dir.path("a/c/"), folder("a/c")},          // a trailing "/" names the same folder
        {dir.path("a/b/../c/./"), folder("a/c")},   // already selected: no second event
        {folder("a/.hidden"), folder("a/.hidden")}, // not listed, still selectable by name
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        EXPECT_TRUE(view.selectPath(c.given, 0, true));
        EXPECT_EQ(view.selectedFolder().path(), c.selected);
    }
    EXPECT_EQ(picked, QStringList({folder("a/b"), folder("a/c"), folder("a/.hidden")}));
}

TEST_F(FolderViewTest, TheEmptyPathSelectsTheRoot)
{
    FolderView view;
    view.setRootFolder(dir.path("desk/"));
    EXPECT_EQ(view.rootFolder(), folder("desk"));
    ASSERT_TRUE(view.selectPath(folder("a"), 0, true));
    EXPECT_TRUE(view.selectPath("", 0, false));
    EXPECT_EQ(view.selectedFolder().path(), folder("desk"));

    // A root that does not exist falls back to the home folder.
    view.setRootFolder(dir.path("missing"));
    EXPECT_EQ(view.rootFolder(), QDir::cleanPath(QDir::homePath()));
}

TEST_F(FolderViewTest, AFolderThatDoesNotExistLeavesTheSelectionAlone)
{
    FolderView view;
    ASSERT_TRUE(view.selectPath(folder("a/b"), 0, true));
    for (const QString &bad : {dir.path("nope"), dir.path("a/file.dwg"), dir.path("a/file.dwg/sub")}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(view.selectPath(bad, 0, true));
        EXPECT_EQ(view.selectedFolder().path(), folder("a/b"));
    }
}

TEST_F(FolderViewTest, NothingSelectedGivesANullItem)
{
    FolderView view;
    EXPECT_TRUE(view.selectedFolder().isNull());
    EXPECT_EQ(view.selectedFolder().path(), "");
}

TEST_F(FolderViewTest, ListsFoldersOnlyWithoutHiddenOnes)
{
    FolderView view;
    ASSERT_TRUE(view.selectPath(folder("a"), 0, true));
    QAbstractItemModel *m = view.treeView()->model();
    const QModelIndex a = view.treeView()->currentIndex();
    view.treeView()->expand(a);
    ASSERT_TRUE(waitUntil([&] { return m->rowCount(a) >= 2; }));
    EXPECT_EQ(childNames(m, a), QStringList({"b", "c"}));

    view.setShowHidden(true);
    const QModelIndex again = view.treeView()->currentIndex();
    view.treeView()->expand(again);
    ASSERT_TRUE(waitUntil([&] { return m->rowCount(again) >= 3; }));
    EXPECT_EQ(childNames(m, again), QStringList({".hidden", "b", "c"}));
}

TEST_F(FolderViewTest, AFolderWhoseNameIsNotUtf8IsAFolderLikeAnyOther)
{
    // "p" holds only 测试 in GBK bytes: it keeps its expand arrow, and the
    // folder is listed, shown as the user reads it and selected by its bytes.
    const QString parent = folder("p");
    dir.mkdir("p");
    const QString gbk = parent + '/' + filenames::toText(kGbkTest);
    dir.mkdir("p/" + filenames::toText(kGbkTest + "/inner"));

    FolderView view(FolderView::Form::CheckBoxes);
    QStringList picked;
    QObject::connect(&view, &FolderView::folderPicked, [&](const FolderItem &i) { picked << i.path(); });
    ASSERT_TRUE(view.selectPath(parent, 0, true));
    QAbstractItemModel *m = view.treeView()->model();
    const QModelIndex p = view.treeView()->currentIndex();
    EXPECT_TRUE(m->hasChildren(p)) << "the parent keeps its expand arrow";
    view.treeView()->expand(p);
    ASSERT_EQ(m->rowCount(p), 1);
    const QModelIndex g = m->index(0, 0, p);
    EXPECT_EQ(g.data().toString(), QString::fromUtf16(u"测试"));
    EXPECT_TRUE(m->hasChildren(g));

    ASSERT_TRUE(view.selectPath(gbk + "/", 0, true));
    EXPECT_EQ(view.selectedFolder().path(), gbk);
    EXPECT_EQ(picked.last(), gbk);
    EXPECT_TRUE(m->setData(view.treeView()->currentIndex(), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(view.checkedFolders(), QStringList{gbk});
    // Its U+FFFD spelling names no folder.
    EXPECT_FALSE(view.selectPath(parent + QString::fromUtf16(u"/\uFFFD\uFFFD\uFFFD\uFFFD"), 0, true));
}

TEST_F(FolderViewTest, FoldersAreReadAgainWhenOpenedAgainOrRefreshedNeverUnderThePointer)
{
    FolderView view;
    ASSERT_TRUE(view.selectPath(folder("a/c"), 0, true));
    QAbstractItemModel *m = view.treeView()->model();
    const QModelIndex a = view.treeView()->currentIndex().parent();
    view.treeView()->expand(a);
    ASSERT_EQ(childNames(m, a), QStringList({"b", "c"}));
    int moved = 0;
    QObject::connect(m, &QAbstractItemModel::rowsInserted, [&] { ++moved; });
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, [&] { ++moved; });

    // Another program makes and removes folders: nothing moves meanwhile.
    dir.mkdir("a/a0");
    QDir(folder("a/b")).removeRecursively();
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 200)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(childNames(m, a), QStringList({"b", "c"}));

    // Opened again, the folder shows what it holds now; the selection stays.
    view.treeView()->collapse(a);
    view.treeView()->expand(a);
    EXPECT_EQ(childNames(m, a), QStringList({"a0", "c"}));
    EXPECT_EQ(view.selectedFolder().path(), folder("a/c"));

    // The refresh reads every folder read so far.
    dir.mkdir("a/c/new");
    dir.mkdir("a/b");
    view.refresh();
    const QModelIndex c = view.treeView()->currentIndex();
    EXPECT_EQ(view.selectedFolder().path(), folder("a/c"));
    EXPECT_EQ(childNames(m, c.parent()), QStringList({"a0", "b", "c"}));
    EXPECT_TRUE(m->hasChildren(c));
}

TEST_F(FolderViewTest, TheCheckBoxFormReportsEveryChange)
{
    FolderView view(FolderView::Form::CheckBoxes);
    QList<FolderItem> changes;
    QObject::connect(&view, &FolderView::checkChanged, [&](const FolderItem &i) { changes << i; });

    // A click on the box, as the view hands it to the model.
    ASSERT_TRUE(view.selectPath(folder("a/b"), 0, true));
    QAbstractItemModel *m = view.treeView()->model();
    const QModelIndex b = view.treeView()->currentIndex();
    EXPECT_TRUE(m->flags(b) & Qt::ItemIsUserCheckable);
    EXPECT_EQ(m->data(b, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_TRUE(m->setData(b, Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(m->data(b, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_TRUE(view.selectedFolder().checked());

    view.setChecked(dir.path("a/c/"), true);
    view.setChecked(folder("a/c"), true); // no change, no event
    EXPECT_EQ(view.checkedFolders(), QStringList({folder("a/b"), folder("a/c")}));
    EXPECT_TRUE(view.item(folder("a/c")).checked());
    EXPECT_FALSE(view.item(folder("a")).checked());

    EXPECT_TRUE(m->setData(b, Qt::Unchecked, Qt::CheckStateRole));
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes[0].path(), folder("a/b"));
    EXPECT_TRUE(changes[0].checked());
    EXPECT_EQ(changes[1].path(), folder("a/c"));
    EXPECT_FALSE(changes[2].checked());
    EXPECT_EQ(view.checkedFolders(), QStringList({folder("a/c")}));
}

TEST_F(FolderViewTest, ThePlainFormHasNoCheckBoxes)
{
    FolderView view;
    ASSERT_TRUE(view.selectPath(folder("a/b"), 0, true));
    QAbstractItemModel *m = view.treeView()->model();
    const QModelIndex b = view.treeView()->currentIndex();
    EXPECT_FALSE(m->flags(b) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(m->data(b, Qt::CheckStateRole).isValid());
    EXPECT_FALSE(m->setData(b, Qt::Checked, Qt::CheckStateRole));
    view.setChecked(folder("a/b"), true);
    EXPECT_TRUE(view.checkedFolders().isEmpty());
}

// The toolkit's theme icons read their pictures without naming the format,
// which loads every image-format plugin there is (a dozen libraries and
// theirs) while the program starts; the tree's own pictures do not.
TEST_F(FolderViewTest, DrawingTheTreeLoadsNoImageFormatPlugin)
{
    // As the program sets them (the test's data folders are its own).
    QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
    if (QIcon::fromTheme(QStringLiteral("folder")).isNull())
        GTEST_SKIP() << "the Adwaita icon theme is not installed";
    auto pluginsLoaded = [] {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
    };
    ASSERT_FALSE(pluginsLoaded()) << "loaded before the test";
    FolderView view;
    view.resize(300, 400);
    ASSERT_TRUE(view.selectPath(folder("a"), 0, true));
    const QModelIndex a = view.treeView()->currentIndex();
    const QIcon icon = a.data(Qt::DecorationRole).value<QIcon>();
    ASSERT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.pixmap(16).isNull());
    QImage shown(view.size(), QImage::Format_ARGB32);
    view.render(&shown);
    EXPECT_FALSE(pluginsLoaded());
}

} // namespace
