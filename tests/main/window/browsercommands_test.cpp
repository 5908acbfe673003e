// The main window's commands on its file lists, driven headless on a real
// window with its lists: the three check marks, the filters, the page boxes
// and "Go", the splitter's bounds, the removal of vanished files on a tab
// switch, the right-click menu and the own drawing program.

#include "main/dialogs/formproperty.h"
#include "main/window/browsercommands.h"
#include "main/window/browserlists.h"
#include "main/window/formmain.h"
#include "main/browser/pagebox.h"
#include "main/window/registration.h"
#include "main/window/splitterrule.h"
#include "main/window/toolsync.h"
#include "main/app/usersettings.h"

#include "platform/com/activation.h"
#include "platform/controls/smartui.h"
#include "platform/settings/settings.h"
#include "platform/ui/scripted.h"
#include "testenv.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace sketra {
namespace {

using sketra::test::TestDir;

// Types as the keyboard does: a key press with its character.
void type(QLineEdit &box, const QString &text)
{
    for (QChar c : text) {
        // The key code is 0 and only the text carries the character, so a filter on the box has to
        // judge by the text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &press);
    }
}

// Like type(), but with a real key code, for keys such as Return and Backspace that a line edit
// tells apart by their code.
void press(QLineEdit &box, Qt::Key key, const QString &text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&box, &event);
}

// Records the commands that ran.
struct Ran {
    // The connection keeps a pointer to this object, so it must not be copied or moved, and it has
    // to live as long as commands may still run.
    explicit Ran(BrowserCommands &c)
    {
        QObject::connect(&c, &BrowserCommands::commandRan, &c, [this](const QString &key) { keys << key; });
    }
    QStringList keys;
};


// SetUp() prepares the folders and start() builds the window, so a test changes stored settings or
// adds files for the first listing before it calls start().
class BrowserCommandsTest : public ::testing::Test {
protected:
    // Runs once for the suite and registers the library from the test's binary folder, so that
    // SetUp() can create its object by class id.
    static void SetUpTestSuite()
    {
        const Registration r = registerLibrary(sketra::test::binDir() + BrantelLibrary);
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
    }

    void SetUp() override
    {
        state.Brantel = com::create<brantel::_Brantel>(brantel::CLSID_Brantel.toString());
        // cleanPath() drops the trailing slash, so "/" is added when a name is appended; the
        // drawings path keeps its own and takes names directly.
        program = QDir::cleanPath(dir.mkdir("program"));
        // The program folder is a private copy because the window writes there as well: the tests
        // find skbk.tmp in it.
        for (const char *name : {"imageDB.dat", "skbk.bmp"})
            ASSERT_TRUE(QFile::copy(sketra::test::binDir() + name, program + "/" + name)) << name;
        drawings = dir.mkdir("drawings");
    }

    void TearDown() override
    {
        // Taken down in the reverse order of start(): the commands were built on the lists and the
        // form, the lists on the form. Running it a second time does no harm, which the test that
        // restarts the window in a loop relies on.
        commands.reset();
        lists.reset();
        if (form)
            form->close();
        form.reset();
    }

    // Files "f01.dwg" … in the drawings folder.
    QStringList makeFiles(int count)
    {
        QStringList paths;
        // Two digits with a leading zero, "f01" to "f99", so the order by name is the order by
        // number. From 100 on this no longer holds, and the test with 150 files compares counts
        // only.
        for (int i = 1; i <= count; ++i)
            paths << dir.write(QStringLiteral("drawings/f%1.dwg").arg(i, 2, 10, QChar(u'0')), "not a drawing");
        return paths;
    }

    // Starts the window on the drawings folder with every file shown.
    void start(const char *pageSize = "100")
    {
        // Stored before the window is made, so that it finds them when it starts. The filter mode
        // stored here is the one the tests know as AllFiles.
        store.save(SettingsApp, SettingsSection, "OpenMode", "2");
        store.save(SettingsApp, SettingsSection, "OpenFolder", drawings);
        store.save(SettingsApp, SettingsSection, "FilterMode", "2");
        store.save(SettingsApp, SettingsSection, "PageSize", pageSize);
        state.StartingUp = true;
        form = std::make_unique<FormMain>(MainServices{state, store, prompter, dialogs, desktop}, program);
        ASSERT_TRUE(form->initialize());
        // The lists and commands are in place before load(), so the first listing already has them
        // to work with.
        lists = std::make_unique<BrowserLists>(*form);
        commands = std::make_unique<BrowserCommands>(*form, *lists);
        // Takes the place of opening the menu on the screen: only the position asked for is kept,
        // and the test reads the entries from the menu itself.
        commands->setPopupOpener([this](const QPoint &at) { popupsAt << at; });
        form->resize(1000, 700);
        form->load();
        QApplication::processEvents();
    }

    FileListView &list(int tab) const { return lists->view(tab); }
    QAbstractItemView &itemView(int tab) const { return *list(tab).view(); }
    // The point is in the viewport's coordinates, the ones mouseUp() takes.
    QPoint centreOf(int tab, int row) const
    {
        return itemView(tab).visualRect(list(tab).model().index(row, 0)).center();
    }
    // clear() also drops the current index. Each row is then added to the selection and made
    // current, so {1, 3} leaves both selected and row 3 current. No click is sent; a test that
    // needs one calls itemClick().
    void select(int tab, std::initializer_list<int> rows)
    {
        QItemSelectionModel &s = *list(tab).selection();
        s.clear();
        for (int row : rows)
            s.setCurrentIndex(list(tab).model().index(row, 0),
                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // The shown entries of the right-click menu, "-" for a separator.
    QStringList popupEntries() const
    {
        QStringList out;
        for (QAction *a : form->popup().tool("drpMenu")->menu()->actions())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    QString panel(const char *key) const { return form->statusbar().tool(key)->text(); }

    // Members are destroyed from the last to the first. The folder comes first and the services
    // before the window, so they outlast the window that was given them.
    TestDir dir;
    QString program;
    QString drawings;
    AppState state;
    settings::Store store{dir.path("registry")};
    ui::ScriptedPrompter prompter;
    ui::ScriptedDialogs dialogs;
    ui::RecordingDesktop desktop;
    std::unique_ptr<FormMain> form;
    std::unique_ptr<BrowserLists> lists;
    std::unique_ptr<BrowserCommands> commands;
    QList<QPoint> popupsAt;
};

// ---- Check marks -------------------------------------------------------------------------

TEST_F(BrowserCommandsTest, EachOptionFromEachPlaceMovesTheThreeMarksTogetherAndRunsOnce)
{
    makeFiles(3);
    start();
    int builds = 0;
    // Counts the listings and still does the real work, so the lists stay filled.
    form->setFolderPageBuilder([&](const QString &folder, qint16 &page) {
        ++builds;
        lists->showFolderPage(folder, page);
    });
    Ran ran(*commands);

    struct Case {
        MarkGroup group;
        int row;
        int place;  // 0 menu bar, 1 tool bar, 2 right-click menu
        const char *command;
        FileFilter filterMode;  // filters: the mode it leaves
    };
    // Nine rows for each group, every option from every place once. Neighbouring rows of a group
    // never pick the same option, and the first ones differ from the starting state, thumbnails
    // and all files, so each trigger has something to change.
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
    // Indexed by the row of the view group, so the order must be that of its mark rows.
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
        // Triggering the action lets the clicked entry change its own mark, as a user's click
        // does; the other two places have to be brought along by the command.
        places[c.place]->tool(keys[c.place])->action()->trigger();

        // Setting the marks in the other two places must not run the command again. Whatever the
        // place, the key reported is that of the menu bar.
        ASSERT_EQ(ran.keys.size(), 1);
        EXPECT_EQ(ran.keys[0], c.command);
        for (size_t r = 0; r < rows.size(); ++r) {
            const bool on = int(r) == c.row;
            EXPECT_EQ(form->menus().tool(rows[r].menu)->isChecked(), on) << rows[r].menu;
            EXPECT_EQ(form->toolbar().tool(rows[r].tool)->isChecked(), on) << rows[r].tool;
            EXPECT_EQ(form->popup().tool(rows[r].popup)->isChecked(), on) << rows[r].popup;
        }
        // The flag is shared state of the window and has to be down again once the marks are set.
        EXPECT_FALSE(state.ToolSync);
        if (c.group == MarkGroup::View) {
            EXPECT_EQ(list(0).mode(), modes[c.row]);
            EXPECT_EQ(list(1).mode(), modes[c.row]);
            // Changing the view only redraws what is listed; the folder is not read again.
            EXPECT_EQ(builds, 0);
        } else {
            EXPECT_EQ(state.Settings.FilterMode, c.filterMode);
            EXPECT_EQ(builds, 1);  // listed again, and no second dispatch
        }
    }
}

TEST_F(BrowserCommandsTest, AFilterBeforeTheWindowHasLoadedChangesNothingAndNoMarkDrifts)
{
    makeFiles(2);
    start();
    int builds = 0;
    form->setFolderPageBuilder([&](const QString &, qint16 &) { ++builds; });
    // start() has finished loading, so the flag is raised again to put the window back into the
    // state before that.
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

TEST_F(BrowserCommandsTest, ThePreviewableFilterReadsItsTypesAfresh)
{
    makeFiles(1);
    start();
    // Saved after start(), so the state can only get this value if the click reads the store
    // again.
    store.save(SettingsApp, SettingsSection, "FilterFile", "*.dwg;*.bmp");
    form->toolbar().tool("tbrFilterFile")->action()->trigger();
    EXPECT_EQ(state.Settings.FilterFile, "*.dwg;*.bmp");
    EXPECT_EQ(state.Settings.FilterMode, FileFilter::Previewable);
}

// ---- Splitter ------------------------------------------------------------------------------

TEST(SplitterRule, KeepsTheLeftColumnAndThePreviewInBounds)
{
    struct Case {
        PaneSize in;
        bool previewOn;
        PaneSize out;
    };
    // The width is held between 2200 and 6000 and the height goes no higher than 6000: 1500
    // becomes 2200, 7000 becomes 6000, and a height of 6001 becomes 6000. Values on a bound stay
    // as they are.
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

TEST_F(BrowserCommandsTest, DraggingTheSplitterOutOfBoundsSnapsBack)
{
    start();
    // The window is shown and its events handled first, so that the splitter has a real size to
    // divide.
    form->show();
    QApplication::processEvents();
    form->setLeftColumnWidth(1500);
    form->paneResized();
    // Compared with some play: a width from 2185 to 2215 passes.
    EXPECT_NEAR(form->leftColumnWidth(), 2200, 15);
    form->setLeftColumnWidth(7000);
    form->paneResized();
    EXPECT_NEAR(form->leftColumnWidth(), 6000, 15);

    form->menus().tool("mnuPreWindow")->action()->trigger();  // preview off
    ASSERT_FALSE(form->menus().tool("mnuPreWindow")->isChecked());
    // 3000 would be a valid height with the preview on, so the 0 below comes from its being off.
    form->setPreviewHeight(3000);
    form->paneResized();
    EXPECT_EQ(form->previewHeight(), 0);
}

// ---- Settings in other spellings ------------------------------------------------------------

TEST_F(BrowserCommandsTest, ASideOrPageSizeInAnotherNumberSpellingIsUsedAsThatNumber)
{
    // Made once, ahead of the loop: ending a window leaves the files on disk, so each case lists
    // the same 150.
    makeFiles(150);
    struct Case {
        const char *thumbWidth;
        const char *pageSize;
        int side;   // the scaled frame's side: ThumbWidth + 20
        int shown;  // items on the first page
        int pages;
    };
    // Fractions are rounded first and checked against the range afterwards. 130.4 becomes 130 and
    // gives a side of 150, while 130.6 becomes 131 and falls back to a side of 100. Likewise 300.4
    // is 300 and fits all 150 files on one page, but 300.6 is 301 and gives pages of 100, so two
    // of them.
    const Case cases[] = {
        {"90.0", "1e2", 110, 100, 2},
        {"1e2", "100.4", 120, 100, 2},
        {"100.4", "90.0", 120, 90, 2},
        {"130.4", "300.4", 150, 150, 1},
        {"130.6", "300.6", 100, 100, 2},  // rounded beyond the range: the defaults
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.thumbWidth) + " " + c.pageSize);
        // start() does not write this setting, so it is saved here, before the window reads it.
        store.save(SettingsApp, SettingsSection, "ThumbWidth", c.thumbWidth);
        start(c.pageSize);
        EXPECT_EQ(QImage(program + "/skbk.tmp").size(), QSize(c.side, c.side));
        EXPECT_EQ(list(0).model().rowCount(), c.shown);
        EXPECT_EQ(state.FolderPage.count, c.pages);
        EXPECT_TRUE(prompter.prompts.isEmpty());
        // Ends this window so that the next case starts a new one with the settings then stored.
        TearDown();
    }
}

// ---- Page boxes and "Go" ---------------------------------------------------------------------

TEST(PageBox, TakesDigitsOnly)
{
    QLineEdit box;
    makeDigitBox(box);
    type(box, "12a");
    EXPECT_EQ(box.text(), "12");
    press(box, Qt::Key_Return, "\r");
    press(box, Qt::Key_Backspace, "\b");
    EXPECT_EQ(box.text(), "12");
    // The box holds four characters: after "12" it takes the 3 and the 4 and drops the 5.
    type(box, "345");
    EXPECT_EQ(box.text(), "1234");
}

TEST(PageBox, GoAsksForThePageOfTheBox)
{
    struct Case {
        const char *text;
        qint16 page;
    };
    // Blank text and text that is no number give page 1. Numbers come back as typed, 0 and 9999
    // included; fitting them to the pages that exist is left to "Go".
    const Case cases[] = {{"", 1}, {"  ", 1}, {"0", 0}, {" 3 ", 3}, {"9999", 9999}, {"x1", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pageOfBox(c.text), c.page);
    }
}

TEST_F(BrowserCommandsTest, GoShowsTheClampedPage)
{
    makeFiles(60);
    start("25");
    // 60 files at 25 a page make pages of 25, 25 and 10.
    ASSERT_EQ(state.FolderPage.count, 3);
    QLineEdit *box = form->listTab(0).pageBox;
    QPushButton *go = form->listTab(0).go;
    struct Case {
        const char *text;
        qint16 page;
    };
    // Each entry leads to another page than the one shown before it, so a "Go" that did nothing
    // would be noticed. "0" ends on page 1 and "9999" on page 3, the last.
    const Case cases[] = {{"2", 2}, {"", 1}, {"3", 3}, {"0", 1}, {"9999", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        box->setText(c.text);
        go->click();
        EXPECT_EQ(state.FolderPage.current, c.page);
    }
    // The paging buttons step from the page shown.
    form->listTab(0).paging[0]->click();
    EXPECT_EQ(state.FolderPage.current, 1);
    form->listTab(0).paging[2]->click();
    EXPECT_EQ(state.FolderPage.current, 2);
    form->listTab(0).paging[3]->click();
    EXPECT_EQ(state.FolderPage.current, 3);
    form->listTab(0).paging[1]->click();
    EXPECT_EQ(state.FolderPage.current, 2);
}

TEST_F(BrowserCommandsTest, GoOnTheSearchTabReadsItsOwnPageBox)
{
    const QStringList files = makeFiles(60);
    start("25");
    for (const QString &path : files) {
        const QFileInfo info(path);
        // The hits are put into the state by hand, so no search has to run.
        SearchRecord hit;
        hit.Name = info.fileName();
        hit.Folder = drawings;
        hit.FullPath = path;
        hit.Size = info.size();
        hit.Attributes = 32;
        state.SearchResults.append(hit);
    }
    // The count is a field of its own and has to be kept in step with the list of hits.
    state.SearchResultCount = qint32(state.SearchResults.size());
    form->tabs().setCurrentIndex(1);
    // The two boxes hold different numbers: reading the wrong one would show page 2 instead of 3.
    form->listTab(0).pageBox->setText("2");
    form->listTab(1).pageBox->setText("3");
    form->listTab(1).go->click();
    EXPECT_EQ(state.SearchPage.current, 3);
    // Page 3 holds what is left after two pages of 25, so 60 - 50 = 10.
    EXPECT_EQ(list(1).model().rowCount(), 10);
    form->listTab(1).paging[0]->click();
    EXPECT_EQ(state.SearchPage.current, 1);
    EXPECT_EQ(list(1).model().path(0), files[0]);
    EXPECT_EQ(state.FolderPage.current, 1);
    // Back and forth, the status text follows the shown list.
    form->tabs().setCurrentIndex(0);
    form->tabs().setCurrentIndex(1);
    EXPECT_EQ(panel("sbrList"), QString::fromUtf8(" 总共搜索到 60 个文件, 分为 3 页显示, 当前为第 1 页"));
}

// ---- Tabs and vanished items ----------------------------------------------------------------------

TEST_F(BrowserCommandsTest, FilesDeletedOutsideAreDroppedOnATabSwitchAndNothingStaysSelected)
{
    const QStringList files = makeFiles(10);
    start();
    ASSERT_EQ(list(0).model().rowCount(), 10);
    // Rows 2 and 3 are about to be deleted, rows 1 and 7 stay. The selection must go for the
    // remaining ones too.
    select(0, {1, 2, 3, 7});
    ASSERT_TRUE(QFile::remove(files[2]));
    ASSERT_TRUE(QFile::remove(files[3]));

    // Leaving the tab and coming back is what makes the list look for its files again.
    form->tabs().setCurrentIndex(1);
    form->tabs().setCurrentIndex(0);

    ASSERT_EQ(list(0).model().rowCount(), 8);
    for (int row = 0; row < 8; ++row)
        EXPECT_NE(list(0).model().path(row), files[2]) << row;
    // With two of ten rows gone, the fifth file moves up from row 4 to row 2.
    EXPECT_EQ(list(0).model().path(2), files[4]);
    EXPECT_FALSE(list(0).selection()->hasSelection());
    EXPECT_EQ(list(0).currentRow(), -1);
    EXPECT_FALSE(form->menus().tool("mnuDelete")->isEnabled());
    EXPECT_FALSE(form->toolbar().tool("tbrProperty")->isEnabled());
}

TEST_F(BrowserCommandsTest, TheSearchTabHidesFilterAndRefreshUntilTheFolderTabIsBack)
{
    makeFiles(3);
    start();
    // This separator is still hidden right after the start and appears with the return to the
    // folder tab, so below it is expected among the visible ones.
    EXPECT_FALSE(form->menus().tool("mnuS7")->isVisible());
    form->tabs().setCurrentIndex(1);
    // No search has run, so there is nothing to count and the panel is empty.
    EXPECT_EQ(panel("sbrList"), "");
    for (const char *key : {"mnuFilterMode", "mnuRefresh", "mnuS7", "mnuS8"})
        EXPECT_FALSE(form->menus().tool(key)->isVisible()) << key;
    for (const char *key : {"tbrFilterMode", "tbrRefresh", "tbrS3", "tbrS4"})
        EXPECT_FALSE(form->toolbar().tool(key)->isVisible()) << key;

    form->tabs().setCurrentIndex(0);
    for (const char *key : {"mnuFilterMode", "mnuRefresh", "mnuS7", "mnuS8"})
        EXPECT_TRUE(form->menus().tool(key)->isVisible()) << key;
    for (const char *key : {"tbrFilterMode", "tbrRefresh", "tbrS3", "tbrS4"})
        EXPECT_TRUE(form->toolbar().tool(key)->isVisible()) << key;
    EXPECT_TRUE(panel("sbrList").startsWith(QString::fromUtf8(" 总共 3 个文件"))) << panel("sbrList").toStdString();

    // Refresh from the search tab brings the folder tab back.
    form->tabs().setCurrentIndex(1);
    // Only the folder tab can be refreshed, so the command switches to it first.
    form->menus().tool("mnuRefresh")->action()->trigger();
    EXPECT_EQ(form->tabs().currentIndex(), 0);
}

// ---- The right-click menu --------------------------------------------------------------------------

TEST_F(BrowserCommandsTest, ThePopupShowsTheCommandsOfWhatLiesUnderThePointer)
{
    makeFiles(3);
    start();
    const QStringList item = {"用AutoCAD打开", "插块(N)", "-", "查看(&S)", "自定义打开", "转换(&H)", "-",
                              "剪切(&T)", "复制(&C)", "复制..包含专业属性", "复制专业属性", "粘贴专业属性", "-",
                              "复制到..", "移动到..", "删除(&D)", "重命名(&E)", "-", "属性(&O)"};
    const QStringList folderSpace = {"粘贴(&P)", "-", "文件列表(&I)", "文件过滤(&F)", "-", "全选(&L)", "刷新(&R)"};
    const QStringList searchSpace = {"文件列表(&I)", "-", "全选(&L)"};

    const QPoint onItem = centreOf(0, 1);
    // The handler is called directly and answers true when it has opened a menu; the position it
    // hands on is the viewport's point mapped to the screen.
    ASSERT_TRUE(commands->mouseUp(0, Qt::RightButton, onItem));
    EXPECT_EQ(popupEntries(), item);
    ASSERT_EQ(popupsAt.size(), 1);
    EXPECT_EQ(popupsAt.last(), itemView(0).viewport()->mapToGlobal(onItem));

    // Three pixels in from the lower right corner, well past three items. The assertion below
    // makes sure that nothing lies there in the view's current layout.
    const QPoint empty(itemView(0).viewport()->width() - 3, itemView(0).viewport()->height() - 3);
    ASSERT_FALSE(itemView(0).indexAt(empty).isValid());
    ASSERT_TRUE(commands->mouseUp(0, Qt::RightButton, empty));
    EXPECT_EQ(popupEntries(), folderSpace);
    EXPECT_EQ(popupsAt.last(), itemView(0).viewport()->mapToGlobal(empty));

    form->tabs().setCurrentIndex(1);
    // No search has run, so this list is empty and any point in it is free space.
    ASSERT_TRUE(commands->mouseUp(1, Qt::RightButton, QPoint(5, 5)));
    EXPECT_EQ(popupEntries(), searchSpace);
}

TEST_F(BrowserCommandsTest, ARightClickClicksTheItemBeforeTheMenuIsComposed)
{
    const QStringList files = makeFiles(3);
    start();
    // Another file is selected and clicked first, so that a menu composed for the old selection
    // could not pass.
    select(0, {0});
    lists->itemClick(files[0]);
    ASSERT_EQ(panel("sbrSpring"), " " + files[0]);

    // No left click comes before this. The selection, the status text and the enabled entries all
    // have to change to the third file through the right click alone.
    ASSERT_TRUE(commands->mouseUp(0, Qt::RightButton, centreOf(0, 2)));
    EXPECT_EQ(state.SelectedFiles, QStringList{files[2]});
    EXPECT_EQ(panel("sbrSpring"), " " + files[2]);
    EXPECT_EQ(list(0).currentRow(), 2);
    EXPECT_TRUE(form->popup().tool("drpCopy")->isEnabled());
    EXPECT_TRUE(form->popup().tool("drpRename")->isEnabled());
}

TEST_F(BrowserCommandsTest, AReleasedRightButtonOverTheListOpensTheMenuThere)
{
    const QStringList files = makeFiles(3);
    start();
    form->show();
    QApplication::processEvents();
    QWidget *viewport = itemView(0).viewport();
    const QPoint at = centreOf(0, 1);
    // Sent as Qt events rather than by calling mouseUp(), to check that the list passes its
    // viewport's mouse events on to the commands.
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // On a release the button is named as the cause but is no longer among those held down, hence
    // NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    ASSERT_EQ(popupsAt.size(), 1);
    EXPECT_EQ(popupsAt[0], viewport->mapToGlobal(at));
    EXPECT_EQ(state.SelectedFiles, QStringList{files[1]});
    EXPECT_TRUE(form->popup().tool("drpDelete")->isVisible());
}

TEST_F(BrowserCommandsTest, APasteIsOfferedOnlyWhenAClipboardHoldsSomething)
{
    const QStringList files = makeFiles(3);
    start();
    const QPoint empty(itemView(0).viewport()->width() - 3, itemView(0).viewport()->height() - 3);
    commands->mouseUp(0, Qt::RightButton, empty);
    EXPECT_FALSE(form->popup().tool("drpPaste")->isEnabled());

    commands->mouseUp(0, Qt::RightButton, centreOf(0, 0));
    // The two paste entries depend on different clipboards, files for one and attributes for the
    // other, so each is checked before and after its own is filled.
    EXPECT_FALSE(form->popup().tool("drpProPaste")->isEnabled());
    // Copies the first file, which the right click above has made the selected one.
    form->popup().tool("drpCopy")->action()->trigger();
    EXPECT_EQ(state.FileClipboard, QStringList{files[0]});
    EXPECT_EQ(state.ClipboardMode, "Copy");

    commands->mouseUp(0, Qt::RightButton, empty);
    EXPECT_TRUE(form->popup().tool("drpPaste")->isEnabled());

    // One filled field is enough for the attribute clipboard to count as holding something.
    state.AttributeClipboard[4] = "A1";
    commands->mouseUp(0, Qt::RightButton, centreOf(0, 1));
    EXPECT_TRUE(form->popup().tool("drpProPaste")->isEnabled());
}

TEST_F(BrowserCommandsTest, ALeftClickOnEmptySpaceClearsButOpensNoMenu)
{
    const QStringList files = makeFiles(3);
    start();
    select(0, {0, 1});
    lists->itemClick(files[1]);
    const QPoint empty(itemView(0).viewport()->width() - 3, itemView(0).viewport()->height() - 3);
    // False means that no menu was opened; clearing the selection, the two panels and the preview
    // happens all the same.
    EXPECT_FALSE(commands->mouseUp(0, Qt::LeftButton, empty));
    EXPECT_TRUE(popupsAt.isEmpty());
    EXPECT_FALSE(list(0).selection()->hasSelection());
    EXPECT_EQ(panel("sbrFile"), "");
    EXPECT_EQ(panel("sbrSpring"), "");
    EXPECT_FALSE(form->menus().tool("mnuDelete")->isEnabled());
    EXPECT_FALSE(form->previewPane().isVisible());
}

TEST_F(BrowserCommandsTest, TheClipboardKeysKeepTheSelectedPathsAndTheirMode)
{
    const QStringList files = makeFiles(4);
    start();
    struct Case {
        const char *key;
        const char *mode;
    };
    for (const Case &c : {Case{"drpCut", "Cut"}, Case{"drpCopy", "Copy"}, Case{"drpXcopy", "Xcopy"}}) {
        SCOPED_TRACE(c.key);
        // Selected anew for each key, so that the three cases start alike and differ only in the
        // mode they leave.
        select(0, {1, 3});
        form->toolClick(c.key);
        EXPECT_EQ(state.FileClipboard, (QStringList{files[1], files[3]}));
        EXPECT_EQ(state.ClipboardMode, c.mode);
    }
}

TEST_F(BrowserCommandsTest, PropertiesOpenForTheCurrentItemOfTheShownList)
{
    const QStringList files = makeFiles(3);
    start();
    select(0, {2});
    QString shown;
    // The dialog is modal and toolClick() returns only once it is closed, so the reading and
    // closing are queued beforehand and run inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<FormProperty *>(QApplication::activeModalWidget())) {
            shown = dialog->target();
            dialog->close();
        }
    });
    form->toolClick("drpProperty");
    EXPECT_EQ(shown, files[2]);
}

TEST_F(BrowserCommandsTest, AFileRenamedInItsPropertiesShowsUnderItsNewNameInEitherList)
{
    const QStringList files = makeFiles(3);
    start();
    for (const QString &path : files) {
        const QFileInfo info(path);
        // The same three files are entered as search hits, so both lists have an entry for each
        // file that gets renamed.
        state.SearchResults.append({info.fileName(), drawings, path, info.size(), 32});
    }
    state.SearchResultCount = qint32(state.SearchResults.size());
    // Renames the current item through its properties dialog.
    const auto rename = [&](const QString &name) {
        QTimer::singleShot(0, [&] {
            if (auto *dialog = qobject_cast<FormProperty *>(QApplication::activeModalWidget())) {
                dialog->Text1()->setText(name);
                // setText() does not send textEdited, which comes only with a user's typing, so
                // the signal is sent by hand.
                emit dialog->Text1()->textEdited(name);
                dialog->CommandOK_Click();
            }
        });
        form->toolClick("drpProperty");
    };

    select(0, {1});
    rename("folder.dwg");
    const QString onFolderTab = drawings + "folder.dwg";
    EXPECT_TRUE(QFile::exists(onFolderTab));
    QStringList listed;
    for (int row = 0; row < list(0).model().rowCount(); ++row)
        listed << list(0).model().path(row);
    // The renamed file leaves row 1 and stands last, after the two that kept their names.
    EXPECT_EQ(listed, QStringList({files[0], files[2], onFolderTab}));

    form->tabs().setCurrentIndex(1);
    lists->showSearchPage(state.SearchPage.current);
    // The hit renamed on the folder tab is gone from the search list.
    ASSERT_EQ(list(1).model().rowCount(), 2);
    ASSERT_EQ(list(1).model().path(1), files[2]);
    select(1, {1});
    rename("search.dwg");
    const QString onSearchTab = drawings + "search.dwg";
    // Row 1 of the list is record 2 here: the record of the file renamed earlier is still in the
    // results but has no row. A row number therefore must not be used as an index into them.
    EXPECT_EQ(state.SearchResults[2].FullPath, onSearchTab);
    EXPECT_EQ(state.SearchResults[2].Name, "search.dwg");
    EXPECT_EQ(list(1).model().path(1), onSearchTab);
    EXPECT_EQ(list(1).model().item(1).name, "search.dwg");
}

// ---- The own drawing program ---------------------------------------------------------------------------

TEST_F(BrowserCommandsTest, TheOwnProgramGetsThePathAsOneArgument)
{
    // Quotes, blanks, "$(x)" and ";" would be split up or carried out if the path ever went
    // through a shell's command line.
    const QString odd = dir.write("drawings/a \"b\" c's $(x) ;.dwg", "not a drawing");
    const QString out = dir.path("args.txt");
    // The script writes the number of its arguments and the first of them to a side file and then
    // renames it, so the file the test waits for appears with its content complete.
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
    form->toolClick("drpOpenProc");

    // The program runs as a process of its own, so its result is awaited, for 20 seconds at the
    // most.
    QDeadlineTimer deadline(20000);
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(sketra::test::readAll(out)), "1\n" + odd + "\n");
}

TEST_F(BrowserCommandsTest, TheOwnProgramIsNotStartedWhenItIsGone)
{
    makeFiles(1);
    start();
    QStringList started;
    // Stands in for starting a process and reports success, so an attempt would show up in the
    // list instead of running something.
    commands->setLauncher([&](const QString &program, const QStringList &) {
        started << program;
        return true;
    });
    select(0, {0});
    state.Settings.DwgProc = dir.path("gone/proc");
    form->toolClick("drpOpenProc");
    // A folder exists on disk but is no program, so checking that the path exists is not enough.
    state.Settings.DwgProc = dir.mkdir("afolder");
    form->toolClick("drpOpenProc");
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(BrowserCommandsTest, KeysOfCommandsStillToComeReachAHandlerThatChangesNothing)
{
    const QStringList files = makeFiles(2);
    start();
    Ran ran(*commands);
    select(0, {0});
    for (const char *key : {"drpDelete", "drpRename", "drpPaste", "tbrSetting", "tbrSee", "tbrOpenCadR14"})
        form->toolClick(key);
    // Each of the six keys is reported as run, which shows that it reached a handler, while the
    // file and the rows stay as they were.
    EXPECT_EQ(ran.keys.size(), 6);
    EXPECT_TRUE(QFile::exists(files[0]));
    EXPECT_EQ(list(0).model().rowCount(), 2);
    // Keys without an action run nothing.
    ran.keys.clear();
    for (const char *key : {"tbrS1", "tbrOpenCdr9", "drpOpenCdr10", "drpMenu", "drpViewMode"})
        form->toolClick(key);
    EXPECT_EQ(ran.keys.size(), 0);

    // Once the handlers are gone the window's keys do nothing.
    commands.reset();
    form->toolClick("drpCopy");
    form->runCommand("mnuViewList");
    // Thumbnails is the mode from the start; had the command still run, this would be List.
    EXPECT_EQ(list(0).mode(), FileListView::Mode::Thumbnails);
}

} // namespace
} // namespace sketra
