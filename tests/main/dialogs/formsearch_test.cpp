// SPDX-License-Identifier: MIT
// The search dialog headless: its remembered values, the statement it
// builds, the folders it searches, the attribute restriction, its messages,
// stopping and closing during a scan, and the pages of a large result.

#include "main/dialogs/formsearch.h"

#include "main/browser/pagemodel.h"
#include "main/browser/searchpagebuilder.h"
#include "main/browser/statustext.h"
#include "main/catalogue/catalogue.h"
#include "main/catalogue/catalogueerror.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/folderview.h"
#include "platform/settings/settings.h"
#include "platform/sqlite/database.h"
#include "platform/ui/scripted.h"
#include "pagebuilds.h"
#include "programfolder.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace sketra {
namespace {

using catalogue::Column;
using test::TestDir;

// Records what a search asks of the main window; the page is built by the
// real search page builder when a model is given.
class RecordingSearchHost final : public SearchHost {
public:
    // Calls are logged in the order they arrive, so a test can compare the whole sequence, or
    // check that the log is empty when a search gives up early.
    void showSearchTab() override { log << "tab"; }
    void hidePreview() override { log << "preview"; }
    void setSearchTabCaption(const QString &caption) override
    {
        log << "caption";
        this->caption = caption;
    }
    void clearSearchList() override { log << "clear"; }
    void showSearchPage(qint16 &page) override
    {
        log << "page";
        // Sampled here because the flag is down again by the time the search returns; checking it
        // afterwards could not show that it was up while the page was built.
        tabClickSuppressedAtPage = state->TabClickSuppressed;
        if (build)
            build(page);
    }
    // Has to point at the fixture's state before a page is shown, since showSearchPage reads
    // through it without a check.
    AppState *state = nullptr;
    QStringList log;
    QString caption;
    bool tabClickSuppressedAtPage = false;
    // Left empty, the page number goes back to the dialog unchanged; when set, it receives the
    // number by reference and may change it.
    std::function<void(qint16 &)> build;
};

// Ends a modal showing that a failing test would leave open.
class ExecGuard {
public:
    // Keeps a reference to the slot, so the slot has to be declared before the guard and outlive
    // it.
    explicit ExecGuard(QPointer<FormSearch> &slot)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [&slot] {
            ADD_FAILURE() << "the dialog was left open";
            // Hiding ends the modal loop, so showSearch returns and the test fails rather than
            // hanging. The slot is looked at when the timer fires, because the dialog may be gone
            // by then.
            if (slot)
                slot->hide();
        });
        // The timer needs a running event loop, which the modal showing provides. A test that
        // finishes within 20 seconds destroys the guard, and the timer with it.
        m_timer.start(20000);
    }

private:
    QTimer m_timer;
};

// The dialog is built on first use and run against a temporary folder, a catalogue copied into it,
// a settings store of its own and recorded prompts. A test can therefore prepare files, records
// and remembered values before the dialog reads them.
class FormSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::catalogueCopy(dir.path());
        state.ConnectionString = catalogue::connectionString(dir.path());
        host.state = &state;
    }

    SearchServices services()
    {
        // The yield is wrapped so that the member is looked up at each call. A test may then
        // assign a new yield after tick() has already built the dialog with these services.
        return {state, store, prompter, host, dir.path(), [this] { yield(); }};
    }

    FormSearch &form()
    {
        // Built late because loading reads the remembered values: whatever a test saves in the
        // store has to be there before the first call, and tick() counts as one.
        if (!m_form)
            m_form = std::make_unique<FormSearch>(services());
        return *m_form;
    }
    void unload() { m_form.reset(); }

    void tick(const QString &relative)
    {
        form().folderTree()->setChecked(dir.path(relative), true);
    }

    // Runs a search the way a click does, on the dialog shown.
    void search(const QString &pattern)
    {
        // Shown without a modal loop, so the click handler runs the search to its end before
        // returning and the results can be checked on the next line. Showing it first gives the
        // later hidden or visible checks their meaning.
        form().show();
        form().patternBox()->setEditText(pattern);
        form().Command1_Click();
    }

    QStringList hits() const
    {
        // Goes by the count and not by the table's size, as the table can hold unused entries
        // after the last hit. The folder prefix is cut off, leaving for example "t/a.dwg".
        QStringList out;
        for (qint32 i = 0; i < state.SearchResultCount; ++i)
            out << state.SearchResults[i].FullPath.mid(dir.path().size());
        return out;
    }

    void describe(const QString &relative, Column column, const QString &value)
    {
        catalogue::Catalogue c(state.ConnectionString);
        // A record is tied to its file by the full path in Fname; a bare file name would not match
        // what the scan finds.
        c.writeRecord(dir.path(relative), {{Column::Fid, 1}, {Column::Fname, dir.path(relative)}, {column, value}});
    }

    QString remembered(const QString &key) { return store.get("Halvik", "Sketra", key); }

    TestDir dir;
    AppState state;
    // Kept inside the temporary folder, so dir has to be declared, and thus constructed, before
    // it.
    settings::Store store{dir.path("registry")};
    ui::ScriptedPrompter prompter;
    RecordingSearchHost host;
    std::function<void()> yield = [] {};
    // Declared last so that it is destroyed first, while the state, store, prompter, host and
    // yield handed to it still exist.
    std::unique_ptr<FormSearch> m_form;
};

// ---- Load and the statement -----------------------------------------------

TEST_F(FormSearchTest, LoadFillsTheBoxesFromTheRememberedValues)
{
    // Saved before form() is called, since the values are read while the dialog is built.
    store.save("Halvik", "Sketra", "LastQuary", "图纸");
    store.save("Halvik", "Sketra", "设计", "张三");
    store.save("Halvik", "Sketra", "专业", "结构");
    store.save("Halvik", "Sketra", "描述", "说明");
    store.save("Halvik", "Sketra", "出图日期1", "2006-12-07");

    FormSearch &f = form();
    EXPECT_EQ(f.windowTitle(), "搜索");
    EXPECT_EQ(f.attributeBox(0)->text(), "张三");
    EXPECT_EQ(f.attributeBox(10)->text(), "结构");
    EXPECT_EQ(f.attributeBox(9)->text(), "说明");
    EXPECT_EQ(f.attributeBox(1)->text(), "");
    EXPECT_EQ(f.datePicker(0)->value(), QDate(2006, 12, 7));
    // An unticked picker has no value even though it displays a date, so value() and not date()
    // tells whether a date was chosen.
    EXPECT_FALSE(f.datePicker(1)->value().has_value());
    EXPECT_EQ(f.datePicker(1)->date(), QDate::currentDate()) << "ticking offers today";
    // The remembered pattern goes in front of the two fixed ones, giving three entries.
    ASSERT_EQ(f.patternBox()->count(), 3);
    EXPECT_EQ(f.patternBox()->itemText(0), "图纸");
    EXPECT_EQ(f.patternBox()->itemText(1), "*.dwg");
    EXPECT_EQ(f.patternBox()->itemText(2), "*.*");
    EXPECT_EQ(f.patternBox()->currentText(), "图纸");
    EXPECT_TRUE(f.checkedFolders().isEmpty());
    EXPECT_EQ(f.searchButton()->text(), "搜索");
    EXPECT_TRUE(f.searchButton()->isDefault());
}

// Each issue date shows its whole date beside its button, and every box
// and label lies whole inside the dialog, also in a font larger than the one
// the dialog was designed for: the dialog grows instead.
TEST_F(FormSearchTest, TheDateBoxesAndEveryControlShowWhole)
{
    // Restores the font in its destructor, so a failing ASSERT that leaves the test early does not
    // pass the larger font on to later tests. It has to exist before the dialog is built.
    struct LargerFont {
        LargerFont()
        {
            QFont larger = designed;
            larger.setPointSizeF(designed.pointSizeF() * 1.5);
            QApplication::setFont(larger);
        }
        ~LargerFont() { QApplication::setFont(designed); }
        // Member initialisers run before the constructor body, so this holds the font as it was
        // before the change.
        const QFont designed = QApplication::font();
    } largerFont;
    FormSearch &f = form();
    f.show();
    // Lets the pending show and layout events run, as the sizes measured below are not settled
    // until then.
    QApplication::processEvents();
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        auto *edit = f.datePicker(k)->findChild<QDateEdit *>();
        ASSERT_NE(edit, nullptr);
        EXPECT_GE(edit->width(), edit->sizeHint().width());
        EXPECT_GE(edit->height(), edit->minimumSizeHint().height());
    }
    for (const QWidget *w : f.findChildren<QWidget *>()) {
        // The boxes' own parts (a combo box's or a date box's line) are
        // sized by their box.
        const bool part = qobject_cast<const QComboBox *>(w->parentWidget())
                          || qobject_cast<const QAbstractSpinBox *>(w->parentWidget());
        if (part || !w->isVisibleTo(&f)
            || !(qobject_cast<const QLineEdit *>(w) || qobject_cast<const QLabel *>(w)
                 || qobject_cast<const QAbstractButton *>(w)))
            continue;
        SCOPED_TRACE(w->objectName().toStdString() + " " + w->metaObject()->className());
        // The position is mapped into the dialog's coordinates first, because a control inside a
        // container reports its place relative to that container.
        EXPECT_TRUE(f.rect().contains(QRect(w->mapTo(&f, QPoint()), w->size())));
        EXPECT_GE(w->height(), w->minimumSizeHint().height());
    }
    EXPECT_GE(f.width(), 630);
    EXPECT_GE(f.height(), 416);
}

TEST_F(FormSearchTest, WithoutALastPatternTheListStartsWithDrawings)
{
    EXPECT_EQ(form().patternBox()->count(), 2);
    EXPECT_EQ(form().patternBox()->currentText(), "*.dwg");
}

TEST_F(FormSearchTest, TheStatementOfTheBoxesAndPickers)
{
    struct Case {
        const char *name;
        std::function<void(FormSearch &)> fill;
        QString text;
    };
    const QDate d0(2006, 12, 7), d1(2007, 1, 5);
    // The comparison is exact, blanks included: a condition ends with a blank and is joined to the
    // next by "and ". Box n stands for column F(n+1), so box 10 gives F11; F9 is filled by the two
    // date pickers instead. An apostrophe is doubled, as an SQL string literal requires.
    const QList<Case> cases = {
        {"nothing", [](FormSearch &) {}, ""},
        {"blanks only", [](FormSearch &f) { f.attributeBox(3)->setText("   "); }, ""},
        {"discipline", [](FormSearch &f) { f.attributeBox(10)->setText("结构"); },
         "select * from dwc where  F11 like '%结构%' "},
        {"apostrophe", [](FormSearch &f) { f.attributeBox(0)->setText("A'B"); },
         "select * from dwc where  F1 like '%A''B%' "},
        {"first date", [&](FormSearch &f) { f.datePicker(0)->setValue(d0); },
         "select * from dwc where  F9 ='2006-12-07' "},
        {"second date", [&](FormSearch &f) { f.datePicker(1)->setValue(d1); },
         "select * from dwc where  F9 = '2007-01-05' "},
        {"range", [&](FormSearch &f) { f.datePicker(0)->setValue(d0); f.datePicker(1)->setValue(d1); },
         "select * from dwc where  F9 >= '2006-12-07' and  F9 <= '2007-01-05' "},
        {"in box order", [&](FormSearch &f) {
             // Filled out of order on purpose: the conditions still come out as F1, F8, F9, F10.
             f.attributeBox(9)->setText("d");
             f.attributeBox(7)->setText("s");
             f.datePicker(0)->setValue(d0);
             f.attributeBox(0)->setText("a");
         },
         "select * from dwc where  F1 like '%a%' and  F8 like '%s%' and  F9 ='2006-12-07' and  F10 like '%d%' "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh dialog for each case, or the text left in a box by one case would turn up in the
        // statement of the next.
        unload();
        c.fill(form());
        EXPECT_EQ(form().BudSql(), c.text);
    }
}

// ---- Searching by name ---------------------------------------------------------

TEST_F(FormSearchTest, ADrawingSearchListsItsHitsInOrderAndHidesTheDialog)
{
    dir.write("t/a.dwg");
    dir.write("t/b.DWG");
    dir.write("t/c.dwg.bak");
    dir.write("t/d.dxf");
    dir.write("t/sub/e.dwg");
    tick("t");
    search("*.dwg");

    // The match ignores case and does not have to reach the end of the name, so "b.DWG" and
    // "c.dwg.bak" are hits while "d.dxf" is not. Subfolders of a ticked folder are searched too.
    EXPECT_EQ(hits(), (QStringList{"t/a.dwg", "t/b.DWG", "t/c.dwg.bak", "t/sub/e.dwg"}));
    EXPECT_EQ(state.SearchResults.size(), 4) << "the table is cut to the hits";
    EXPECT_EQ(host.log, (QStringList{"tab", "preview", "page", "caption"}));
    // The flag is up while the page is built and has to be down again once the search returns.
    EXPECT_TRUE(host.tabClickSuppressedAtPage);
    EXPECT_FALSE(state.TabClickSuppressed);
    EXPECT_EQ(host.caption, "查询结果(*.dwg)");
    EXPECT_TRUE(form().isHidden());
    EXPECT_FALSE(form().isSearching());
    EXPECT_EQ(form().searchButton()->text(), "搜索");
    EXPECT_TRUE(form().searchButton()->isEnabled());
    EXPECT_TRUE(form().exitButton()->isEnabled());
    EXPECT_TRUE(prompter.prompts.isEmpty());
    // With no attribute or date filled in there is no statement, and the scan alone decides the
    // hits.
    EXPECT_EQ(state.LastSql, "");
    EXPECT_EQ(remembered("LastQuary"), "*.dwg");

    // Shown again, it still holds its ticks and pattern.
    EXPECT_EQ(form().checkedFolders(), QStringList{dir.path("t/")});
    EXPECT_EQ(form().patternBox()->currentText(), "*.dwg");
}

TEST_F(FormSearchTest, OfATickedFolderAndOneBelowItOnlyTheLowerIsSearched)
{
    dir.write("a/x.dwg");
    dir.write("a/b/y.dwg");
    dir.write("a/c/z.dwg");
    dir.write("x/a/w.dwg");
    tick("a");
    tick("a/b");
    tick("x/a");
    search("dwg");
    // Ticking a/b drops a itself, so a/x.dwg and a/c/z.dwg are not found. The folder x/a merely
    // contains the same name further along its path and must not be taken for a relative of a.
    EXPECT_EQ(hits(), (QStringList{"a/b/y.dwg", "x/a/w.dwg"}));
}

TEST_F(FormSearchTest, PatternCaptionsAndAnEmptyPattern)
{
    dir.write("p/one.txt");
    dir.write("p/s/two.dwg");
    tick("p");
    // An empty pattern matches every file, whatever its extension.
    search("");
    EXPECT_EQ(hits(), (QStringList{"p/one.txt", "p/s/two.dwg"}));
    EXPECT_EQ(host.caption, "查询结果()");

    search("  很长的图纸名称.dwg ");
    // A Chinese character takes two bytes in GBK, so the ten bytes hold the first five characters;
    // the dots stand for the rest.
    EXPECT_EQ(host.caption, "查询结果(很长的图纸...)") << "cut to 10 GBK bytes";
    EXPECT_EQ(remembered("LastQuary"), "很长的图纸名称.dwg") << "remembered trimmed";
}

TEST_F(FormSearchTest, ASearchThatFindsNothingShowsAnEmptyPageWithoutAMessage)
{
    dir.mkdir("e");
    tick("e");
    search("*.dwg");
    EXPECT_EQ(state.SearchResultCount, 0);
    // Without hits the table is not cut and keeps its 2001 entries, so code reading the results
    // has to go by SearchResultCount.
    EXPECT_EQ(state.SearchResults.size(), 2001);
    EXPECT_TRUE(host.log.contains("page"));
    EXPECT_EQ(host.caption, "查询结果(*.dwg)");
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

TEST_F(FormSearchTest, NoTickedFolderIsAskedFor)
{
    search("*.dwg");
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "提示");
    EXPECT_EQ(prompter.prompts[0].text, "请先选择查询目录");
    EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Information);
    // The check for folders comes before the main window is touched, so the tab, preview and list
    // stay as they were.
    EXPECT_TRUE(host.log.isEmpty());
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(form().exitButton()->isEnabled());
    EXPECT_EQ(remembered("LastQuary"), "") << "nothing is remembered without folders";
}

TEST_F(FormSearchTest, AFolderGoneSinceItWasTickedIsSkipped)
{
    dir.write("g/a.dwg");
    dir.write("h/b.dwg");
    tick("g");
    tick("h");
    // Removed after ticking, so the dialog still holds a tick for a folder that no longer exists
    // when the scan starts.
    QDir(dir.path("g")).removeRecursively();
    search("dwg");
    EXPECT_EQ(hits(), QStringList{"h/b.dwg"});
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

// ---- Attributes ----------------------------------------------------------------

TEST_F(FormSearchTest, AttributeConditionsKeepOnlyTheFilesOfMatchingRecords)
{
    dir.write("m/a.dwg");
    dir.write("m/a.dwg.bak");
    dir.write("m/b.dwg");
    dir.write("m/c.dwg");
    describe("m/a.dwg", Column::F11, "结构");
    describe("m/b.dwg", Column::F11, "建筑");
    describe("m/c.dwg", Column::F11, "给排水结构");
    tick("m");
    form().attributeBox(10)->setText("结构");
    search("*.dwg");
    // The backup file fits the pattern but has no record, so the condition leaves it out. The
    // third file stays because its discipline contains the searched text without being equal to
    // it.
    EXPECT_EQ(hits(), (QStringList{"m/a.dwg", "m/c.dwg"}));
    EXPECT_EQ(state.LastSql, "select * from dwc where  F11 like '%结构%' ");
    EXPECT_EQ(remembered("专业"), "结构");
}

TEST_F(FormSearchTest, ADateRangeFindsTheRecordsWithinIt)
{
    dir.write("d/1.dwg");
    dir.write("d/2.dwg");
    dir.write("d/3.dwg");
    describe("d/1.dwg", Column::F9, "2006-12-27");
    describe("d/2.dwg", Column::F9, "2007-01-05");
    describe("d/3.dwg", Column::F9, "2007-02-01");
    tick("d");
    form().datePicker(0)->setValue(QDate(2006, 12, 1));
    form().datePicker(1)->setValue(QDate(2007, 1, 31));
    search("dwg");
    // Dates are stored as year-month-day text, which sorts in date order: 2006-12-27 and
    // 2007-01-05 lie between 2006-12-01 and 2007-01-31, while 2007-02-01 comes after the upper
    // bound.
    EXPECT_EQ(hits(), (QStringList{"d/1.dwg", "d/2.dwg"}));
    EXPECT_EQ(remembered("出图日期1"), "2006-12-01");
    EXPECT_EQ(remembered("出图日期2"), "2007-01-31");
}

TEST_F(FormSearchTest, NoMatchingRecordIsToldAndTheTabStays)
{
    dir.write("n/a.dwg");
    tick("n");
    form().attributeBox(0)->setText("nobody");
    search("*.dwg");
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "查询结果");
    EXPECT_EQ(prompter.prompts[0].text, "没有查到与条件相匹配的文件！");
    EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Information);
    // The old list is cleared, but neither the tab nor a page is shown, and the dialog stays open
    // for another try.
    EXPECT_EQ(host.log, QStringList{"clear"});
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(form().searchButton()->isEnabled());
    EXPECT_TRUE(form().exitButton()->isEnabled());
    EXPECT_FALSE(state.TabClickSuppressed);
}

TEST_F(FormSearchTest, AnOlderCatalogueWithoutTheColumnShowsTheStatement)
{
    TestDir old;
    {
        // The block closes the database before the search opens the same file.
        sqlite::Database db = sqlite::Database::open(old.path("imageDB.dat"), sqlite::OpenMode::Create);
        // The table ends at F10, so a condition on box 10, which asks for F11, makes the statement
        // itself fail.
        db.execute("create table dwc (Fid integer, F1 text, F2 text, F3 text, F4 text, F5 text, F6 text, F7 text,"
                   " F8 text, F9 text, F10 text, FPath text, Fname text)");
    }
    state.ConnectionString = catalogue::connectionString(old.path());
    dir.write("o/a.dwg");
    tick("o");
    form().attributeBox(10)->setText("结构");
    search("*.dwg");
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "Sketra请您注意");
    EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Information);
    // The message quotes just the conditions, without the leading "select * from dwc where".
    EXPECT_EQ(prompter.prompts[0].text,
              "以下查询语句错误\n\r[  F11 like '%结构%' ]\n\r\n\r输入值可能不合法!或者数据库版本太早!");
    // A failed statement has to undo the same things as a finished search: the tab flag, the
    // searching state and both buttons.
    EXPECT_FALSE(state.TabClickSuppressed);
    EXPECT_FALSE(form().isSearching());
    EXPECT_TRUE(form().searchButton()->isEnabled());
    EXPECT_TRUE(form().exitButton()->isEnabled());
    EXPECT_TRUE(form().isVisible());
}

TEST_F(FormSearchTest, AnyOtherCatalogueFailureShowsItsNumberAndDescription)
{
    // The folder "none" does not exist, so the catalogue cannot be opened, which is a different
    // failure from a missing column.
    state.ConnectionString = dir.path("none/imageDB.dat");
    dir.write("o/a.dwg");
    tick("o");
    // A filled box is needed so that the search has a statement to run against the catalogue.
    form().attributeBox(0)->setText("x");
    search("*.dwg");
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "错误");
    EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Critical);
    EXPECT_TRUE(prompter.prompts[0].text.startsWith(QString::number(catalogue::EngineFailure)));
    EXPECT_FALSE(QFile::exists(dir.path("none/imageDB.dat"))) << "the search never makes a catalogue";
    EXPECT_TRUE(form().exitButton()->isEnabled());
}

// ---- Stopping and closing ------------------------------------------------------

TEST_F(FormSearchTest, TheStopButtonEndsTheScanAndShowsWhatWasFound)
{
    for (int i = 0; i < 50; ++i)
        dir.write(QStringLiteral("s/f%1.dwg").arg(i, 2, 10, QChar('0')));
    tick("s");
    int yields = 0;
    // Assigned after tick() has built the dialog, which works because the services look the member
    // up at each call.
    yield = [&] {
        if (++yields == 5) {
            EXPECT_EQ(form().searchButton()->text(), "停止(&S)");
            EXPECT_FALSE(form().exitButton()->isEnabled());
            // The click arrives from inside the running search, so the same button that starts a
            // scan has to act as stop here and not start a second one.
            form().searchButton()->click();
        }
    };
    search("*.dwg");
    EXPECT_EQ(yields, 5);
    // Each yield comes after one more file here, so stopping at the fifth leaves five hits, and
    // the count of yields shows that the scan did not go on.
    EXPECT_EQ(state.SearchResultCount, 5);
    EXPECT_TRUE(host.log.contains("page"));
    EXPECT_EQ(form().searchButton()->text(), "搜索");
    EXPECT_TRUE(form().isHidden());
    // Stopping hides the dialog as a finished search does; it must not be mistaken for a request
    // to unload.
    EXPECT_FALSE(form().unloadRequested());
}

TEST_F(FormSearchTest, ClosingDuringAScanStopsItFirstThenUnloads)
{
    for (int i = 0; i < 50; ++i)
        dir.write(QStringLiteral("c/f%1.dwg").arg(i));
    // A QPointer turns null when its object is deleted, which is how the tests tell an unloaded
    // dialog from a hidden one.
    QPointer<FormSearch> slot;
    ExecGuard guard(slot);
    int yields = 0;
    bool stoppedAtOnce = false;
    yield = [&] {
        ++yields;
        if (yields == 3) {
            slot->close();  // the title bar's close button
            // Taken inside the scan: the dialog's own search is still on the call stack, so
            // closing may end the searching state at once, but the dialog has to stay until that
            // call returns.
            stoppedAtOnce = !slot->isSearching() && slot->isVisible();
        }
    };
    // Queued before showSearch because that call blocks until the dialog goes. The timer fires in
    // its event loop, when the slot has already been filled.
    QTimer::singleShot(0, [&] {
        slot->folderTree()->setChecked(dir.path("c"), true);
        slot->patternBox()->setEditText("*.dwg");
        slot->Command1_Click();
    });
    FormSearch::showSearch(slot, services(), nullptr);
    EXPECT_TRUE(stoppedAtOnce) << "the scan is stopped before the dialog goes";
    EXPECT_EQ(yields, 3);
    EXPECT_TRUE(slot.isNull()) << "unloaded once the scan ended";
    EXPECT_FALSE(state.TabClickSuppressed);
    EXPECT_EQ(state.SearchResultCount, 3);
}

TEST_F(FormSearchTest, ExitUnloadsAndTheNextShowingStartsFromTheRememberedValues)
{
    dir.write("t/a.dwg");
    describe("t/a.dwg", Column::F3, "审核人");
    QPointer<FormSearch> slot;
    ExecGuard guard(slot);
    QTimer::singleShot(0, [&] {
        slot->folderTree()->setChecked(dir.path("t"), true);
        slot->attributeBox(2)->setText("  审核人 ");
        slot->patternBox()->setEditText("a.dwg");
        slot->Command1_Click();
    });
    FormSearch::showSearch(slot, services(), nullptr);
    ASSERT_FALSE(slot.isNull()) << "hidden after a search, not unloaded";
    EXPECT_EQ(slot->checkedFolders().size(), 1);

    // The slot still holds the hidden dialog, so this showing uses it again; the exit button then
    // unloads it.
    QTimer::singleShot(0, [&] { slot->exitButton()->click(); });
    FormSearch::showSearch(slot, services(), nullptr);
    EXPECT_TRUE(slot.isNull());

    // Hiding ends the modal showing without unloading, so the newly built dialog can be examined
    // afterwards.
    QTimer::singleShot(0, [&] { slot->hide(); });
    FormSearch::showSearch(slot, services(), nullptr);
    ASSERT_FALSE(slot.isNull());
    EXPECT_TRUE(slot->checkedFolders().isEmpty());
    // The blanks typed around the text are gone, since the value was trimmed when it was
    // remembered. Ticks are not remembered and start empty.
    EXPECT_EQ(slot->attributeBox(2)->text(), "审核人");
    EXPECT_EQ(slot->patternBox()->currentText(), "a.dwg");
    // The dialog was hidden and not unloaded, so the test deletes it while the objects it was
    // given still exist.
    delete slot.data();
}

// ---- Pages ---------------------------------------------------------------------

TEST_F(FormSearchTest, TwoThousandFiveHundredHitsPageByThreeHundred)
{
    // Spreads the files over five folders of 500 and gives them 0 to 9 bytes, so the size column
    // can be checked against differing files.
    for (int i = 0; i < 2500; ++i)
        dir.write(QStringLiteral("big/%1/n%2.dwg").arg(i % 5).arg(i, 4, 10, QChar('0')), QByteArray(i % 10, 'x'));
    test::PageBuildWorld pages;
    pages.prepare(state, dir, 300);
    state.Settings.ThumbBack = false;
    PageModel model(ListKind::Search);
    // Hooked into the host, so the first page is built by the real builder in the middle of the
    // search, as part of showSearchPage.
    host.build = [&](qint16 &page) {
        SearchPageBuilder(state, model, pages.host, pages.services(), pages.builds).build(page);
    };

    tick("big");
    search("*.dwg");
    EXPECT_EQ(state.SearchResultCount, 2500);
    // More hits than the 2001 entries seen after an empty search, so the table has to grow during
    // the scan and is then cut to the hits.
    EXPECT_EQ(state.SearchResults.size(), 2500);
    EXPECT_EQ(state.SearchPage.current, 1);
    // 2500 hits at 300 to a page fill eight pages and leave 100, so the count is rounded up to
    // nine.
    EXPECT_EQ(state.SearchPage.count, 9);
    EXPECT_EQ(state.SearchFileCount, 2500);
    EXPECT_EQ(model.rowCount(), 300);
    for (int row : {0, 7, 299}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(model.item(row).columns.value(0),
                  QString::number(QFileInfo(model.path(row)).size()) + " B") << "the size column reads the file";
    }
    EXPECT_EQ(pages.host.status[PanelList], searchListText(2500, 9, 1));
    EXPECT_EQ(pages.host.status[PanelList], " 总共搜索到 2500 个文件, 分为 9 页显示, 当前为第 1 页");

    qint16 last = 9;
    // Builds the last page directly, without a new search: eight full pages take 2400 hits, which
    // leaves 100 rows, and row 99 has to be the last hit in the table.
    SearchPageBuilder(state, model, pages.host, pages.services(), pages.builds).build(last);
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(model.path(99), state.SearchResults.last().FullPath);
}

} // namespace
} // namespace sketra
