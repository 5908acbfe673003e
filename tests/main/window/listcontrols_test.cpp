// SPDX-License-Identifier: MIT
// The controls around the main window's lists, driven headless on a real
// window: the page boxes and "Go", the paging buttons, the tab switch with
// the removal of vanished files, and the right-click menu.

#include "main/browser/pagebox.h"

#include "windowfixture.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace sketra {
namespace {

using ListControlsTest = test::WindowTest;

// Types as the keyboard does: a key press with its character.
void type(QLineEdit &box, const QString &text)
{
    // The key code is 0, so the box can only judge the character in the event's text. sendEvent
    // delivers at once and takes no ownership, which is why the event may live on the stack and
    // the caller can read the box right after.
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &press);
    }
}

// For keys that have a code of their own. The text is the control character a real keyboard sends
// along, so a filter that looks at characters sees it too.
void press(QLineEdit &box, Qt::Key key, const QString &text)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&box, &event);
}

// ---- Page boxes and "Go" ---------------------------------------------------------------------

TEST(PageBox, TakesDigitsOnly)
{
    QLineEdit box;
    makeDigitBox(box);
    type(box, "12a");
    EXPECT_EQ(box.text(), "12");
    // Neither key may change the text: Return adds nothing, and Backspace leaves both digits
    // standing.
    press(box, Qt::Key_Return, "\r");
    press(box, Qt::Key_Backspace, "\b");
    EXPECT_EQ(box.text(), "12");
    // The box holds at most four digits: "12" takes 3 and 4, and the 5 is refused.
    type(box, "345");
    EXPECT_EQ(box.text(), "1234");
    // Delete edits the box as in any other: it is no character typed.
    box.setCursorPosition(1);
    // With the cursor behind the 1, Delete removes the 2 and "1234" becomes "134". Its character
    // 0x7f is no digit, so a filter that looked at the text alone would swallow the key.
    press(box, Qt::Key_Delete, QString(QChar(0x7f)));
    EXPECT_EQ(box.text(), "134");
    box.selectAll();
    press(box, Qt::Key_Delete, QString(QChar(0x7f)));
    EXPECT_EQ(box.text(), "");
}

// Only the reading of the text is checked here, not the range: "0" stays 0 and 9999 passes
// unchanged, since this function knows no page count. Blank text and text that is no number give
// page 1, and spaces around a number are ignored.
TEST(PageBox, GoAsksForThePageOfTheBox)
{
    struct Case {
        const char *text;
        qint16 page;
    };
    const Case cases[] = {{"", 1}, {"  ", 1}, {"0", 0}, {" 3 ", 3}, {"9999", 9999}, {"x1", 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pageOfBox(c.text), c.page);
    }
}

TEST_F(ListControlsTest, GoShowsTheClampedPage)
{
    // 60 files at 25 to a page make three pages of 25, 25 and 10.
    makeFiles(60);
    start("25");
    ASSERT_EQ(state.FolderPage.count, 3);
    QLineEdit *box = form->listTab(0).pageBox;
    QPushButton *go = form->listTab(0).go;
    struct Case {
        const char *text;
        qint16 page;
    };
    // Each case asks for another page than the one shown before it (1, then 2, 1, 3, 1, 3), so a
    // "Go" that did nothing would fail in every round. 0 is raised to the first page and 9999
    // lowered to the last.
    const Case cases[] = {{"2", 2}, {"", 1}, {"3", 3}, {"0", 1}, {"9999", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        box->setText(c.text);
        go->click();
        EXPECT_EQ(state.FolderPage.current, c.page);
    }
    // The paging buttons step from the page shown.
    form->listTab(0).paging[0]->click();
    // The loop ends on page 3, so the index order of the buttons shows in the results: 0 is first,
    // 1 previous, 2 next and 3 last. The clicks lead from 3 to 1, 2, 3 and back to 2.
    EXPECT_EQ(state.FolderPage.current, 1);
    form->listTab(0).paging[2]->click();
    EXPECT_EQ(state.FolderPage.current, 2);
    form->listTab(0).paging[3]->click();
    EXPECT_EQ(state.FolderPage.current, 3);
    form->listTab(0).paging[1]->click();
    EXPECT_EQ(state.FolderPage.current, 2);
}

TEST_F(ListControlsTest, GoOnTheSearchTabReadsItsOwnPageBox)
{
    const QStringList files = makeFiles(60);
    start("25");
    // The results are put straight into the state instead of running a search, one record for each
    // file and in the order of the files, so that row 0 of page 1 must be files[0].
    for (const QString &path : files) {
        const QFileInfo info(path);
        SearchRecord hit;
        hit.Name = info.fileName();
        hit.Folder = drawings;
        hit.FullPath = path;
        hit.Size = info.size();
        hit.Attributes = 32;
        state.SearchResults.append(hit);
    }
    // The count is a field of its own beside the list, so it has to be set whenever the records
    // are filled in by hand.
    state.SearchResultCount = qint32(state.SearchResults.size());
    form->tabs().setCurrentIndex(1);
    // The two boxes get different numbers, so the page that follows tells which of them was read.
    form->listTab(0).pageBox->setText("2");
    form->listTab(1).pageBox->setText("3");
    form->listTab(1).go->click();
    EXPECT_EQ(state.SearchPage.current, 3);
    // Page 3 holds what is left after two full pages: 60 - 2 * 25 = 10 rows.
    EXPECT_EQ(list(1).model().rowCount(), 10);
    form->listTab(1).paging[0]->click();
    EXPECT_EQ(state.SearchPage.current, 1);
    EXPECT_EQ(list(1).model().path(0), files[0]);
    // The folder list has not moved, although its own box says 2: text in a box does nothing until
    // its "Go" is clicked.
    EXPECT_EQ(state.FolderPage.current, 1);
    // Back and forth, the status text follows the shown list.
    form->tabs().setCurrentIndex(0);
    form->tabs().setCurrentIndex(1);
    EXPECT_EQ(panel("sbrList"), QString::fromUtf8(" 总共搜索到 60 个文件, 分为 3 页显示, 当前为第 1 页"));
}

TEST_F(ListControlsTest, ACatalogueThatCannotBeReadIsReportedByEveryPageRequestAndTheProgramGoesOn)
{
    const QStringList files = makeFiles(30);
    start("25");
    found(files);
    // The search page is filled while the catalogue can still be read, so the failures below come
    // from the clicks alone.
    parts->lists.showSearchPage(state.SearchPage.current);
    damageCatalogue();
    prompter.prompts.clear();
    struct Case {
        int tab;
        const char *what;
        QAbstractButton *button;
    };
    const ListTab &folder = form->listTab(0);
    const ListTab &search = form->listTab(1);
    // Both tabs are covered, and on the search tab the paging buttons as well as "Go", because
    // each of these ways to a page has to handle the failure.
    const Case cases[] = {
        {0, "next folder page", folder.paging[2]},
        {1, "last search page", search.paging[3]},
        {1, "first search page", search.paging[0]},
        {1, "Go on the search tab", search.go},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        form->tabs().setCurrentIndex(c.tab);
        // Counted after the tab switch, so a message raised by the switch itself would not be
        // taken for the one the click owes.
        const qsizetype before = prompter.prompts.size();
        // The error has to be caught before it leaves the click handler, since Qt does not support
        // exceptions thrown through its signal and event delivery.
        EXPECT_NO_THROW(c.button->click());
        // Told as the folder page tells it, and the window is given back.
        ASSERT_EQ(prompter.prompts.size(), before + 1);
        // The assertion above stops the test when no message came, so back() is not called on an
        // empty list.
        EXPECT_EQ(prompter.prompts.back().icon, ui::Icon::Critical);
        EXPECT_EQ(prompter.prompts.back().title, QString::fromUtf8("错误"));
        EXPECT_FALSE(prompter.prompts.back().text.isEmpty());
        EXPECT_TRUE(form->toolbar().isEnabled());
        EXPECT_TRUE(search.search->isEnabled());
        EXPECT_TRUE(folder.search->isEnabled());
        EXPECT_TRUE(form->menus().tool("mnuSetting")->isEnabled());
        // The page can be asked for again.
        EXPECT_TRUE(form->listTab(c.tab).go->isEnabled());
    }
}

// ---- Tabs and vanished items ----------------------------------------------------------------------

TEST_F(ListControlsTest, FilesDeletedOutsideAreDroppedOnATabSwitchAndNothingStaysSelected)
{
    const QStringList files = makeFiles(10);
    start();
    ASSERT_EQ(list(0).model().rowCount(), 10);
    select(0, {1, 2, 3, 7});
    // The files go behind the program's back; the list still has their rows until the tab is
    // switched.
    ASSERT_TRUE(QFile::remove(files[2]));
    ASSERT_TRUE(QFile::remove(files[3]));

    // Leaving the tab and coming back is what makes the list look for vanished files.
    form->tabs().setCurrentIndex(1);
    form->tabs().setCurrentIndex(0);

    ASSERT_EQ(list(0).model().rowCount(), 8);
    for (int row = 0; row < 8; ++row)
        EXPECT_NE(list(0).model().path(row), files[2]) << row;
    // Rows 0 and 1 keep their files, and files[4] moves up from row 4 to row 2 as the two before
    // it are gone.
    EXPECT_EQ(list(0).model().path(2), files[4]);
    // Rows 1 and 7 were selected too and their files still exist, yet the whole selection is
    // dropped. Row numbers shift with a removal, so a kept selection could point at other files:
    // old row 7 is now row 5.
    EXPECT_FALSE(list(0).selection()->hasSelection());
    EXPECT_EQ(list(0).currentRow(), -1);
    EXPECT_FALSE(form->menus().tool("mnuDelete")->isEnabled());
    EXPECT_FALSE(form->toolbar().tool("tbrProperty")->isEnabled());
}

TEST_F(ListControlsTest, TheSearchTabHidesFilterAndRefreshUntilTheFolderTabIsBack)
{
    makeFiles(3);
    start();
    // This separator starts out hidden; coming back to the folder tab further down is what shows
    // it.
    EXPECT_FALSE(form->menus().tool("mnuS7")->isVisible());
    form->tabs().setCurrentIndex(1);
    // No search has run, so the search tab has no count to show and the panel is empty.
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
    // The menu entry is hidden on this tab, so its action is triggered directly.
    form->menus().tool("mnuRefresh")->action()->trigger();
    EXPECT_EQ(form->tabs().currentIndex(), 0);
}

TEST_F(ListControlsTest, NoItemBecomesCurrentUntilTheUserClicksOrMovesToOne)
{
    const QStringList files = makeFiles(3);
    start();
    found(files);
    // The window is shown and made active because a widget in an inactive window gets no focus
    // event, and the focus is what this test is about.
    form->show();
    QApplication::setActiveWindow(form.get());
    // Nothing the user clicked, so nothing Properties or the preview could
    // act on.
    const auto nothingCurrent = [&](int tab, const char *after) {
        SCOPED_TRACE(after);
        // A Qt item view that gains the focus without a current item makes its first one current
        // by itself. Taking the focus after each step provokes just that.
        itemView(tab).setFocus();
        QApplication::processEvents();
        EXPECT_EQ(list(tab).currentRow(), -1);
        EXPECT_FALSE(form->toolbar().tool("tbrProperty")->isEnabled());
        EXPECT_FALSE(form->menus().tool("mnuProperty")->isEnabled());
        EXPECT_TRUE(panel("sbrSpring").isEmpty());
    };
    nothingCurrent(0, "the start");
    click(form->menus(), "mnuRefresh");
    nothingCurrent(0, "a refresh");
    click(form->menus(), "mnuViewList");
    nothingCurrent(0, "the list view");
    click(form->toolbar(), "tbrViewReport");
    nothingCurrent(0, "the report view");
    click(form->popup(), "drpSelectAll");
    // Selected and current are two things: all three rows are selected, while the current row must
    // still be -1.
    EXPECT_EQ(list(0).selection()->selectedRows().size(), 3);
    nothingCurrent(0, "select all");
    form->tabs().setCurrentIndex(1);
    parts->lists.showSearchPage(state.SearchPage.current);
    nothingCurrent(1, "a search page");

    // A move with the keyboard counts as a click.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(&itemView(1), &down);
    EXPECT_EQ(list(1).currentRow(), 0);
    EXPECT_TRUE(form->toolbar().tool("tbrProperty")->isEnabled());
    EXPECT_EQ(panel("sbrSpring"), " " + files[0]);
}

TEST_F(ListControlsTest, TheStatusPanelsShowTheirTextsWhole)
{
    makeFiles(1);
    start();
    // The widest texts the panels are given: a large folder's count, a full
    // search's, a size and time, the longest release text.
    struct Case {
        const char *panel;
        const char *text;
    };
    // The counts fit pages of 25: 99999 files need 4000 pages, as 3999 hold only 99975, and 2001
    // results need 81, as 80 hold 2000.
    const Case cases[] = {
        {"sbrList", " 总共 99999 个文件, 分为 4000 页显示, 当前为第 4000 页"},
        {"sbrList", " 总共搜索到 2001 个文件, 分为 81 页显示, 当前为第 81 页"},
        {"sbrFile", " 196.5 KB, 2026-12-17 16:42:15"},
        {"sbrFile", " 1023.99 MB, 2026-12-17 16:42:15"},
        {"sbrDwg", " Dwg文件版本: 2000-2002"},
        {"sbrDwg", " Dwg文件版本: 非Dwg格式文件"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        controls::Tool *panel = form->statusbar().tool(c.panel);
        const QString text = QString::fromUtf8(c.text);
        panel->setText(text);
        auto *label = qobject_cast<QLabel *>(panel->widget());
        ASSERT_NE(label, nullptr);
        // The size hint is the width the text needs, so a hint above the real width would mean a
        // cut text.
        EXPECT_LE(label->sizeHint().width(), label->width());
        EXPECT_EQ(label->toolTip(), text);
    }
}

TEST_F(ListControlsTest, AClickOnAFileThatHasGoneSaysSo)
{
    const QStringList files = makeFiles(2);
    start();
    // The list is not refreshed after the removal, so row 1 still stands for a file that is gone,
    // and the click has to notice it.
    ASSERT_TRUE(QFile::remove(files[1]));
    select(0, {1});
    parts->lists.itemClick(files[1]);
    EXPECT_EQ(panel("sbrFile"), QString::fromUtf8(" 文件已不存在"));
    EXPECT_EQ(panel("sbrSpring"), " " + files[1]);
    select(0, {0});
    parts->lists.itemClick(files[0]);
    // Only the end is compared, since the size stands before the time. The hour has no leading
    // zero: five past nine reads 9:05:00.
    EXPECT_TRUE(panel("sbrFile").endsWith(QFileInfo(files[0]).lastModified().toString("yyyy-MM-dd H:mm:ss")));
}

// ---- The right-click menu --------------------------------------------------------------------------

TEST_F(ListControlsTest, ThePopupShowsTheCommandsOfWhatLiesUnderThePointer)
{
    makeFiles(3);
    start();
    // A "-" stands for a separator. The order counts as well, because the whole list is compared.
    const QStringList item = {"用AutoCAD打开", "插块(N)", "-", "查看(&S)", "自定义打开", "转换(&H)", "-",
                              "剪切(&T)", "复制(&C)", "复制..包含专业属性", "复制专业属性", "粘贴专业属性", "-",
                              "复制到..", "移动到..", "删除(&D)", "重命名(&E)", "-", "属性(&O)"};
    const QStringList folderSpace = {"粘贴(&P)", "-", "文件列表(&I)", "文件过滤(&F)", "-", "全选(&L)", "刷新(&R)"};
    const QStringList searchSpace = {"文件列表(&I)", "-", "全选(&L)"};

    const QPoint onItem = centreOf(0, 1);
    // mouseUp returns true when it has opened a menu; the fixture notes the screen position of
    // each one in popupsAt.
    ASSERT_TRUE(parts->controls.mouseUp(0, Qt::RightButton, onItem));
    EXPECT_EQ(popupEntries(), item);
    ASSERT_EQ(popupsAt.size(), 1);
    EXPECT_EQ(popupsAt.last(), itemView(0).viewport()->mapToGlobal(onItem));

    // A point just inside the lower right corner, which three files leave free. The assertion
    // below makes sure of it, as another view or item size could put an item there.
    const QPoint empty(itemView(0).viewport()->width() - 3, itemView(0).viewport()->height() - 3);
    ASSERT_FALSE(itemView(0).indexAt(empty).isValid());
    ASSERT_TRUE(parts->controls.mouseUp(0, Qt::RightButton, empty));
    EXPECT_EQ(popupEntries(), folderSpace);
    EXPECT_EQ(popupsAt.last(), itemView(0).viewport()->mapToGlobal(empty));

    form->tabs().setCurrentIndex(1);
    // No search has run, so the search list is empty and even a point near its top left corner is
    // empty space.
    ASSERT_TRUE(parts->controls.mouseUp(1, Qt::RightButton, QPoint(5, 5)));
    EXPECT_EQ(popupEntries(), searchSpace);
}

TEST_F(ListControlsTest, ARightClickClicksTheItemBeforeTheMenuIsComposed)
{
    const QStringList files = makeFiles(3);
    start();
    select(0, {0});
    parts->lists.itemClick(files[0]);
    ASSERT_EQ(panel("sbrSpring"), " " + files[0]);

    // The click goes to row 2 while row 0 is selected. The menu acts on the selection, so that has
    // to move to the clicked file first, or Delete and Rename would hit files[0].
    ASSERT_TRUE(parts->controls.mouseUp(0, Qt::RightButton, centreOf(0, 2)));
    EXPECT_EQ(state.SelectedFiles, QStringList{files[2]});
    EXPECT_EQ(panel("sbrSpring"), " " + files[2]);
    EXPECT_EQ(list(0).currentRow(), 2);
    EXPECT_TRUE(form->popup().tool("drpCopy")->isEnabled());
    EXPECT_TRUE(form->popup().tool("drpRename")->isEnabled());
}

TEST_F(ListControlsTest, AReleasedRightButtonOverTheListOpensTheMenuThere)
{
    const QStringList files = makeFiles(3);
    start();
    form->show();
    QApplication::processEvents();
    QWidget *viewport = itemView(0).viewport();
    const QPoint at = centreOf(0, 1);
    // Real events go through the viewport here, where the other tests call mouseUp themselves, so
    // this covers the way from the widget to the menu.
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // On release the button is named as the cause but is no longer among those held down, hence
    // NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::RightButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    // Press and release together open one menu, not one each.
    ASSERT_EQ(popupsAt.size(), 1);
    EXPECT_EQ(popupsAt[0], viewport->mapToGlobal(at));
    EXPECT_EQ(state.SelectedFiles, QStringList{files[1]});
    EXPECT_TRUE(form->popup().tool("drpDelete")->isVisible());
}

TEST_F(ListControlsTest, APasteIsOfferedOnlyWhenAClipboardHoldsSomething)
{
    const QStringList files = makeFiles(3);
    start();
    const QPoint empty(itemView(0).viewport()->width() - 3, itemView(0).viewport()->height() - 3);
    // Nothing has been copied yet, so the menu for empty space shows Paste but greys it.
    parts->controls.mouseUp(0, Qt::RightButton, empty);
    EXPECT_FALSE(form->popup().tool("drpPaste")->isEnabled());

    parts->controls.mouseUp(0, Qt::RightButton, centreOf(0, 0));
    EXPECT_FALSE(form->popup().tool("drpProPaste")->isEnabled());
    // Copy takes the file of the right-click before it, row 0, and fills the file clipboard only;
    // the one for attributes is separate and has its own paste command.
    form->popup().tool("drpCopy")->action()->trigger();
    EXPECT_EQ(state.FileClipboard, QStringList{files[0]});
    EXPECT_EQ(state.FileClipboardMode, ClipboardMode::Copy);

    parts->controls.mouseUp(0, Qt::RightButton, empty);
    EXPECT_TRUE(form->popup().tool("drpPaste")->isEnabled());

    // One filled entry is enough to offer the attribute paste.
    state.AttributeClipboard[4] = "A1";
    parts->controls.mouseUp(0, Qt::RightButton, centreOf(0, 1));
    EXPECT_TRUE(form->popup().tool("drpProPaste")->isEnabled());
}

TEST_F(ListControlsTest, ALeftClickOnEmptySpaceClearsButOpensNoMenu)
{
    const QStringList files = makeFiles(3);
    start();
    // Two rows are selected and one is clicked first, so that the selection, the panels and the
    // commands have something to lose.
    select(0, {0, 1});
    parts->lists.itemClick(files[1]);
    const QPoint empty(itemView(0).viewport()->width() - 3, itemView(0).viewport()->height() - 3);
    // False means that no menu was opened, but the click has still done its work: the selection
    // and both panels are emptied, and Delete is disabled.
    EXPECT_FALSE(parts->controls.mouseUp(0, Qt::LeftButton, empty));
    EXPECT_TRUE(popupsAt.isEmpty());
    EXPECT_FALSE(list(0).selection()->hasSelection());
    EXPECT_EQ(panel("sbrFile"), "");
    EXPECT_EQ(panel("sbrSpring"), "");
    EXPECT_FALSE(form->menus().tool("mnuDelete")->isEnabled());
    EXPECT_FALSE(form->previewPane().isVisible());
}

} // namespace
} // namespace sketra
