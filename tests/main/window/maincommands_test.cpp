// SPDX-License-Identifier: MIT
// The main window's commands, driven headless on a real window with its
// lists: the three check marks, the filters, the clipboard and attribute
// keys, the properties and options dialogs, the own drawing program, the
// viewer and the batch conversion, and the keys without an action.

#include "main/dialogs/formchange.h"
#include "main/dialogs/formproperty.h"
#include "main/dialogs/formsetting.h"
#include "main/window/formbrowser.h"
#include "main/window/toolsync.h"
#include "platform/controls/folderview.h"

#include "pagebuilds.h"
#include "recordingviewer.h"
#include "windowfixture.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace sketra {
namespace {

using MainCommandsTest = test::WindowTest;

// Records the commands that ran.
struct Ran {
    explicit Ran(MainCommands &c)
    {
        QObject::connect(&c, &MainCommands::commandRan, &c, [this](const QString &key) { keys << key; });
    }
    QStringList keys;
};

// ---- Check marks -------------------------------------------------------------------------

TEST_F(MainCommandsTest, EachOptionFromEachPlaceMovesTheThreeMarksTogetherAndRunsOnce)
{
    makeFiles(3);
    start();
    int builds = 0;
    form->setFolderPageBuilder([&](const QString &folder, qint16 &page) {
        ++builds;
        parts->lists.showFolderPage(folder, page);
    });
    Ran ran(parts->commands);

    struct Case {
        MarkGroup group;
        int row;
        int place;  // 0 menu bar, 1 tool bar, 2 right-click menu
        const char *command;
        FileFilter filterMode;  // filters: the mode it leaves
    };
    const Case cases[] = {
        {MarkGroup::View, 1, 0, "mnuViewList", {}},
        {MarkGroup::View, 2, 1, "mnuViewReport", {}},
        {MarkGroup::View, 0, 2, "mnuViewThumb", {}},
        {MarkGroup::View, 2, 2, "mnuViewReport", {}},
        {MarkGroup::View, 0, 1, "mnuViewThumb", {}},
        {MarkGroup::View, 1, 2, "mnuViewList", {}},
        {MarkGroup::View, 0, 0, "mnuViewThumb", {}},
        {MarkGroup::View, 2, 0, "mnuViewReport", {}},
        {MarkGroup::View, 1, 1, "mnuViewList", {}},
        {MarkGroup::Filter, 1, 2, "mnuDwgFile", FileFilter::Drawings},
        {MarkGroup::Filter, 0, 1, "mnuFilterFile", FileFilter::Previewable},
        {MarkGroup::Filter, 2, 0, "mnuAllFile", FileFilter::AllFiles},
        {MarkGroup::Filter, 0, 2, "mnuFilterFile", FileFilter::Previewable},
        {MarkGroup::Filter, 1, 0, "mnuDwgFile", FileFilter::Drawings},
        {MarkGroup::Filter, 2, 1, "mnuAllFile", FileFilter::AllFiles},
        {MarkGroup::Filter, 1, 1, "mnuDwgFile", FileFilter::Drawings},
        {MarkGroup::Filter, 2, 2, "mnuAllFile", FileFilter::AllFiles},
        {MarkGroup::Filter, 0, 0, "mnuFilterFile", FileFilter::Previewable},
    };
    const FileListView::Mode modes[] = {FileListView::Mode::Thumbnails, FileListView::Mode::List,
                                        FileListView::Mode::Report};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " from place " + std::to_string(c.place));
        ran.keys.clear();
        builds = 0;
        const std::span<const MarkRow> rows = markRows(c.group);
        const MarkRow &chosen = rows[size_t(c.row)];
        controls::SmartUI *places[] = {&form->menus(), &form->toolbar(), &form->popup()};
        const char *keys[] = {chosen.menu, chosen.tool, chosen.popup};
        places[c.place]->tool(keys[c.place])->action()->trigger();

        ASSERT_EQ(ran.keys.size(), 1);
        EXPECT_EQ(ran.keys[0], c.command);
        for (size_t r = 0; r < rows.size(); ++r) {
            const bool on = int(r) == c.row;
            EXPECT_EQ(form->menus().tool(rows[r].menu)->isChecked(), on) << rows[r].menu;
            EXPECT_EQ(form->toolbar().tool(rows[r].tool)->isChecked(), on) << rows[r].tool;
            EXPECT_EQ(form->popup().tool(rows[r].popup)->isChecked(), on) << rows[r].popup;
        }
        EXPECT_FALSE(state.ToolSync);
        if (c.group == MarkGroup::View) {
            EXPECT_EQ(list(0).mode(), modes[c.row]);
            EXPECT_EQ(list(1).mode(), modes[c.row]);
            EXPECT_EQ(builds, 0);
        } else {
            EXPECT_EQ(state.Settings.FilterMode, c.filterMode);
            EXPECT_EQ(builds, 1);  // listed again, and no second dispatch
        }
    }
}

TEST_F(MainCommandsTest, AFilterBeforeTheWindowHasLoadedChangesNothingAndNoMarkDrifts)
{
    makeFiles(2);
    start();
    int builds = 0;
    form->setFolderPageBuilder([&](const QString &, qint16 &) { ++builds; });
    state.StartingUp = true;
    form->popup().tool("drpDwgFile")->action()->trigger();
    EXPECT_EQ(state.Settings.FilterMode, FileFilter::AllFiles);
    EXPECT_EQ(builds, 0);
    // The clicked place took its own mark; all three show the mode in force.
    EXPECT_TRUE(form->menus().tool("mnuAllFile")->isChecked());
    EXPECT_TRUE(form->toolbar().tool("tbrAllFile")->isChecked());
    EXPECT_TRUE(form->popup().tool("drpAllFile")->isChecked());
    EXPECT_FALSE(form->popup().tool("drpDwgFile")->isChecked());
}

// The filter reads the types the options dialog stored last, repaired as
// the start repairs them: with no types stored (every type deleted in the
// options) it lists the default types, not nothing.
TEST_F(MainCommandsTest, ThePreviewableFilterReadsItsTypesAfreshAndRepaired)
{
    makeFiles(1);
    dir.write("drawings/plan.bmp", "BM");
    dir.write("drawings/notes.txt", "not listed");
    test::settle(drawings);
    start();
    struct Case {
        const char *stored;  // nullptr: no key at all
        QString types;
        QStringList listed;
    };
    const Case cases[] = {
        {"*.dwg;*.bmp", "*.dwg;*.bmp", {"f01.dwg", "plan.bmp"}},
        {"*.bmp", "*.bmp", {"plan.bmp"}},
        {"", defaultFilterFile(), {"f01.dwg", "plan.bmp"}},
        {nullptr, defaultFilterFile(), {"f01.dwg", "plan.bmp"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        if (c.stored)
            store.save(SettingsApp, SettingsSection, "FilterFile", c.stored);
        else
            store.remove(SettingsApp, SettingsSection, "FilterFile");
        form->toolbar().tool("tbrAllFile")->action()->trigger();
        form->toolbar().tool("tbrFilterFile")->action()->trigger();
        EXPECT_EQ(state.Settings.FilterFile, c.types);
        EXPECT_EQ(state.Settings.FilterMode, FileFilter::Previewable);
        QStringList names;
        for (int r = 0; r < list(0).model().rowCount(); ++r)
            names << list(0).model().item(r).name;
        names.sort();
        EXPECT_EQ(names, c.listed);
    }
}

TEST_F(MainCommandsTest, TheFirstPageAfterTheStartReadsTheFolderOnce)
{
    makeFiles(3);
    dir.write("drawings/notes.txt", "not listed");
    test::settle(drawings);
    preset("OpenMode", "2");
    preset("OpenFolder", drawings);
    preset("FilterMode", "1");  // drawings only: not the list's own first pattern
    test::CountingReader counter;
    beforeLoad = [&](MainParts &p) { p.lists.fileMain().setReader(counter.reader()); };
    startWindow();
    EXPECT_EQ(list(0).model().rowCount(), 3);
    EXPECT_EQ(counter.reads, 1);
}

TEST_F(MainCommandsTest, APageTurnReadsNoFolderAndTheRefreshReadsItAgain)
{
    makeFiles(60);
    test::settle(drawings);
    start("25");
    test::CountingReader counter;
    parts->lists.fileMain().setReader(counter.reader());

    form->listTab(0).paging[2]->click();  // next page
    form->listTab(0).paging[3]->click();  // last page
    EXPECT_EQ(state.FolderPage.current, 3);
    EXPECT_EQ(list(0).model().rowCount(), 10);
    EXPECT_EQ(counter.reads, 0);

    // The refresh (F5) reads the folder again, changed or not.
    click(form->menus(), "mnuRefresh");
    EXPECT_EQ(counter.reads, 1);
    EXPECT_EQ(list(0).model().rowCount(), 10);

    // A file put there by another program changes the folder's time: the
    // next page turn reads it.
    dir.write("drawings/f61.dwg", "new");
    test::settle(drawings);
    form->listTab(0).paging[0]->click();  // first page
    EXPECT_EQ(counter.reads, 2);
    EXPECT_EQ(state.FolderFileCount, 61);
    form->listTab(0).paging[2]->click();
    EXPECT_EQ(counter.reads, 2);
}

TEST_F(MainCommandsTest, TheRefreshKeepsTheTreeOnItsSelectedFolderInSight)
{
    // A busy folder: the selected folder far down its list.
    for (int i = 0; i < 150; ++i)
        dir.mkdir(QStringLiteral("busy/d%1").arg(i, 3, 10, QChar(u'0')));
    const QString selected = QDir::cleanPath(dir.path("busy/d140"));
    preset("OpenMode", "2");
    preset("OpenFolder", selected);
    startWindow();
    QTreeView &tree = *form->folderView().treeView();
    const auto inSight = [&] {
        const QModelIndex current = tree.currentIndex();
        return current.isValid() && tree.viewport()->rect().intersects(tree.visualRect(current));
    };
    ASSERT_EQ(form->folderView().selectedFolder().path(), selected);
    // The tree brings its selection into sight once the window is laid out.
    for (QDeadlineTimer laidOut(20000); !inSight() && !laidOut.hasExpired();)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(inSight());

    // Other programs make folders above it; the tree does not move by itself.
    const int rowBefore = tree.currentIndex().row();
    for (int i = 0; i < 120; ++i)
        dir.mkdir(QStringLiteral("busy/c%1").arg(i, 3, 10, QChar(u'0')));
    QApplication::processEvents();
    EXPECT_EQ(tree.currentIndex().row(), rowBefore) << "no row moves under the pointer";

    // F5 shows them, on the same selected folder, still in sight.
    click(form->menus(), "mnuRefresh");
    EXPECT_EQ(form->folderView().selectedFolder().path(), selected);
    EXPECT_EQ(tree.model()->rowCount(tree.currentIndex().parent()), 270);
    EXPECT_EQ(tree.currentIndex().row(), rowBefore + 120);
    EXPECT_TRUE(inSight());
    EXPECT_EQ(state.CurrentFolder, selected + u'/');
}

// A key pressed while the page of the folder picked by the key before is
// built (the build lets events in): the tree ends with its selection, as
// well as its current item, on the folder whose page is shown.
TEST_F(MainCommandsTest, AKeyPressedWhileAPageIsBuiltLeavesTheTreeOnTheFolderShown)
{
    const QString walk = QDir::cleanPath(dir.mkdir("walk"));
    dir.mkdir("walk/a");
    const QString second = QDir::cleanPath(dir.mkdir("walk/b"));
    for (int i = 0; i < 40; ++i)
        dir.write(QStringLiteral("walk/a/f%1.dwg").arg(i, 2, 10, QChar(u'0')), "not a drawing");
    preset("OpenMode", "2");
    preset("OpenFolder", walk);
    preset("FilterMode", "2");
    startWindow();
    QTreeView &tree = *form->folderView().treeView();
    tree.expand(tree.currentIndex());
    QApplication::processEvents();
    tree.setFocus();

    // The second key waits in the queue; the first key's page lets it in.
    const auto down = [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier); };
    QCoreApplication::postEvent(&tree, down());
    std::unique_ptr<QKeyEvent> first(down());
    QApplication::sendEvent(&tree, first.get());
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();

    EXPECT_EQ(form->folderView().selectedFolder().path(), second);
    EXPECT_EQ(state.CurrentFolder, second + u'/');
    const QModelIndexList selected = tree.selectionModel()->selectedIndexes();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first(), tree.currentIndex()) << "the selection stayed on "
                                                     << selected.first().data().toString().toStdString();
}

// ---- The right-click menu's own commands and the properties ---------------------------------------

TEST_F(MainCommandsTest, TheClipboardKeysKeepTheSelectedPathsAndTheirMode)
{
    const QStringList files = makeFiles(4);
    start();
    struct Case {
        const char *key;
        ClipboardMode mode;
    };
    for (const Case &c : {Case{"drpCut", ClipboardMode::Cut}, Case{"drpCopy", ClipboardMode::Copy},
                          Case{"drpXcopy", ClipboardMode::CopyWithRecords}}) {
        SCOPED_TRACE(c.key);
        select(0, {1, 3});
        parts->commands.toolClick(c.key);
        EXPECT_EQ(state.FileClipboard, (QStringList{files[1], files[3]}));
        EXPECT_EQ(state.FileClipboardMode, c.mode);
    }
}

TEST_F(MainCommandsTest, PropertiesOpenForTheCurrentItemOfTheShownList)
{
    const QStringList files = makeFiles(3);
    start();
    select(0, {2});
    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<FormProperty *>(QApplication::activeModalWidget())) {
            shown = dialog->target();
            dialog->close();
        }
    });
    parts->commands.toolClick("drpProperty");
    EXPECT_EQ(shown, files[2]);
}

TEST_F(MainCommandsTest, AFileRenamedInItsPropertiesShowsUnderItsNewNameInEitherList)
{
    const QStringList files = makeFiles(3);
    start();
    for (const QString &path : files) {
        const QFileInfo info(path);
        state.SearchResults.append({info.fileName(), drawings, path, info.size(), 32});
    }
    state.SearchResultCount = qint32(state.SearchResults.size());
    // Renames the current item through its properties dialog.
    const auto rename = [&](const QString &name) {
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<FormProperty *>(QApplication::activeModalWidget())) {
                dialog->nameBox()->setText(name);
                emit dialog->nameBox()->textEdited(name);
                dialog->CommandOK_Click();
            }
        });
        parts->commands.toolClick("drpProperty");
    };

    select(0, {1});
    rename("folder.dwg");
    const QString onFolderTab = drawings + "folder.dwg";
    EXPECT_TRUE(QFile::exists(onFolderTab));
    // The item is renamed where it stands, as the rename command does, and
    // its hit follows.
    QStringList listed;
    for (int row = 0; row < list(0).model().rowCount(); ++row)
        listed << list(0).model().path(row);
    EXPECT_EQ(listed, QStringList({files[0], onFolderTab, files[2]}));
    EXPECT_EQ(list(0).model().item(1).name, "folder.dwg");
    EXPECT_EQ(state.SearchResults[1].FullPath, onFolderTab);
    EXPECT_EQ(state.SearchResults[1].Name, "folder.dwg");

    form->tabs().setCurrentIndex(1);
    parts->lists.showSearchPage(state.SearchPage.current);
    ASSERT_EQ(list(1).model().rowCount(), 3);
    ASSERT_EQ(list(1).model().path(1), onFolderTab);
    select(1, {2});
    rename("search.dwg");
    const QString onSearchTab = drawings + "search.dwg";
    EXPECT_EQ(state.SearchResults[2].FullPath, onSearchTab);
    EXPECT_EQ(state.SearchResults[2].Name, "search.dwg");
    EXPECT_EQ(list(1).model().path(2), onSearchTab);
    EXPECT_EQ(list(1).model().item(2).name, "search.dwg");
    EXPECT_EQ(list(0).model().path(2), onSearchTab);
}

TEST_F(MainCommandsTest, TheSettingsCommandOpensTheOptionsDialogWhoseOkListsTheFolderAgain)
{
    const QStringList files = makeFiles(3);
    start();
    ASSERT_EQ(list(0).model().rowCount(), 3);
    // Changes the page size in the dialog once it is up, then confirms or
    // leaves it.
    QString title;
    const auto answer = [&](bool confirm, int pageSize) {
        QTimer::singleShot(0, [&title, confirm, pageSize] {
            auto *dialog = qobject_cast<FormSetting *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            dialog->pageSizeSlider()->setValue(pageSize);
            (confirm ? dialog->okButton() : dialog->quitButton())->click();
        });
    };
    // The list shows a deleted file until it is listed again.
    QFile::remove(files[0]);

    answer(false, 50);
    click(form->toolbar(), "tbrSetting");
    EXPECT_EQ(title, "设置");
    EXPECT_EQ(state.Settings.PageSize, 100);
    EXPECT_EQ(setting("PageSize"), "100");
    EXPECT_EQ(list(0).model().rowCount(), 3);

    title.clear();
    answer(true, 25);
    click(form->menus(), "mnuSetting");
    EXPECT_EQ(title, "设置");
    EXPECT_EQ(state.Settings.PageSize, 25);
    EXPECT_EQ(setting("PageSize"), "25");
    EXPECT_EQ(list(0).model().rowCount(), 2);
}

TEST_F(MainCommandsTest, ARenameOnTheSearchTabOverACatalogueThatCannotBeReadIsRefusedAndTheProgramGoesOn)
{
    const QStringList files = makeFiles(3);
    start();
    found(files);
    form->tabs().setCurrentIndex(1);
    parts->lists.showSearchPage(state.SearchPage.current);
    ASSERT_EQ(list(1).model().rowCount(), 3);
    damageCatalogue();
    prompter.prompts.clear();
    const QString before = state.SearchResults[1].FullPath;
    select(1, {1});
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<FormProperty *>(QApplication::activeModalWidget())) {
            dialog->nameBox()->setText("renamed.dwg");
            emit dialog->nameBox()->textEdited("renamed.dwg");
            dialog->CommandOK_Click();
            dialog->reject();
        }
    });
    EXPECT_NO_THROW(parts->commands.toolClick("drpProperty"));
    // A rename whose record could not follow is not begun (the catalogue
    // cannot even note it): the file keeps its name, and the user is told.
    EXPECT_FALSE(QFile::exists(drawings + "renamed.dwg"));
    EXPECT_TRUE(QFile::exists(before));
    EXPECT_EQ(state.SearchResults[1].FullPath, before);
    ASSERT_FALSE(prompter.prompts.isEmpty());
    EXPECT_EQ(prompter.prompts[0].title, QString::fromUtf8("错误"));
    EXPECT_TRUE(form->toolbar().isEnabled());
    EXPECT_TRUE(form->listTab(1).search->isEnabled());
}

// ---- The own drawing program ---------------------------------------------------------------------------

TEST_F(MainCommandsTest, TheOwnProgramGetsThePathAsOneArgument)
{
    const QString odd = dir.write("drawings/a \"b\" c's $(x) ;.dwg", "not a drawing");
    const QString out = dir.path("args.txt");
    const QString script = dir.write("proc.sh", QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '%1.part'\nmv "
                                                               "'%1.part' '%1'\n")
                                                    .arg(out)
                                                    .toUtf8());
    ASSERT_TRUE(QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner));
    start();
    state.Settings.DwgProc = script;
    int row = -1;
    for (int r = 0; r < list(0).model().rowCount(); ++r)
        if (list(0).model().path(r) == odd)
            row = r;
    ASSERT_GE(row, 0);
    select(0, {row});
    parts->commands.toolClick("drpOpenProc");

    QDeadlineTimer deadline(20000);
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(sketra::test::readAll(out)), "1\n" + odd + "\n");
}

TEST_F(MainCommandsTest, TheOwnProgramIsNotStartedWhenItIsGone)
{
    makeFiles(1);
    start();
    QStringList started;
    parts->commands.setLauncher([&](const QString &program, const QStringList &) {
        started << program;
        return true;
    });
    select(0, {0});
    state.Settings.DwgProc = dir.path("gone/proc");
    parts->commands.toolClick("drpOpenProc");
    state.Settings.DwgProc = dir.mkdir("afolder");
    parts->commands.toolClick("drpOpenProc");
    EXPECT_TRUE(started.isEmpty());
}

// ---- The viewer and the batch conversion -----------------------------------------------------------

class ViewerCommandsTest : public MainCommandsTest {
protected:
    // The viewer and the conversion over a recording stand-in.
    void record()
    {
        parts->commands.setViewerControlMaker(
            [this] { return ViewerControl(com::ComPtr<com::IDispatch>(recorder)); });
    }
    QStringList listed() const
    {
        QStringList names;
        for (int row = 0; row < list(0).model().rowCount(); ++row)
            names << QFileInfo(list(0).model().path(row)).fileName();
        return names;
    }

    // Acts on the conversion dialog once it shows (the command lets events
    // run before it opens the dialog).
    void whenShown(std::function<void(FormChange &)> act)
    {
        auto *timer = new QTimer(form.get());
        QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
            if (auto *dialog = qobject_cast<FormChange *>(QApplication::activeModalWidget())) {
                timer->deleteLater();
                timer->stop();
                act(*dialog);
            }
        });
        timer->start(10);
    }

    com::ComPtr<test::RecordingViewer> recorder = com::make<test::RecordingViewer>();
};

TEST_F(ViewerCommandsTest, SeeShowsTheCurrentItemInOneViewerThatClosesWithTheWindow)
{
    const QStringList files = makeFiles(3);
    start();
    record();
    select(0, {1});
    parts->commands.toolClick("tbrSee");
    QPointer<FormBrowser> viewer = parts->commands.viewer();
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->viewerFile(), files[1]);
    EXPECT_EQ(viewer->windowTitle(), files[1] + " - Sketra");
    EXPECT_TRUE(viewer->isVisible());

    select(0, {2});
    state.ItemClickDone = true;
    parts->lists.doubleClick(0);
    EXPECT_EQ(parts->commands.viewer(), viewer.data());
    EXPECT_EQ(viewer->viewerFile(), files[2]);
    // Each drawing loaded, and asked what it could not draw.
    EXPECT_EQ(recorder->ids(), QList<com::DispId>({1, 61, 1, 61}));

    viewer->run("mnuBrowse");
    EXPECT_TRUE(form->isMaximized());

    closeWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(viewer);
    EXPECT_EQ(store.get("Halvik", "Sketra", "Maxb", "<none>"), "0");
}

// The viewer made by its ProgID, as the program makes it.
TEST_F(ViewerCommandsTest, SeeOpensAFixtureDrawingInTheRegisteredControl)
{
    if (test::fixturesDir().isEmpty() || !test::dwgConverterPresent())
        GTEST_SKIP() << "no fixtures or no DWG helper";
    const com::LibraryExports &lib = com::loadLibrary(test::binDir() + "libddvue.so");
    ASSERT_EQ(lib.registerServer(), com::S_OK);
    const QString drawing = drawings + "r2004.dwg";
    ASSERT_TRUE(QFile::copy(test::fixturesDir() + "dwg/ACAD_r2004_libereco.dwg", drawing));
    start();
    select(0, {0});
    parts->commands.run("mnuSee");
    FormBrowser *viewer = parts->commands.viewer();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->drawingLoaded()) << viewer->statusbar().tool("sbrPos")->text().toStdString();
    EXPECT_EQ(viewer->windowTitle(), drawing + " - Sketra");
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

// "转换" converts the selection in list mode; copies written under new
// names show in the folder list once the dialog has closed.
TEST_F(ViewerCommandsTest, ChangeConvertsTheSelectionAndListsTheCopies)
{
    makeFiles(3);
    start();
    record();
    select(0, {0, 2});
    bool listMode = false;
    whenShown([&](FormChange &dialog) {
        listMode = dialog.isListMode();
        dialog.CommandChange_Click();
    });
    parts->commands.toolClick("drpChange");
    EXPECT_TRUE(listMode);
    EXPECT_EQ(listed(), QStringList({"f01.dwg", "f02.dwg", "f03.dwg", "复件 f01.dwg", "复件 f03.dwg"}));
    EXPECT_EQ(prompter.prompts.last().text, "文件转换成功！");
}

TEST_F(ViewerCommandsTest, TheBatchConversionOpensInFolderModeAndListsNothingWhenLeft)
{
    makeFiles(2);
    start();
    record();
    int builds = 0;
    form->setFolderPageBuilder([&](const QString &folder, qint16 &page) {
        ++builds;
        parts->lists.showFolderPage(folder, page);
    });
    bool folderMode = false;
    whenShown([&](FormChange &dialog) {
        folderMode = !dialog.isListMode() && !dialog.frame(0)->isHidden();
        dialog.CommandQuit_Click();
    });
    parts->commands.run("mnuChangeDwg");
    EXPECT_TRUE(folderMode);
    // A list-mode dialog left without a run does not list the folder either.
    select(0, {0});
    whenShown([](FormChange &dialog) { dialog.CommandQuit_Click(); });
    parts->commands.toolClick("drpChange");
    EXPECT_EQ(builds, 0);
    EXPECT_TRUE(recorder->calls.isEmpty());
}

TEST_F(MainCommandsTest, KeysWithoutAnActionRunNothing)
{
    makeFiles(2);
    start();
    Ran ran(parts->commands);
    select(0, {0});
    // Keys without an action run nothing.
    for (const char *key : {"tbrS1", "tbrOpenCdr9", "drpOpenCdr10", "drpMenu", "drpViewMode"})
        parts->commands.toolClick(key);
    EXPECT_EQ(ran.keys.size(), 0);

    // Once the handlers are gone the window's keys do nothing.
    parts.reset();
    click(form->popup(), "drpCopy");
    click(form->menus(), "mnuViewList");
    EXPECT_EQ(list(0).mode(), FileListView::Mode::Thumbnails);
    EXPECT_TRUE(state.FileClipboard.isEmpty());
}

} // namespace
} // namespace sketra
