// SPDX-License-Identifier: MIT
// The commands that change files on a real window with its lists, headless:
// F2, Del, the file clipboard's keys and paste, copy to and move to; the
// files, the items, the status bar, the clipboard and the catalogue rows
// afterwards. The questions, the progress and the folder dialog are
// scripted.

#include "main/app/folderpath.h"
#include "main/catalogue/catalogue.h"
#include "main/catalogue/statements.h"
#include "main/window/filecommands.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filenames.h"

#include "rawnames.h"
#include "scriptedfileops.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace sketra {
namespace {

using sketra::test::kGbkTest;
using sketra::test::kGbkDrawings;
using catalogue::Column;
using fileops::RenameAnswer;
using fileops::ReplaceAnswer;
using test::readAll;

// Runs the file commands on a real window and checks afterwards that the disk, the list items, the
// status bar, the file clipboard in the state and the catalogue rows agree. A test makes its files
// and rows first, calls begin(), then selects items and clicks a command; showFolder() and
// showHits() change the list in between. Tab and list 0 are the folder's, 1 the search's. Answers
// to questions and folders for the dialog have to be queued before the click, because the command
// runs to its end inside it.
class FileCommandsTest : public test::WindowTest {
protected:
    // Starts the window on the drawings folder with the seams in place.
    void begin()
    {
        // Has to come first, since the next line reaches into parts. Files made before this call
        // are in the folder list when it returns, which is why the tests make them first.
        start();
        FileCommands &files = parts->commands.files();
        // Handed over by address, so answers that a test queues after begin() still reach the
        // command.
        files.setQuestions(&questions);
        // Counts the progress objects asked for. One delete of three files gives 1, a command
        // given up at its folder dialog gives 0.
        files.setProgressMaker([this] {
            auto p = std::make_unique<test::RecordingProgress>();
            progressMade++;
            return p;
        });
    }

    // The folder list shows `folder`, as when the user picks it in the tree.
    void showFolder(const QString &folder)
    {
        // The state and the tab are set before the page is listed. The page number is the one
        // already in the state, so it isn't turned back to the first page. The paste tests use
        // this to change the target between the copy and the paste.
        state.CurrentFolder = folder;
        form->tabs().setCurrentIndex(0);
        form->showFolderPage(folder, state.FolderPage.current);
    }

    // The search tab lists `paths` as hits.
    void showHits(const QStringList &paths)
    {
        state.SearchResults.clear();
        for (const QString &path : paths) {
            const QFileInfo info(path);
            // QFileInfo::path() has no closing slash, so one is added: a hit /d/x/f01.dwg gets the
            // folder /d/x/. The size is read from the disk here, so the files should exist before
            // they are listed as hits.
            state.SearchResults.append({info.fileName(), info.path() + '/', path, info.size(), 32});
        }
        // The count is a field of its own beside the list and has to be set again whenever the
        // list is filled.
        state.SearchResultCount = qint32(state.SearchResults.size());
        form->tabs().setCurrentIndex(1);
        parts->lists.showSearchPage(state.SearchPage.current);
    }

    // Compares full paths and gives the first matching row, or -1 if the path isn't listed. The
    // test with undecodable names uses it instead of counting on where such a name is sorted.
    int rowOf(int tab, const QString &path) const
    {
        for (int r = 0; r < list(tab).model().rowCount(); ++r)
            if (list(tab).model().path(r) == path)
                return r;
        return -1;
    }
    // Gives the names as shown, in row order, so comparing the result with a list checks the order
    // of the items as well as their presence.
    QStringList listed(int tab) const
    {
        QStringList out;
        for (int r = 0; r < list(tab).model().rowCount(); ++r)
            out << list(tab).model().item(r).name;
        return out;
    }

    // Makes a new catalogue object for each use, a temporary that ends with its statement. A test
    // therefore reads what the window has written to the catalogue and keeps no object of its own
    // open while a command runs.
    catalogue::Catalogue open() { return catalogue::Catalogue(catalogue::connectionString(program + '/')); }
    void record(const QString &path, const QString &designer)
    {
        // Fid is 1 in each row written here, so it is the path that tells the rows apart.
        open().writeRecord(path, {{Column::Fid, 1}, {Column::Fname, path}, {Column::F1, designer}});
    }
    QString designerOf(const QString &path)
    {
        const std::optional<catalogue::Record> r = open().find(path);
        return r ? (*r)[Column::F1] : QStringLiteral("<none>");
    }
    bool enabled(const char *menuKey) const { return form->menus().tool(menuKey)->isEnabled(); }

    // The trash under XDG_DATA_HOME keeps the files themselves in Trash/files. A file has its own
    // name there as long as no file of that name was trashed before, so a test must not trash two
    // files of one name.
    static QString trashed(const QString &name)
    {
        return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/Trash/files/" + name;
    }

    test::ScriptedQuestions questions;
    int progressMade = 0;
};

// ---- Rename ----------------------------------------------------------------------------------------

TEST_F(FileCommandsTest, F2RenamesTheFileItsItemAndItsRow)
{
    // makeFiles(3) gives f01.dwg to f03.dwg, listed in that order, so files[1] is f02.dwg and
    // stands in row 1.
    const QStringList files = makeFiles(3);
    record(files[1], "designer");
    begin();
    EXPECT_EQ(form->menus().tool("mnuRename")->action()->shortcut(), QKeySequence(Qt::Key_F2));
    select(0, {1});
    // The click is reported besides the selection; the pane sbrSpring shows the path of the file
    // clicked.
    parts->lists.itemClick(files[1]);
    questions.newNames = {{RenameAnswer::Kind::Rename, "b.dwg"}};
    click(form->menus(), "mnuRename");

    ASSERT_EQ(questions.renameAsked.size(), 1);
    EXPECT_EQ(questions.renameAsked[0], (QPair<QString, QString>{files[1], "f02.dwg"}));
    const QString renamed = drawings + "b.dwg";
    EXPECT_FALSE(QFileInfo::exists(files[1]));
    EXPECT_TRUE(QFileInfo::exists(renamed));
    // The item is renamed where it stands.
    EXPECT_EQ(list(0).model().item(1).name, "b.dwg");
    EXPECT_EQ(list(0).model().path(1), renamed);
    // The key of an item is the letter a and its full path. If the rename changed just the name
    // shown, the key would still lead to the old file.
    EXPECT_EQ(list(0).model().data(list(0).model().index(1, 0), PageModel::KeyRole).toString(), "a" + renamed);
    EXPECT_EQ(designerOf(renamed), "designer");
    // The row must have moved, not been copied: nothing may be left under the old path.
    EXPECT_EQ(designerOf(files[1]), "<none>");
    EXPECT_EQ(panel("sbrSpring"), " " + renamed);
}

// ---- A name that is not UTF-8 ----------------------------------------------------------------------

QByteArray contentOf(const QString &path)
{
    QFile f;
    return filenames::openForReading(path, f) ? f.readAll() : QByteArray("<none>");
}

TEST_F(FileCommandsTest, EachCommandActsOnAGbkNamedFileAloneAndItsRowFollows)
{
    // 测试.dwg in GBK bytes beside the file Qt's decoding of those bytes
    // names (four U+FFFD) and a plain one; a GBK folder to paste into.
    const QString gbk = dir.write("drawings/" + filenames::toText(kGbkTest + ".dwg"), "gbk");
    // A command that turned the path into plain text on its way would reach this file instead of
    // the GBK one. Its content and its row differ from the other's, so decoyUntouched() would
    // notice.
    const QString decoy = dir.write(QString::fromUtf16(u"drawings/\uFFFD\uFFFD\uFFFD\uFFFD.dwg"), "decoy");
    dir.write("drawings/a.dwg", "a");
    const QString gbkFolder = dir.mkdir(filenames::toText(kGbkDrawings + "/"));  // 图纸
    const QString third = dir.mkdir("third");
    record(gbk, "gbk designer");
    record(decoy, "decoy designer");
    begin();
    const auto decoyUntouched = [&] {
        EXPECT_EQ(contentOf(decoy), "decoy");
        EXPECT_EQ(designerOf(decoy), "decoy designer");
    };
    // Sorted here so that the check doesn't depend on the list's own order. QStringList::sort()
    // goes by code units: a, then U+6D4B for 测, then U+FFFD.
    QStringList shown = listed(0);
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"a.dwg", QString::fromUtf16(u"测试.dwg"), QString::fromUtf16(u"\uFFFD\uFFFD\uFFFD\uFFFD.dwg")}));

    // Copy with attributes into the GBK folder: the file and its row.
    select(0, {rowOf(0, gbk)});
    parts->commands.toolClick("drpXcopy");
    EXPECT_EQ(state.FileClipboard, QStringList{gbk});
    showFolder(gbkFolder);
    parts->commands.toolClick("drpPaste");
    // The name is taken from the path, not from the list, since the list shows the readable 测试.dwg
    // while the path text still stands for the GBK bytes.
    const QString copy = gbkFolder + sketra::fileNameOf(gbk);
    EXPECT_EQ(contentOf(copy), "gbk");
    EXPECT_EQ(designerOf(copy), "gbk designer");
    EXPECT_EQ(listed(0), QStringList{QString::fromUtf16(u"测试.dwg")});

    // Cut from there, paste into another folder, and delete it to the trash.
    select(0, {0});
    parts->commands.toolClick("drpCut");
    showFolder(third);
    parts->commands.toolClick("drpPaste");
    const QString moved = third + sketra::fileNameOf(gbk);
    EXPECT_EQ(contentOf(copy), "<none>");
    EXPECT_EQ(contentOf(moved), "gbk");
    select(0, {0});
    parts->lists.itemClick(moved);
    click(form->menus(), "mnuDelete");
    EXPECT_EQ(contentOf(moved), "<none>");
    EXPECT_EQ(contentOf(trashed(sketra::fileNameOf(gbk))), "gbk");
    decoyUntouched();

    // Renamed in its own folder to a name the user types: UTF-8, row moved.
    showFolder(drawings);
    // The first file in the drawings folder is still there, because it was copied and just its
    // copy was cut and deleted.
    select(0, {rowOf(0, gbk)});
    parts->lists.itemClick(gbk);
    EXPECT_EQ(panel("sbrSpring"), " " + drawings + QString::fromUtf16(u"测试.dwg"));
    questions.newNames = {{RenameAnswer::Kind::Rename, QString::fromUtf16(u"新图.dwg")}};
    click(form->menus(), "mnuRename");
    ASSERT_EQ(questions.renameAsked.size(), 1);
    // The question gets the path that leads to the bytes and, beside it, the name as the user
    // reads it.
    EXPECT_EQ(questions.renameAsked[0], (QPair<QString, QString>{gbk, QString::fromUtf16(u"测试.dwg")}));
    // The new name is ordinary text, so its path can be put together from the folder and the
    // string without the filenames helpers.
    const QString renamed = drawings + QString::fromUtf16(u"新图.dwg");
    EXPECT_EQ(contentOf(renamed), "gbk");
    EXPECT_EQ(contentOf(gbk), "<none>");
    EXPECT_EQ(designerOf(renamed), "gbk designer");
    EXPECT_EQ(designerOf(gbk), "<none>");
    decoyUntouched();
}

// f02.dwg is to become f03.dwg, which exists. The files from makeFiles() have the same content, so
// their text can't show a mix-up; the rows "one" and "two", each still under its own path, do.
TEST_F(FileCommandsTest, ATakenNameShowsTheMessageAndReplacesNothing)
{
    const QStringList files = makeFiles(3);
    record(files[1], "one");
    record(files[2], "two");
    begin();
    select(0, {1});
    questions.newNames = {{RenameAnswer::Kind::Rename, "f03.dwg"}};
    parts->commands.toolClick("drpRename");
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "错误");
    EXPECT_EQ(prompter.prompts[0].text, "无法重命名 f02.dwg: 指定的文件与现有文件重名。请指定另一文件名。");
    EXPECT_EQ(readAll(files[1]), "not a drawing");
    EXPECT_TRUE(QFileInfo::exists(files[2]));
    EXPECT_EQ(listed(0), QStringList({"f01.dwg", "f02.dwg", "f03.dwg"}));
    EXPECT_EQ(designerOf(files[1]), "one");
    EXPECT_EQ(designerOf(files[2]), "two");
}

// The hits are the files of the folder shown, so row 2 is f03.dwg in both lists. One rename has to
// change the search list, the folder list behind it and the stored hit, and leave the search tab
// in front.
TEST_F(FileCommandsTest, ARenameOnTheSearchTabRenamesTheFolderListsItemAndTheHit)
{
    const QStringList files = makeFiles(3);
    begin();
    showHits(files);
    select(1, {2});
    questions.newNames = {{RenameAnswer::Kind::Rename, "c.dwg"}};
    parts->commands.toolClick("drpRename");
    const QString renamed = drawings + "c.dwg";
    EXPECT_EQ(form->tabs().currentIndex(), 1);
    EXPECT_EQ(list(1).model().path(2), renamed);
    EXPECT_EQ(list(0).model().path(2), renamed);
    EXPECT_EQ(state.SearchResults[2].FullPath, renamed);
    EXPECT_EQ(state.SearchResults[2].Name, "c.dwg");
}

// Here the item isn't renamed in place: f01.dwg becomes z.txt, the folder is listed again, the
// file moves from row 0 to row 2, and the window goes over to tab 0 although the command came from
// the search tab.
TEST_F(FileCommandsTest, ARenameToAnotherTypeListsTheFolderPageAgainOnTabZero)
{
    const QStringList files = makeFiles(3);
    begin();
    showHits(files);
    select(1, {0});
    questions.newNames = {{RenameAnswer::Kind::Rename, "z.txt"}};
    parts->commands.toolClick("drpRename");
    EXPECT_EQ(form->tabs().currentIndex(), 0);
    EXPECT_EQ(listed(0), QStringList({"f02.dwg", "f03.dwg", "z.txt"}));
}

// ---- Delete ----------------------------------------------------------------------------------------

TEST_F(FileCommandsTest, DelTrashesTheSelectedFilesAndRemovesTheirItemsAndRowsInOneStatement)
{
    QStringList files = makeFiles(4);
    // The apostrophe would end a quoted SQL string too early if it were not escaped. That this
    // file's row is gone in the end shows that the one statement coped with it.
    files.append(dir.write("drawings/it's 图.dwg", "odd"));  // listed last
    for (const QString &f : files)
        record(f, "r");
    begin();
    EXPECT_EQ(form->menus().tool("mnuDelete")->action()->shortcut(), QKeySequence(Qt::Key_Delete));
    ASSERT_EQ(listed(0).size(), 5);
    ASSERT_EQ(list(0).model().path(4), files[4]);
    // Rows with gaps between them, because taking an item out moves the later ones up: once row 0
    // is gone, old row 2 is row 1. Removing by the old numbers would not leave f02.dwg and
    // f04.dwg.
    select(0, {0, 2, 4});
    parts->lists.itemClick(files[4]);
    EXPECT_TRUE(enabled("mnuDelete"));
    click(form->menus(), "mnuDelete");

    const QStringList gone{files[0], files[2], files[4]};
    ASSERT_EQ(questions.deleteAsked.size(), 1);
    // One question for the whole selection, with the paths in list order.
    EXPECT_EQ(questions.deleteAsked[0], gone);
    for (const QString &f : gone) {
        EXPECT_FALSE(QFileInfo::exists(f));
        EXPECT_TRUE(QFileInfo::exists(trashed(QFileInfo(f).fileName()))) << f.toStdString();
        EXPECT_EQ(designerOf(f), "<none>");
    }
    // The text built for all three paths at once must equal the last statement run; a delete for
    // each file would leave a statement with a single path here.
    EXPECT_EQ(state.LastSql, catalogue::deleteText(gone));
    EXPECT_EQ(designerOf(files[1]), "r");
    EXPECT_EQ(listed(0), QStringList({"f02.dwg", "f04.dwg"}));
    EXPECT_EQ(panel("sbrList"), " 总共 2 个文件, 分为 1 页显示, 当前为第 1 页");
    EXPECT_EQ(panel("sbrFile"), "");
    EXPECT_FALSE(enabled("mnuDelete"));
    EXPECT_FALSE(enabled("mnuRename"));
    EXPECT_TRUE(state.SelectedFiles.isEmpty());
    EXPECT_EQ(progressMade, 1);
}

TEST_F(FileCommandsTest, AVanishedFileStopsTheDeleteAndTheFolderPageIsListedAgain)
{
    const QStringList files = makeFiles(3);
    begin();
    showHits(files);
    select(1, {0, 1});
    // Removed behind the window's back after it was listed and selected, so the command still
    // holds its path.
    QFile::remove(files[1]);
    parts->commands.toolClick("drpDelete");
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "删除文件时出错");
    EXPECT_EQ(prompter.prompts[0].text, "无法删除 f02.dwg。\r\n\r\n请确定指定的文件名是否正确。");
    // f01.dwg comes first in the selection and is still there: one missing file keeps the others
    // from being trashed too.
    EXPECT_TRUE(QFileInfo::exists(files[0]));
    EXPECT_EQ(form->tabs().currentIndex(), 0);
    EXPECT_EQ(listed(0), QStringList({"f01.dwg", "f03.dwg"}));
    // The way out through the error has to put the pointer back as well.
    EXPECT_EQ(form->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(state.SelectedFiles.isEmpty());
}

TEST_F(FileCommandsTest, DeletingTheLastHitOfTheSearchList)
{
    const QStringList files = makeFiles(2);
    begin();
    showHits({files[0]});
    select(1, {0});
    parts->commands.toolClick("drpDelete");
    EXPECT_EQ(list(1).model().rowCount(), 0);
    EXPECT_EQ(panel("sbrList"), " 总共搜索到 0 个文件");
}

// ---- What the selection turns on, after the files changed ---------------------------------------------

TEST_F(FileCommandsTest, AfterADeleteAMoveAPasteOrARefreshNoCommandOnTheSelectionStaysOn)
{
    // Every command that acts on the selection, in each of the three bars.
    const char *const onTheSelection[] = {
        "mnuSee", "mnuOpenCAD", "mnuInsertBlock", "mnuProperty", "mnuCopyTo", "mnuMoveTo", "mnuDelete", "mnuRename",
        "tbrSee", "tbrOpenCAD", "tbrInsertBlock", "tbrProperty",
        "drpSee", "drpOpenCAD", "drpInsertBlock", "drpOpenProc", "drpChange", "drpCut", "drpCopy", "drpXcopy",
        "drpProCopy", "drpCopyTo", "drpMoveTo", "drpDelete", "drpRename", "drpProperty"};
    // Looks the key up in the three bars and takes the first that knows it. An unknown key is a
    // failure of its own, because false alone would let a misspelt key pass the EXPECT_FALSE
    // below.
    auto on = [this](const char *key) {
        for (controls::SmartUI *bar : {&form->menus(), &form->toolbar(), &form->popup()})
            if (controls::Tool *t = bar->tool(key))
                return t->isEnabled();
        ADD_FAILURE() << "no key " << key;
        return false;
    };
    struct Case {
        const char *what;
        std::function<void(const QStringList &files, const QString &other)> run;
    };
    // Each case starts with f02.dwg selected and clicked in the folder list. Refresh is among them
    // although it changes no file: listing the folder again is enough to end the selection.
    const Case cases[] = {
        {"Del", [&](const QStringList &, const QString &) { click(form->menus(), "mnuDelete"); }},
        {"move to",
         [&](const QStringList &, const QString &other) {
             dialogs.folders = {other};
             click(form->menus(), "mnuMoveTo");
         }},
        {"cut, then paste into a folder where a drawing is clicked",
         [&](const QStringList &, const QString &other) {
             // A second file is clicked in the target folder, so the commands are on again just
             // before the paste. An ASSERT in a lambda leaves the lambda alone; the checks after
             // run() are still made.
             parts->commands.toolClick("drpCut");
             showFolder(other);
             select(0, {0});
             parts->lists.itemClick(other + "o.dwg");
             ASSERT_TRUE(on("tbrSee"));
             parts->commands.toolClick("drpPaste");
         }},
        {"F5", [&](const QStringList &, const QString &) { click(form->menus(), "mnuRefresh"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each round needs fresh folders. After "move to", f02.dwg lies in other, and the next
        // case pastes a file of that name there; without the removal it would meet a replace
        // question with no answer queued.
        QDir(dir.path("drawings")).removeRecursively();
        QDir(dir.path("other")).removeRecursively();
        const QStringList files = makeFiles(3);
        const QString other = dir.mkdir("other");
        dir.write("other/o.dwg", "not a drawing");
        begin();
        select(0, {1});
        parts->lists.itemClick(files[1]);
        // Without this the checks below would pass for commands that had never been turned on.
        ASSERT_TRUE(on("tbrSee"));
        ASSERT_TRUE(on("mnuSee"));
        c.run(files, other);
        for (const char *key : onTheSelection)
            EXPECT_FALSE(on(key)) << key;
        EXPECT_EQ(panel("sbrSpring"), "");
    }
}

// ---- The file clipboard ------------------------------------------------------------------------------

TEST_F(FileCommandsTest, FivePastedWhereTwoExistAnsweredNoThenYesCopyFourAndKeepThemOnTheClipboard)
{
    const QStringList files = makeFiles(5);
    const QString other = dir.mkdir("other");
    dir.write("other/f02.dwg", "old2");
    dir.write("other/f04.dwg", "old4");
    begin();
    select(0, {0, 1, 2, 3, 4});
    parts->commands.toolClick("drpCopy");
    showFolder(other);
    // Answers are used in the order of the questions: f02.dwg gets No, f04.dwg gets Yes. The other
    // three names are free in the target and raise no question, hence two questions for five
    // files.
    questions.replaceAnswers = {ReplaceAnswer::No, ReplaceAnswer::Yes};
    parts->commands.toolClick("drpPaste");

    EXPECT_EQ(questions.replaceAsked.size(), 2);
    EXPECT_EQ(readAll(other + "f02.dwg"), "old2");
    for (const char *name : {"f01.dwg", "f03.dwg", "f04.dwg", "f05.dwg"})
        EXPECT_EQ(readAll(other + name), "not a drawing") << name;
    // The file answered with No leaves the clipboard, the four that were copied stay and could be
    // pasted again.
    EXPECT_EQ(state.FileClipboard, QStringList({files[0], files[2], files[3], files[4]}));
    EXPECT_EQ(state.FileClipboardMode, ClipboardMode::Copy);
    EXPECT_EQ(listed(0), QStringList({"f01.dwg", "f02.dwg", "f03.dwg", "f04.dwg", "f05.dwg"}));
}

TEST_F(FileCommandsTest, CtrlCAndCtrlVCopyBetweenTwoFolders)
{
    const QStringList files = makeFiles(2);
    const QString other = dir.mkdir("other");
    begin();
    form->show();
    form->activateWindow();
    // Key events reach the shortcuts of an active window, so the test waits for it before the
    // first key.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    select(0, {0, 1});
    itemView(0).setFocus();
    QTest::keyClick(&itemView(0), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(state.FileClipboard, files);
    EXPECT_EQ(state.FileClipboardMode, ClipboardMode::Copy);
    showFolder(other);
    // The focus is set again after the other folder is shown, so that Ctrl+V goes to the list.
    itemView(0).setFocus();
    QTest::keyClick(&itemView(0), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(listed(0), QStringList({"f01.dwg", "f02.dwg"}));
    EXPECT_TRUE(QFileInfo::exists(other + "f01.dwg"));
    // Without a selection the keys leave the clipboard alone.
    list(0).clearCurrent();
    // Ctrl+X would put the mode to cut if it acted, so the two checks below cover both the files
    // and the mode.
    QTest::keyClick(&itemView(0), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(state.FileClipboard, files);
    EXPECT_EQ(state.FileClipboardMode, ClipboardMode::Copy);
}

TEST_F(FileCommandsTest, ACutMovesTheFilesEmptiesTheClipboardAndLeavesTheRowsWhereTheyWere)
{
    const QStringList files = makeFiles(3);
    const QString other = dir.mkdir("other");
    record(files[0], "moved");
    begin();
    select(0, {0, 2});
    parts->commands.toolClick("drpCut");
    showFolder(other);
    parts->commands.toolClick("drpPaste");
    EXPECT_FALSE(QFileInfo::exists(files[0]));
    EXPECT_FALSE(QFileInfo::exists(files[2]));
    EXPECT_EQ(listed(0), QStringList({"f01.dwg", "f03.dwg"}));
    EXPECT_TRUE(state.FileClipboard.isEmpty());
    // A plain cut moves the bytes alone. The row stays under the old path although no file is
    // there any more, and the new path has none.
    EXPECT_EQ(designerOf(files[0]), "moved");
    EXPECT_EQ(designerOf(other + "f01.dwg"), "<none>");
}

TEST_F(FileCommandsTest, ACopyWithAttributesReplacesTheTargetsRow)
{
    const QStringList files = makeFiles(1);
    const QString other = dir.mkdir("other");
    const QString target = dir.write("other/f01.dwg", "old");
    record(files[0], "source");
    record(target, "target");
    begin();
    select(0, {0});
    parts->commands.toolClick("drpXcopy");
    showFolder(other);
    questions.replaceAnswers = {ReplaceAnswer::Yes};
    parts->commands.toolClick("drpPaste");
    EXPECT_EQ(readAll(target), "not a drawing");
    EXPECT_EQ(designerOf(target), "source");
    // record() writes no FPath, so the value must come from the paste: the row taken over names
    // the target's folder.
    EXPECT_EQ(open().find(target).value()[Column::FPath], other);
    EXPECT_EQ(state.FileClipboard, files);
}

TEST_F(FileCommandsTest, APasteIntoTheFolderTheFilesCameFromIsRefused)
{
    const QStringList files = makeFiles(2);
    begin();
    for (const char *key : {"drpCopy", "drpCut"}) {
        SCOPED_TRACE(key);
        select(0, {0});
        parts->commands.toolClick(key);
        // Cleared in each round, so the one prompt counted below belongs to this paste.
        prompter.prompts.clear();
        parts->commands.toolClick("drpPaste");
        ASSERT_EQ(prompter.prompts.size(), 1);
        // A refused copy keeps the clipboard, a refused cut empties it.
        EXPECT_EQ(state.FileClipboard, QString(key) == "drpCopy" ? QStringList{files[0]} : QStringList());
    }
}

// ---- Copy to and move to ----------------------------------------------------------------------------

TEST_F(FileCommandsTest, MoveToAnotherFileSystemMovesTheBytesWholeAndDropsTheItems)
{
    test::OtherVolumeDir shm;
    if (shm.path().isEmpty())
        GTEST_SKIP() << "no /dev/shm";
    QStringList files = makeFiles(3);
    // 3145733 bytes, an odd number, so a copy in blocks of an even size ends with a short block
    // that must not be lost or padded. A rename can't cross file systems, which makes this move a
    // copy and a removal.
    const QByteArray big(3 * 1024 * 1024 + 5, 'b');
    {
        // Closed at the end of the block, so the bytes are written out before the window starts.
        QFile f(files[0]);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(big);
    }
    begin();
    select(0, {0, 2});
    parts->lists.itemClick(files[2]);
    // The last character is cut off, so the folder comes without its closing slash; the other
    // tests hand over a folder that has one.
    dialogs.folders = {shm.path().chopped(1)};
    click(form->menus(), "mnuMoveTo");
    ASSERT_EQ(dialogs.requests.size(), 1);
    EXPECT_EQ(dialogs.requests[0].title, "请选择目标文件夹");
    // It starts in the folder shown, not in a desktop folder.
    EXPECT_EQ(dialogs.requests[0].folder, drawings);
    EXPECT_EQ(readAll(shm.path("f01.dwg")), big);
    EXPECT_EQ(readAll(shm.path("f03.dwg")), "not a drawing");
    EXPECT_FALSE(QFileInfo::exists(files[0]));
    EXPECT_FALSE(QFileInfo::exists(files[2]));
    EXPECT_EQ(listed(0), QStringList{"f02.dwg"});
    EXPECT_EQ(panel("sbrList"), " 总共 1 个文件, 分为 1 页显示, 当前为第 1 页");
    EXPECT_FALSE(enabled("mnuMoveTo"));
    EXPECT_TRUE(state.SelectedFiles.isEmpty());
}

TEST_F(FileCommandsTest, AFileTheUserKeepsStaysInTheList)
{
    const QStringList files = makeFiles(3);
    const QString other = dir.mkdir("other");
    dir.write("other/f02.dwg", "old2");
    begin();
    select(0, {0, 1, 2});
    dialogs.folders = {other};
    // One answer is enough, since f02.dwg is the one name taken in the target. f01.dwg and f03.dwg
    // move without a question.
    questions.replaceAnswers = {ReplaceAnswer::No};
    parts->commands.toolClick("drpMoveTo");
    EXPECT_EQ(listed(0), QStringList{"f02.dwg"});
    EXPECT_EQ(readAll(other + "f02.dwg"), "old2");
    EXPECT_TRUE(QFileInfo::exists(files[1]));
}

TEST_F(FileCommandsTest, MovingEveryHitOffTheSearchList)
{
    const QStringList files = makeFiles(2);
    const QString other = dir.mkdir("other");
    begin();
    showHits(files);
    select(1, {0, 1});
    dialogs.folders = {other};
    parts->commands.toolClick("drpMoveTo");
    // The items go although the files still exist, since the hits' paths no longer lead to them.
    EXPECT_EQ(list(1).model().rowCount(), 0);
    EXPECT_EQ(panel("sbrList"), " 总共搜索到 0 文件");
}

TEST_F(FileCommandsTest, CopyToLeavesTheListsAsTheyWereAlsoForTheFolderShown)
{
    makeFiles(1);
    const QString hit = dir.write("elsewhere/e.dwg", "e");
    begin();
    showHits({hit});
    select(1, {0});
    dialogs.folders = {drawings};
    parts->commands.toolClick("drpCopyTo");
    EXPECT_EQ(readAll(drawings + "e.dwg"), "e");
    EXPECT_TRUE(QFileInfo::exists(hit));
    EXPECT_EQ(listed(1), QStringList{"e.dwg"});
    // The copy landed in the folder that list 0 shows, yet the list isn't read again: e.dwg is on
    // the disk and not among the items.
    EXPECT_EQ(listed(0), QStringList{"f01.dwg"});
    EXPECT_EQ(form->tabs().currentIndex(), 1);
}

TEST_F(FileCommandsTest, ACancelledFolderDialogDoesNothing)
{
    const QStringList files = makeFiles(2);
    begin();
    select(0, {0});
    // No folder is queued in dialogs.folders, which stands for a cancelled dialog. Both commands
    // ask and then stop before a progress object is made.
    for (const char *key : {"drpCopyTo", "drpMoveTo"})
        parts->commands.toolClick(key);
    EXPECT_EQ(dialogs.requests.size(), 2);
    EXPECT_EQ(listed(0), QStringList({"f01.dwg", "f02.dwg"}));
    EXPECT_EQ(progressMade, 0);
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

} // namespace
} // namespace sketra
