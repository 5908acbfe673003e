// SPDX-License-Identifier: MIT
// The main window's start, layout and closing, driven headless with the
// utility library registered from the build and scripted prompts.

#include "main/window/formabout.h"
#include "main/window/help.h"
#include "main/window/helpwindow.h"
#include "main/window/splitterrule.h"

#include "platform/controls/folderview.h"
#include "platform/registry/registry.h"
#include "rawnames.h"
#include "toolrun.h"
#include "windowfixture.h"

#include <QDir>
#include <QRegularExpression>
#include <QImage>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>

namespace sketra {
namespace {

using sketra::test::TestDir;
using sketra::test::readAll;

// Expected texts are Chinese, so the tests write them as UTF-16 literals. fromUtf16 without a
// length reads up to the terminating zero.
QString u(const char16_t *s) { return QString::fromUtf16(s); }

using FormMainTest = test::WindowTest;

TEST_F(FormMainTest, AMissingDataFileEndsTheStartBeforeAnySettingIsRead)
{
    // Each pass lacks exactly one file, because the end of the loop copies the removed one back
    // from the program folder. Without that copy the second pass would run with both missing and
    // would no longer show that imageDB.dat alone is enough to stop the start.
    for (const char *missing : {"skbk.bmp", "imageDB.dat"}) {
        SCOPED_TRACE(missing);
        ASSERT_TRUE(QFile::remove(program + "/" + missing));
        // Both passes share one prompter, so its list is emptied here to let the count below mean
        // one prompt per pass.
        prompter.prompts.clear();
        auto form = makeForm();
        EXPECT_FALSE(form->initialize());
        ASSERT_EQ(prompter.prompts.size(), 1);
        EXPECT_EQ(prompter.prompts[0].title, u(u"警告"));
        EXPECT_EQ(prompter.prompts[0].text, u(u"数据文件丢失！请重新安装Sketra。"));
        EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Critical);
        // A failed start must leave no trace: nothing in the settings store and no cache folder
        // beside the program. This fixes the order, with the data files checked before defaults
        // are written or ImageThumb is made.
        EXPECT_TRUE(store.all(SettingsApp, SettingsSection).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(program + "/ImageThumb"));
        test::copyFromProgramFolder(program, {missing});
    }
}

TEST_F(FormMainTest, ACacheFolderThatCannotBeMadeEndsTheStart)
{
    // The cache path leads through a plain file, so no folder can be created below it whatever
    // rights the test runs with. Taking away permissions instead would not stop a run as root.
    const QString file = dir.write("file");
    preset("OpenMode", "1");
    preset("ThumbFolder", file + "/sub/");
    auto form = makeForm();
    EXPECT_FALSE(form->initialize());
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, u(u"警告"));
    EXPECT_EQ(prompter.prompts[0].text, u(u"无法创建图像目录！请检查是否具有磁盘操作权限。"));
}

TEST_F(FormMainTest, TheFirstStartWritesTheDefaultsAndMakesTheCacheAndTheFrame)
{
    FormMain *form = &startWindow();
    EXPECT_TRUE(prompter.prompts.isEmpty());
    // The fixture's path has no trailing slash, while AppFolder carries one. Code that appends a
    // file name to AppFolder relies on it.
    EXPECT_EQ(state.AppFolder, program + "/");
    EXPECT_EQ(setting("OpenMode"), "1");
    EXPECT_TRUE(QFileInfo(program + "/ImageThumb").isDir());
    EXPECT_FALSE(state.ConnectionString.isEmpty());
    // ThumbWidth 80: the scaled frame is the shipped one, byte for byte.
    EXPECT_EQ(readAll(program + "/skbk.tmp"), readAll(program + "/skbk.bmp"));
    EXPECT_FALSE(state.StartingUp);
    EXPECT_TRUE(state.SelectedFiles.isEmpty());
    EXPECT_TRUE(state.FileClipboard.isEmpty());
    EXPECT_EQ(form->tabs().currentIndex(), 0);
    EXPECT_EQ(form->tabs().tabText(0), u(u" 文件列表 "));
    EXPECT_EQ(form->tabs().tabText(1), u(u" 查询结果 "));
    EXPECT_TRUE(form->isVisible());
    // The start folder is the tree's selection, with its trailing "/".
    EXPECT_EQ(state.CurrentFolder, form->folderView().selectedFolder().path() + "/");
}

TEST_F(FormMainTest, OpenModeZeroOnTheDesktopSelectsTheRoot)
{
    QString desktop;
    try {
        // The desktop path is asked of the same COM object the window uses, so the test and the
        // program agree on which folder it is. If the property throws, the test is skipped and not
        // failed.
        desktop = com::invoke(state.Brantel->System().get(), "DesktopDir", com::PropertyGet).toText();
    } catch (const com::Error &) {
        GTEST_SKIP() << "System.DesktopDir is not built";
    }
    // Cleaning removes a trailing slash, so the expected values below can add exactly one
    // themselves.
    desktop = QDir::cleanPath(desktop);
    ASSERT_TRUE(QDir().mkpath(desktop));
    // Only the last part of the path is put in capitals, so /home/x/Desktop gives /home/x/DESKTOP.
    // The folder is really created: on a case-sensitive file system it is a second folder that a
    // plain comparison would select, which is what the third case rules out.
    const QString shouting = QFileInfo(desktop).path() + "/" + QFileInfo(desktop).fileName().toUpper();
    ASSERT_TRUE(QDir().mkpath(shouting));
    const QString other = dir.mkdir("drawings");

    struct Case {
        QString lastFolder;
        QString selected;
    };
    const Case cases[] = {
        {desktop, desktop},
        {desktop + "/", desktop},
        {shouting, desktop}, // the desktop in other letters is still the desktop
        {other, QDir::cleanPath(other)},
    };
    // Settings are read while the window starts, so each case stores its two values first and then
    // starts a window anew.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lastFolder.toStdString());
        preset("OpenMode", "0");
        preset("LastFolder", c.lastFolder);
        FormMain *form = &startWindow();
        EXPECT_EQ(form->folderView().selectedFolder().path(), c.selected);
        EXPECT_EQ(state.CurrentFolder, c.selected + "/");
    }
}

TEST_F(FormMainTest, FilterMarksFollowFilterMode)
{
    struct Case {
        const char *mode;
        const char *checked; // the key suffix checked in all three places; empty: the designed one
        const char *stored;
    };
    // The unknown mode 7 shows the same mark as mode 0, yet the setting itself stays 7. Falling
    // back concerns the marks only and does not rewrite the user's value.
    const Case cases[] = {
        {"0", "FilterFile", "0"}, {"1", "DwgFile", "1"}, {"2", "AllFile", "2"}, {"7", "FilterFile", "7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        preset("OpenMode", "1");
        preset("FilterMode", c.mode);
        FormMain *form = &startWindow();
        for (const char *suffix : {"FilterFile", "DwgFile", "AllFile"}) {
            // One suffix of the three equals the expected one, so each bar is checked for the mark
            // that is set and also for the two that must be clear.
            const bool on = QString(suffix) == c.checked;
            EXPECT_EQ(form->menus().tool(QString("mnu") + suffix)->isChecked(), on) << suffix;
            EXPECT_EQ(form->toolbar().tool(QString("tbr") + suffix)->isChecked(), on) << suffix;
            EXPECT_EQ(form->popup().tool(QString("drp") + suffix)->isChecked(), on) << suffix;
        }
        EXPECT_EQ(settingText(state.Settings, Setting::FilterMode), c.stored);
    }
}

TEST_F(FormMainTest, BarsAndThePreviewFollowTheirSettings)
{
    preset("OpenMode", "1");
    preset("Toolbar", "0");
    preset("PreWindow", "0");
    preset("PreWidth", "4500");
    FormMain *form = &startWindow();
    // The widths and heights below are read from the laid-out window, so it gets a fixed size and
    // the pending layout events are run first.
    form->resize(1000, 700);
    QApplication::processEvents();
    EXPECT_FALSE(form->menus().tool("mnuToolBar")->isChecked());
    EXPECT_FALSE(form->toolbar().isVisible());
    EXPECT_TRUE(form->menus().tool("mnuStatusBar")->isChecked());
    EXPECT_TRUE(form->statusbar().isVisible());
    EXPECT_FALSE(form->menus().tool("mnuPreWindow")->isChecked());
    EXPECT_EQ(form->previewHeight(), 0);
    EXPECT_NEAR(form->leftColumnWidth(), 4500, 15);

    // Switching the preview on gives the pane its height (the first page's
    // build hid the pane; an item click shows it again).
    form->previewPane().show();
    click(form->menus(), "mnuPreWindow");
    // The height comes back as 4600 within a tolerance of 15, after being exactly 0 while the
    // preview was off. The click also has to reach the state, since closing saves from there.
    EXPECT_NEAR(form->previewHeight(), 4600, 15);
    EXPECT_TRUE(state.Settings.PreWindow);
}

TEST_F(FormMainTest, ClosingDeletesTheWorkFilesAndSavesTheSevenSettings)
{
    FormMain *form = &startWindow();
    form->resize(1000, 700);
    QApplication::processEvents();
    for (const char *name : {"skth.tmp", "skpr.tmp"})
        dir.write(QString("program/") + name, "work");
    // The start made this work file and the loop above wrote the other two. All three therefore
    // exist before the close, and finding them gone afterwards proves that they were deleted.
    ASSERT_TRUE(QFile::exists(program + "/skbk.tmp"));

    // The tool bar is on by default, so one trigger turns it off and the saved value must become
    // 0.
    form->menus().tool("mnuToolBar")->action()->trigger();
    form->setLeftColumnWidth(5000);
    state.Settings.FilterMode = FileFilter::AllFiles;
    state.Settings.FilterFile = "*.dwg";
    state.CurrentFolder = dir.path("drawings/");
    // Only the options dialog writes these.
    state.Settings.ThumbWidth = 100;
    state.Settings.PageSize = 50;
    // The column may settle a little off the 5000 asked for. The width is read back before the
    // close so that the saved text can be compared exactly, while 5000 itself is compared with a
    // tolerance.
    const int width = form->leftColumnWidth();

    // The command's own handler is still running: the window closes when it
    // has returned.
    click(form->menus(), "mnuQuit");
    QApplication::processEvents();
    EXPECT_TRUE(form->isClosed());
    EXPECT_FALSE(form->isVisible());
    for (const char *name : {"skth.tmp", "skbk.tmp", "skpr.tmp"})
        EXPECT_FALSE(QFile::exists(program + "/" + name)) << name;
    EXPECT_TRUE(QFile::exists(program + "/skbk.bmp"));

    EXPECT_EQ(setting("FilterMode"), "2");
    EXPECT_EQ(setting("FilterFile"), "*.dwg");
    EXPECT_EQ(setting("LastFolder"), dir.path("drawings/"));
    EXPECT_EQ(setting("PreWidth"), QString::number(width));
    EXPECT_NEAR(width, 5000, 15);
    EXPECT_EQ(setting("Toolbar"), "0");
    EXPECT_EQ(setting("Statusbar"), "1");
    EXPECT_EQ(setting("PreWindow"), "1");
    // The state holds 100 and 50 at this point, but the store must still hold the defaults 80 and
    // 100. A close that saved the whole state would fail here.
    EXPECT_EQ(setting("ThumbWidth"), "80");
    EXPECT_EQ(setting("PageSize"), "100");
    EXPECT_TRUE(prompter.prompts.isEmpty());
    EXPECT_TRUE(state.SelectedFiles.isEmpty());
}

TEST_F(FormMainTest, ClosingWithTheWorkFilesAlreadyGoneIsQuiet)
{
    FormMain *form = &startWindow();
    QFile::remove(program + "/skbk.tmp");
    // Another window of the program goes with the main window.
    QPointer<QWidget> viewer = new QWidget;
    viewer->show();
    // The main window takes over the viewer, and the test does not delete it itself.
    form->adoptWindow(viewer);
    form->close();
    // No command handler or loop is running here, so close() finishes at once and no events need
    // to be processed first. The two neighbouring tests cover the cases where it has to wait.
    EXPECT_TRUE(form->isClosed());
    EXPECT_TRUE(prompter.prompts.isEmpty());
    // A QPointer turns null only when its object is destroyed, so this tells a deleted viewer from
    // one that was merely hidden.
    EXPECT_TRUE(viewer.isNull());
    EXPECT_EQ(setting("Toolbar"), "1");
}

TEST_F(FormMainTest, ACloseDuringALoopWaitsUntilTheLoopHasReturned)
{
    FormMain *form = &startWindow();
    {
        // The scope marks a running loop for as long as it lives. A close asked for meanwhile is
        // only noted, as closePending() shows, and carried out later.
        FormMain::LoopScope loop(*form);
        form->close();
        // Events run inside the loop; the window must outlive it.
        QApplication::processEvents();
        EXPECT_TRUE(form->closePending());
        EXPECT_FALSE(form->isClosed());
        EXPECT_TRUE(form->isVisible());
        // The store is still untouched, so saving belongs to the delayed part of the close and not
        // to the request.
        EXPECT_EQ(setting("LastFolder"), "");
        {
            // Loops can nest. Leaving the inner scope must not release the close while the outer
            // one is still open, which the check after the next round of events confirms.
            FormMain::LoopScope inner(*form);
        }
        QApplication::processEvents();
        EXPECT_FALSE(form->isClosed());
    }
    // Still on the stack of the handler that ran the loop: not yet.
    EXPECT_FALSE(form->isClosed());
    QApplication::processEvents();
    EXPECT_TRUE(form->isClosed());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(setting("LastFolder"), state.CurrentFolder);
    // This keeps the comparison above from passing with two empty strings.
    EXPECT_FALSE(state.CurrentFolder.isEmpty());
}

TEST_F(FormMainTest, ToolClicksWaitWhileMarksAreSet)
{
    FormMain *form = &startWindow();
    int builds = 0;
    // The page builder is replaced by a counter, so a refresh that gets through shows up as one
    // more build and no folder is read.
    form->setFolderPageBuilder([&](const QString &, qint16 &) { ++builds; });
    // The flag is raised by hand to hold the state in which marks are being set. While it is up,
    // clicks from the tool bar and the popup are dropped and not queued: after it is lowered the
    // count rises only by the one new click.
    state.ToolSync = true;
    click(form->toolbar(), "tbrRefresh");
    click(form->popup(), "drpRefresh");
    parts->commands.run("nothing");
    EXPECT_EQ(builds, 0);
    // The menu bar's items are no tool keys: they run.
    click(form->menus(), "mnuRefresh");
    EXPECT_EQ(builds, 1);
    state.ToolSync = false;
    click(form->toolbar(), "tbrRefresh");
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(form->isClosed());
}

TEST_F(FormMainTest, CommandsAreEnabledByTheirKeyInAnyBar)
{
    FormMain *form = &startWindow();
    // The prefix of the key decides which bar holds the tool: tbr, drp or mnu. The result tells
    // whether a tool was found, so a key that is in no bar gives false.
    EXPECT_TRUE(form->setCommandEnabled("tbrSee", true));
    EXPECT_TRUE(form->toolbar().tool("tbrSee")->isEnabled());
    EXPECT_TRUE(form->setCommandEnabled("drpSee", true));
    EXPECT_TRUE(form->popup().tool("drpSee")->isEnabled());
    EXPECT_TRUE(form->setCommandEnabled("mnuSee", true));
    EXPECT_TRUE(form->menus().tool("mnuSee")->isEnabled());
    EXPECT_FALSE(form->setCommandEnabled("noSuchKey", true));
}

// ---- Splitter ------------------------------------------------------------------------------

TEST(SplitterRule, KeepsTheLeftColumnAndThePreviewInBounds)
{
    struct Case {
        PaneSize in;
        bool previewOn;
        PaneSize out;
    };
    // The width is held between 2200 and 6000 and the height to at most 6000. With the preview off
    // a height of 2000 becomes 0, but 7000 becomes 6000, so the upper bound takes precedence over
    // the switch.
    const Case cases[] = {
        {{1500, 4600}, true, {2200, 4600}}, {{7000, 4600}, true, {6000, 4600}}, {{2200, 4600}, true, {2200, 4600}},
        {{6000, 6001}, true, {6000, 6000}}, {{3000, 2000}, false, {3000, 0}},   {{3000, 7000}, false, {3000, 6000}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.in.width) + "x" + std::to_string(c.in.height));
        const PaneSize out = clampPane(c.in, c.previewOn);
        EXPECT_EQ(out.width, c.out.width);
        EXPECT_EQ(out.height, c.out.height);
    }
}

TEST_F(FormMainTest, DraggingTheSplitterOutOfBoundsSnapsBack)
{
    start();
    form->show();
    QApplication::processEvents();
    form->setLeftColumnWidth(1500);
    // Setting the width does not clamp it; paneResized() does. Here 1500 is raised to 2200, and
    // below 7000 is lowered to 6000.
    form->paneResized();
    EXPECT_NEAR(form->leftColumnWidth(), 2200, 15);
    form->setLeftColumnWidth(7000);
    form->paneResized();
    EXPECT_NEAR(form->leftColumnWidth(), 6000, 15);

    form->menus().tool("mnuPreWindow")->action()->trigger();  // preview off
    ASSERT_FALSE(form->menus().tool("mnuPreWindow")->isChecked());
    // With the preview switched off a height of 3000 is within bounds, yet it must fall back to 0
    // so that a drag cannot open the pane.
    form->setPreviewHeight(3000);
    form->paneResized();
    EXPECT_EQ(form->previewHeight(), 0);
}

// ---- Settings in other spellings ------------------------------------------------------------

TEST_F(FormMainTest, ASideOrPageSizeInAnotherNumberSpellingIsUsedAsThatNumber)
{
    // The number of files is chosen so that page sizes can be told apart: 100 gives pages of 100
    // and 50, 90 gives 90 and 60, and 300 puts all 150 on one page.
    makeFiles(150);
    struct Case {
        const char *thumbWidth;
        const char *pageSize;
        int side;   // the scaled frame's side: ThumbWidth + 20
        int shown;  // items on the first page
        int pages;
    };
    // The text is read as a number, rounded, and only then checked against the range. So 130.4
    // becomes 130 and gives a side of 150, while 130.6 becomes 131, is refused, and falls back to
    // 80 with a side of 100. In the same way 300.4 is accepted as 300 and 300.6 falls back to 100
    // items.
    const Case cases[] = {
        {"90.0", "1e2", 110, 100, 2},
        {"1e2", "100.4", 120, 100, 2},
        {"100.4", "90.0", 120, 90, 2},
        {"130.4", "300.4", 150, 150, 1},
        {"130.6", "300.6", 100, 100, 2},  // rounded beyond the range: the defaults
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.thumbWidth) + " " + c.pageSize);
        // The side goes straight into the store and the page size through start(), so both are in
        // place before the window reads its settings.
        store.save(SettingsApp, SettingsSection, "ThumbWidth", c.thumbWidth);
        start(c.pageSize);
        EXPECT_EQ(QImage(program + "/skbk.tmp").size(), QSize(c.side, c.side));
        EXPECT_EQ(list(0).model().rowCount(), c.shown);
        EXPECT_EQ(state.FolderPage.count, c.pages);
        EXPECT_TRUE(prompter.prompts.isEmpty());
    }
}

TEST_F(FormMainTest, TheAutoCadKeysOfTheToolBarStayOffThroughPageBuilds)
{
    makeFiles(3);
    start();
    auto *bar = qobject_cast<QToolBar *>(form->toolbar().widget());
    // The check looks at the button widget on the bar and not at its action, since the button is
    // what the user sees and can click.
    const auto offOnScreen = [&](const char *after) {
        SCOPED_TRACE(after);
        for (const char *key : {"tbrOpenCAD", "tbrInsertBlock", "tbrSee", "tbrProperty"}) {
            QWidget *button = bar->widgetForAction(form->toolbar().tool(key)->action());
            // A failed ASSERT returns from this lambda only, so the test would still go on to the
            // next call. Such macros also require the function around them to return void.
            ASSERT_NE(button, nullptr) << key;
            EXPECT_FALSE(button->isEnabled()) << key;
        }
    };
    offOnScreen("the start");
    // A refresh builds the page again, and that build must not switch these four buttons back on.
    form->menus().tool("mnuRefresh")->action()->trigger();
    offOnScreen("a refresh");
}

TEST_F(FormMainTest, ThePagingButtonsOfBothTabsSayWhatTheyDo)
{
    // The window is only constructed and not initialized, so the tips must already be set by its
    // construction.
    const auto form = makeForm();
    for (int tab = 0; tab < 2; ++tab) {
        SCOPED_TRACE(tab);
        const ListTab &t = form->listTab(tab);
        QStringList tips;
        for (const QPushButton *button : t.paging)
            tips << button->toolTip();
        tips << t.go->toolTip() << t.search->toolTip();
        // Comparing the whole list also pins the order of the paging buttons: first, previous,
        // next, last.
        EXPECT_EQ(tips, QStringList({u(u"第一页"), u(u"前一页"), u(u"后一页"), u(u"最后一页"), u(u"指定页"), u(u"搜索")}));
    }
}

TEST_F(FormMainTest, HelpShowsItsPagesInTheProgramsOwnWindowOrSaysTheyAreMissing)
{
    const QString app = program + "/";
    // showHelp() takes this pointer by reference and leaves the window it opened in it. The
    // pointer stays null when no page was found, and the next call uses it to find a window that
    // is already open.
    QPointer<HelpWindow> window;
    EXPECT_EQ(showHelp(app, prompter, window), HelpResult::Missing);
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, u(u"提示"));
    EXPECT_EQ(prompter.prompts[0].text, u(u"未找到Sketra的说明文件！"));
    EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Exclamation);
    EXPECT_TRUE(window.isNull());

    // A pipe under the first page's name is no page (and is never read).
    dir.mkdir("program/help");
    ASSERT_EQ(::mkfifo(QFile::encodeName(app + "help/index.html").constData(), 0600), 0);
    // Opening a pipe for reading blocks until a writer appears, so it matters that the call
    // returns at all. The type of the file has to be checked before it is opened.
    EXPECT_EQ(showHelp(app, prompter, window), HelpResult::Missing);
    // The pipe must go before a real page is written under the same name, because opening it for
    // writing would wait for a reader.
    QFile::remove(app + "help/index.html");
    EXPECT_EQ(prompter.prompts.size(), 2);

    dir.write("program/help/index.html",
              u(u"<html><head><title>首页</title></head><body><a href=\"b.html\">下一页</a></body></html>").toUtf8());
    dir.write("program/help/b.html", u(u"<html><body>第二页</body></html>").toUtf8());
    EXPECT_EQ(showHelp(app, prompter, window), HelpResult::Shown);
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(window->browser().documentTitle(), u(u"首页"));
    // The relative name is resolved against the page on show, as when a link is followed. It also
    // moves the window off its first page, so the second showHelp() has something to reset.
    window->browser().setSource(QUrl("b.html"));
    EXPECT_TRUE(window->browser().toPlainText().contains(u(u"第二页")));
    // A second click shows the same window at its first page.
    const HelpWindow *first = window.data();
    EXPECT_EQ(showHelp(app, prompter, window), HelpResult::Shown);
    EXPECT_EQ(window.data(), first);
    EXPECT_EQ(window->browser().documentTitle(), u(u"首页"));
    EXPECT_EQ(prompter.prompts.size(), 2);
    EXPECT_TRUE(desktop.opened.isEmpty());
    // The pointer does not own the window, so the test deletes it here.
    delete window.data();
}

// In a program folder named in GBK (程序) the pages, and the pages their
// links lead to, are read by the folder's bytes: never the pages of the
// folder of its U+FFFD spelling.
TEST_F(FormMainTest, HelpPagesInAProgramFolderNamedInGbkAreShown)
{
    // The two folder names differ in their bytes, but the second is what the first turns into when
    // its undecodable bytes are replaced. A path that passes through an ordinary text conversion
    // would end up in the second folder.
    const QString gbk = test::textOf(test::kGbkProgram);
    const QString decoy = QString::fromUtf8(test::decoyOf(test::kGbkProgram));
    for (const QString &folder : {gbk, decoy}) {
        // Both folders get the same pages apart from this mark, so the text on show tells which
        // folder was read.
        const QString mark = folder == gbk ? u(u"本页") : u(u"别处");
        dir.write(folder + "/help/index.html",
                  (u(u"<html><head><title>首页</title></head><body>") + mark
                   + u(u"<a href=\"b.html\">下一页</a></body></html>")).toUtf8());
        dir.write(folder + "/help/b.html", (u(u"<html><body>第二页") + mark + "</body></html>").toUtf8());
    }
    QPointer<HelpWindow> window;
    EXPECT_EQ(showHelp(dir.path(gbk + "/"), prompter, window), HelpResult::Shown);
    ASSERT_FALSE(window.isNull());
    // The whole text is compared: the mark followed by the words of the link. The title is not
    // part of the plain text.
    EXPECT_EQ(window->browser().toPlainText(), u(u"本页下一页"));
    window->browser().setSource(QUrl("b.html"));
    EXPECT_EQ(window->browser().toPlainText(), u(u"第二页本页"));
    EXPECT_TRUE(prompter.prompts.isEmpty());
    delete window.data();
}

TEST_F(FormMainTest, TheHelpCommandShowsTheBuiltPagesInTheProgramsOwnWindow)
{
    const QDir built(test::binDir() + "help");
    ASSERT_TRUE(built.exists("index.html")) << "the build puts the help pages beside the program";
    for (const QString &name : built.entryList({"*.html"}, QDir::Files))
        ASSERT_TRUE(QFile::copy(built.filePath(name), dir.mkdir("program/help") + name));
    makeFiles(1);
    start();
    form->menus().tool("mnuReadme")->action()->trigger();
    // The browser is found by searching below the main window, so the help window has to be its
    // child object. The checks below add that it is nevertheless a window of its own.
    const auto *browser = form->findChild<QTextBrowser *>();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(browser->window()->isWindow());
    EXPECT_NE(browser->window(), form.get());
    EXPECT_TRUE(browser->toPlainText().contains(u(u"Sketra 软件说明")));
    EXPECT_TRUE(prompter.prompts.isEmpty());
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// The built help: every page is reached from the first, every link of a
// page leads to a page, and the keys page names the program's keys.
TEST_F(FormMainTest, EveryHelpPageIsReachedFromTheFirstAndEveryLinkLeadsToAPage)
{
    const QDir built(test::binDir() + "help");
    const QStringList pages = built.entryList({"*.html"}, QDir::Files);
    ASSERT_TRUE(pages.contains("index.html"));
    // The target is captured up to the closing quote or a #, so b.html#top yields b.html. A link
    // that is only #top does not match, as at least one character must come before the #.
    const QRegularExpression link(QStringLiteral("href=\"([^\"#]+)"));
    QStringList reached{"index.html"};
    // The list is also the queue of the walk: pages found are appended while the loop runs, and
    // the size is read again on each pass. A page is added only once, so pages that link back to
    // each other do not keep it going.
    for (int i = 0; i < reached.size(); ++i) {
        QFile page(built.filePath(reached[i]));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << reached[i].toStdString();
        const QString html = QString::fromUtf8(page.readAll());
        for (auto m = link.globalMatch(html); m.hasNext();) {
            const QString target = m.next().captured(1);
            EXPECT_TRUE(pages.contains(target)) << reached[i].toStdString() << " -> " << target.toStdString();
            // A target that is no page is reported above but not queued. Opening it would fail the
            // ASSERT and end the test before the remaining links were looked at.
            if (pages.contains(target) && !reached.contains(target))
                reached << target;
        }
    }
    // The walk yields the pages in the order of their links, so both lists are sorted before they
    // are compared.
    reached.sort();
    QStringList all = pages;
    all.sort();
    EXPECT_EQ(reached, all);

    QFile keys(built.filePath("keys.html"));
    ASSERT_TRUE(keys.open(QIODevice::ReadOnly));
    const QString keysPage = QString::fromUtf8(keys.readAll());
    for (const char *key : {"Ctrl+C", "Ctrl+X", "Ctrl+V", "Ctrl+A", "F2", "Del", "F5", "F7", "F8", "F9", "Ctrl+E"})
        EXPECT_TRUE(keysPage.contains(QLatin1String(key))) << key;
}

TEST_F(FormMainTest, TheAboutBoxOpensTheLinkAndClosesOnAClick)
{
    FormAbout about(desktop);
    about.show();
    EXPECT_EQ(about.windowTitle(), u(u"关于 Sketra"));
    controls::Tool *link = about.linkBar().tool("SmartUI1Link");
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->action()->toolTip(), u(u"点击链接到Torvane软件网站"));
    link->action()->trigger();
    EXPECT_EQ(desktop.opened, QStringList({MakerWebAddress}));
    EXPECT_TRUE(about.isVisible());

    // The press is sent to the box itself, at a point inside it, so it is handled by the box and
    // not by the link. The link's own trigger above has to leave the box open.
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&about, &click);
    EXPECT_FALSE(about.isVisible());
}

TEST_F(FormMainTest, TheAboutBoxsLinkStaysReadableUnderThePointer)
{
    FormAbout about(desktop);
    about.show();
    auto *bar = qobject_cast<QToolBar *>(about.linkBar().widget());
    QWidget *button = bar->widgetForAction(about.linkBar().tool("SmartUI1Link")->action());
    ASSERT_NE(button, nullptr);
    // How far the link's text stands out from what lies behind it.
    const auto contrast = [&] {
        const QRect r(button->mapTo(&about, QPoint(0, 0)), button->size());
        const QImage shot = about.grab(r).toImage();
        // A pixel near the corner of the button stands for the background, on the assumption that
        // no text reaches it.
        const QColor behind = shot.pixelColor(1, 1);
        int most = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                // The differences of the three channels are added up and the largest sum is kept.
                // Black on white would give 3 times 255, or 765, so the limit of 300 asks for
                // clearly visible text without fixing its colours.
                const QColor c = shot.pixelColor(x, y);
                most = std::max(most, std::abs(c.red() - behind.red()) + std::abs(c.green() - behind.green())
                                          + std::abs(c.blue() - behind.blue()));
            }
        return most;
    };
    EXPECT_GT(contrast(), 300);
    // No real pointer moves in a headless run, so the attribute that styles read for the hover
    // look is set by hand, together with the event that normally comes with it.
    button->setAttribute(Qt::WA_UnderMouse, true);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(button, &enter);
    button->update();
    EXPECT_GT(contrast(), 300) << "under the pointer";
}

TEST(Registration, RegistersByAbsolutePathAndReportsWhatFailed)
{
    TestDir dir;
    const Registration missing = registerLibrary(dir.path("libnothing.so"));
    EXPECT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error.contains(dir.path("libnothing.so")));

    // This file exists, unlike the one above, but cannot be loaded. It covers the failure that
    // comes from the loader and not from a missing path.
    const Registration notALibrary = registerLibrary(dir.write("libfake.so", "not an ELF file"));
    EXPECT_FALSE(notALibrary.ok());
    EXPECT_FALSE(notALibrary.error.isEmpty());

    // A pipe is never opened as a library.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path("libpipe.so")).constData(), 0600), 0);
    EXPECT_FALSE(registerLibrary(dir.path("libpipe.so")).ok());

    // The results come in the order of ProgramLibraries, one for each, which lets the loop match
    // them by index.
    const QList<Registration> all = registerProgramLibraries(sketra::test::binDir());
    ASSERT_EQ(all.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(all[i].ok()) << all[i].error.toStdString();
        EXPECT_EQ(all[i].library, QFileInfo(sketra::test::binDir() + ProgramLibraries[i]).absoluteFilePath());
    }
    // Creating one object by its class id and another by its name shows that the registrations can
    // be used, beyond being reported as good.
    EXPECT_NO_THROW(com::createObject(brantel::CLSID_Brantel));
    EXPECT_NO_THROW(com::createObject(QStringLiteral("DDVueLib.DDVue")));
}

TEST(Registration, ACurrentRegistrationIsLeftAloneAndAChangedLibraryRegisteredAgain)
{
    TestDir dir;
    // The test works on its own copies of the three libraries, because it replaces one and
    // unregisters another, which must not happen to the build's files.
    const QString program = sketra::test::programFolder(dir, {BrantelLibrary, ThumbnailLibrary, DDVueLibrary});
    const QString folder = program + "/";
    const QString hive = reg::Registry().hivePath(reg::Root::ClassesRoot);
    for (const Registration &r : registerProgramLibraries(folder))
        ASSERT_TRUE(r.ok()) << r.error.toStdString();

    struct stat before{};
    ASSERT_EQ(::stat(QFile::encodeName(hive).constData(), &before), 0);
    for (const Registration &r : registerProgramLibraries(folder))
        EXPECT_TRUE(r.current) << r.library.toStdString();
    struct stat after{};
    ASSERT_EQ(::stat(QFile::encodeName(hive).constData(), &after), 0);
    // An unchanged inode shows that the hive file was not replaced by a new one, so the second run
    // reported the libraries as current without a rewrite.
    EXPECT_EQ(after.st_ino, before.st_ino) << "the hive was rewritten";

    // A library put there anew (an update) is registered again, by itself;
    // so is one whose registration was removed.
    const QString copy = dir.path("copy.so");
    // The copy is made while the original still exists, so it is certainly a different file,
    // though its path after the rename and its bytes are the same. Registration therefore has to
    // notice the new file itself and cannot go by path or content.
    ASSERT_TRUE(QFile::copy(folder + ThumbnailLibrary, copy));
    ASSERT_TRUE(QFile::remove(folder + ThumbnailLibrary));
    ASSERT_TRUE(QFile::rename(copy, folder + ThumbnailLibrary));
    // The third library stays in place as it was and only its registration is taken away, which is
    // the other reason to register again.
    EXPECT_EQ(sketra::test::tool("regsvr", {"/u", "/s", folder + DDVueLibrary}).code, 0);
    // One run meets all three situations: the first library is untouched and stays current, the
    // second was replaced and the third was unregistered. Only the last two are registered again.
    const QList<Registration> changed = registerProgramLibraries(folder);
    ASSERT_EQ(changed.size(), 3);
    EXPECT_TRUE(changed[0].current);
    EXPECT_FALSE(changed[1].current);
    EXPECT_TRUE(changed[1].ok()) << changed[1].error.toStdString();
    EXPECT_FALSE(changed[2].current);
    EXPECT_TRUE(changed[2].ok()) << changed[2].error.toStdString();
    // A further run finds everything current, so the repair was recorded and will not be repeated
    // at each start.
    for (const Registration &r : registerProgramLibraries(folder))
        EXPECT_TRUE(r.current) << r.library.toStdString();
    // The other tests create from the build's own libraries.
    registerProgramLibraries(sketra::test::binDir());
}

} // namespace
} // namespace sketra
