// SPDX-License-Identifier: MIT
// The properties dialog headless, with the utility library's File and a
// scratch copy of the shipped catalogue: the file page, reading and writing
// the record, marking and copying values, renaming and its refusals.

#include "main/dialogs/formproperty.h"

#include "main/catalogue/attributeclipboard.h"
#include "main/catalogue/catalogue.h"
#include "main/catalogue/dwgversion.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/infotext.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filenames.h"
#include "platform/sqlite/database.h"
#include "platform/ui/scripted.h"
#include "utility/core/file.h"
#include "programfolder.h"
#include "rawnames.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <sys/stat.h>

namespace sketra {
namespace {

using sketra::test::kGbkTest;
using catalogue::Column;
using test::TestDir;

// A press and release of the left button, with the keyboard modifiers.
void click(QWidget *w, Qt::KeyboardModifiers modifiers)
{
    // A point just inside the widget's corner. The events go straight to w, so the caller must
    // pass the widget that really receives the mouse, such as a text box's viewport.
    const QPointF at(4, 4);
    QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, modifiers);
    QApplication::sendEvent(w, &down);
    // A release names the left button as its cause but no longer lists it among the buttons held,
    // hence NoButton where the press has LeftButton.
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::sendEvent(w, &up);
}

// The header of a drawing written by the release of `mark` ("AC1018").
QByteArray drawing(const char *mark, int size = 64)
{
    QByteArray bytes(mark);
    // Pads with zero bytes up to the wanted size: "AC1018" and 58 zeros make 64. Different sizes
    // let a test tell two drawings apart.
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

// Gives each test a scratch folder with its own catalogue, and the state, prompter and File that
// the dialog works with. Tests drive the dialog through its widgets and handlers, then look at the
// disk and the catalogue by separate routes, so that a value the dialog merely displays can't pass
// for one it stored.
class FormPropertyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::catalogueCopy(dir.path());
        state.ConnectionString = catalogue::connectionString(dir.path());
    }

    // The dialog works on the fixture's own state and not on a snapshot: a test may change the
    // connection string while the dialog is open, and reads LastSql back afterwards.
    PropertyServices services() { return {state, prompter, file, nullptr}; }

    // The dialog of a file, loaded.
    FormProperty &open(const QString &path)
    {
        // Replaces the dialog opened before and destroys it, so a reference from an earlier call
        // must not be used after this one. The loops below bind a new reference in each turn for
        // that reason.
        m_form = std::make_unique<FormProperty>(services(), path);
        EXPECT_TRUE(m_form->FormLoad());
        m_form->show();
        return *m_form;
    }

    FormProperty &cataloguePage(const QString &path)
    {
        FormProperty &f = open(path);
        // Changing the tab is what makes the dialog read the record; until then the catalogue page
        // is not loaded.
        f.tabs()->setCurrentIndex(1);
        EXPECT_TRUE(f.cataloguePageLoaded());
        return f;
    }

    // What the user types: the box's change events run.
    static void type(QPlainTextEdit *box, const QString &text) { box->setPlainText(text); }
    static void type(QLineEdit *box, const QString &text)
    {
        box->setText(text);
        // setText() emits textChanged but not textEdited, which Qt keeps for edits by the user, so
        // the signal is sent by hand.
        emit box->textEdited(text);
    }

    // Writes a record without the dialog, as another part of the program would. FPath is not set
    // here, so a folder found in a record later was written by something else.
    void describe(const QString &path, const QList<catalogue::Assignment> &values)
    {
        QList<catalogue::Assignment> all{{Column::Fid, 1}, {Column::Fname, path}};
        all.append(values);
        catalogue::Catalogue(state.ConnectionString).writeRecord(path, all);
    }

    // Opens the catalogue anew at each call and so sees what is stored now, not what the dialog
    // holds. It is empty when the path has no record; a caller that dereferences it at once relies
    // on the row being there.
    std::optional<catalogue::Record> record(const QString &path)
    {
        return catalogue::Catalogue(state.ConnectionString).find(path);
    }

    // Counts in the table itself, past the catalogue class, so that a row under an unexpected name
    // is noticed too. A count gives one row even for an empty table, which step() has to reach
    // before the value is read.
    int rows()
    {
        sqlite::Database db = sqlite::Database::open(dir.path("imageDB.dat"));
        sqlite::Statement s = db.prepare("select count(*) from dwc");
        s.step();
        return int(s.integer(0));
    }

    // Reads the column as stored, because NULL and an empty text must be told apart: NULL comes
    // back as an invalid QVariant. A missing row gives a valid text instead, so it can't be taken
    // for NULL. Parameters count from 1, columns from 0.
    QVariant rawF9(const QString &path)
    {
        sqlite::Database db = sqlite::Database::open(dir.path("imageDB.dat"));
        sqlite::Statement s = db.prepare("select F9 from dwc where Fname = ?");
        s.bindText(1, path);
        return s.step() ? s.value(0) : QVariant(QStringLiteral("<no row>"));
    }

    TestDir dir;
    AppState state;
    ui::ScriptedPrompter prompter;
    com::ComPtr<brantel::_File> file{new brantel::File()};
    // Declared last and therefore destroyed first, while the state, the prompter and the File it
    // was given still exist.
    std::unique_ptr<FormProperty> m_form;
};

// ---- The file page ----------------------------------------------------------------

TEST_F(FormPropertyTest, TheFilePageOfADrawingAndOfAPicture)
{
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *release;
    };
    // The extension is judged before the contents, whatever its case: photo.jpg holds a drawing's
    // header and is still no AutoCAD file, while old.DWG is read. short.dwg has the right
    // extension but only four bytes, too few for a release mark, and gets the other message.
    const Case cases[] = {
        {"plan.dwg", drawing("AC1018"), "2004-2006"},
        {"old.DWG", drawing("AC1015"), "2000-2002"},
        {"photo.jpg", drawing("AC1018"), "非AutoCAD格式文件"},
        {"short.dwg", "AC10", "非Dwg格式文件"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QStringLiteral("f/") + c.name, c.bytes);
        FormProperty &f = open(path);
        EXPECT_EQ(f.infoBox(1)->text(), c.release);
        EXPECT_EQ(f.nameBox()->text(), c.name);
        EXPECT_EQ(f.windowTitle(), QString(c.name) + " 属性");
        EXPECT_EQ(f.infoBox(2)->text(), dir.path("f/"));
        EXPECT_EQ(f.infoBox(0)->text(), file->TypeName(path));
        EXPECT_EQ(f.tabs()->currentIndex(), 0);
        // The two blanks at the end belong to the caption.
        EXPECT_EQ(f.tabs()->tabText(0), "常规  ");
        EXPECT_EQ(f.tabs()->tabText(1), "专业属性");
        EXPECT_FALSE(f.applyButton()->isEnabled());
        EXPECT_FALSE(f.cataloguePageLoaded()) << "the record is read when its page is first shown";
    }
}

// A folder too long for one line takes as many lines as it needs, on the
// dialog's page as shown: none of it is cut.
TEST_F(FormPropertyTest, ALongFolderIsShownWhole)
{
    const QString path = dir.write(QStringLiteral("工程图纸/建筑设计研究院/二〇二六年度项目/结构专业施工图纸/第三标段基础详图/基础平面布置图.dwg"),
                                   drawing("AC1018"));
    FormProperty &f = open(path);
    f.show();
    // Lets the pending layout run, as the number of lines depends on the width the box finally
    // gets.
    QApplication::processEvents();
    controls::InfoText *folder = f.infoBox(2);
    EXPECT_EQ(folder->text(), QFileInfo(path).path() + u'/');
    EXPECT_GT(folder->lineCount(), 1);
    // The visible height must hold all the lines, so that nothing has to be scrolled to.
    EXPECT_GE(folder->viewport()->height(), folder->lineCount() * folder->fontMetrics().lineSpacing());
    const QRect page = f.tabs()->currentWidget()->rect();
    // The box's rectangle is moved into the page's coordinates first; a box tall enough for its
    // text could still reach past the edge of the page.
    EXPECT_TRUE(page.contains(QRect(folder->mapTo(f.tabs()->currentWidget(), QPoint()), folder->size())));
}

TEST_F(FormPropertyTest, AGbkNameIsShownAsTheUserReadsItAndItsRecordIsItsOwn)
{
    // 测试.dwg in GBK bytes (a 2004 drawing) in a GBK folder, beside the
    // name Qt would make of those bytes (a 2000 drawing with a record).
    const QString folder = dir.mkdir(filenames::toText(kGbkTest + "/"));
    const QString gbk = dir.write(filenames::toText(kGbkTest + "/" + kGbkTest + ".dwg"), drawing("AC1018", 100));
    // One replacement character for each of the four bytes of the GBK name, which are not valid
    // UTF-8. A path that went through a plain decoding would end at this file.
    const QString decoy = folder + QString::fromUtf16(u"\uFFFD\uFFFD\uFFFD\uFFFD.dwg");
    // write() takes a name below the scratch folder, so that folder's part is cut from the front.
    dir.write(decoy.mid(dir.path().size()), drawing("AC1015", 64));
    describe(decoy, {{Column::F1, "decoy"}});

    FormProperty &f = cataloguePage(gbk);
    EXPECT_EQ(f.nameBox()->text(), QString::fromUtf16(u"测试.dwg"));
    EXPECT_EQ(f.windowTitle(), QString::fromUtf16(u"测试.dwg 属性"));
    EXPECT_EQ(f.infoBox(1)->text(), "2004-2006");
    EXPECT_EQ(f.infoBox(2)->text(), dir.path(QString::fromUtf16(u"测试/")));
    // 100 bytes is the size of the GBK file; the decoy has 64.
    EXPECT_TRUE(f.infoBox(3)->text().contains("(100 字节)"));
    EXPECT_TRUE(f.attributeBox(0)->toPlainText().isEmpty()) << "the decoy's record is not this file's";

    // A record typed for it is its own; its name left as shown is no rename.
    type(f.attributeBox(0), QString::fromUtf16(u"设计人"));
    EXPECT_TRUE(f.CommandApply_Click());
    EXPECT_EQ(f.target(), gbk);
    EXPECT_EQ((*record(gbk))[Column::F1], QString::fromUtf16(u"设计人"));
    // The stored folder is the path as it is kept, not the decoded form shown in the box.
    EXPECT_EQ((*record(gbk))[Column::FPath], folder);
    EXPECT_EQ((*record(decoy))[Column::F1], "decoy");

    // A name the user types is written as UTF-8; the record follows.
    type(f.nameBox(), QString::fromUtf16(u"新图.dwg"));
    EXPECT_TRUE(f.CommandApply_Click());
    const QString renamed = folder + QString::fromUtf16(u"新图.dwg");
    EXPECT_EQ(f.target(), renamed);
    // Only the last part is new. The folder keeps its GBK bytes, so one path now holds both
    // encodings and must not be converted as a whole.
    EXPECT_EQ(filenames::toBytes(renamed), *filenames::toBytes(folder) + QByteArray("\xE6\x96\xB0\xE5\x9B\xBE.dwg"));
    EXPECT_TRUE(filenames::isFile(renamed));
    EXPECT_FALSE(filenames::factsOf(gbk));
    EXPECT_EQ(filenames::factsOf(decoy)->size, 64) << "the other file is untouched";
    EXPECT_EQ((*record(renamed))[Column::F1], QString::fromUtf16(u"设计人"));
    EXPECT_FALSE(record(gbk));
    EXPECT_EQ((*record(decoy))[Column::F1], "decoy");
}

TEST_F(FormPropertyTest, ANameHoldingABackslashIsOneFileInItsFolder)
{
    // A single backslash, which is an ordinary character in a file name here. Taken for a
    // separator, it would give the name "b.dwg" and a wrong folder.
    const QString path = dir.write("s/a\\b.dwg", drawing("AC1018"));
    FormProperty &f = cataloguePage(path);
    EXPECT_EQ(f.nameBox()->text(), "a\\b.dwg");
    EXPECT_EQ(f.infoBox(2)->text(), dir.path("s/"));
    type(f.attributeBox(0), "x");
    EXPECT_TRUE(f.CommandApply_Click());
    EXPECT_EQ((*record(path))[Column::FPath], dir.path("s/")) << "the folder a rename of it writes too";
}

TEST_F(FormPropertyTest, SizeTimesAndAttributes)
{
    const QString path = dir.write("s/size.dat", QByteArray(1234, 'x'));
    // Read-only for everyone, which the first check box has to show.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    FormProperty &f = open(path);
    bool useKB = false;
    // The expected text is made by the same library File the dialog was given, so the test fixes
    // the exact byte count in brackets but not how a size is rounded.
    EXPECT_EQ(f.infoBox(3)->text(), file->FileSize2String(com::Currency::fromUnits(1234), useKB) + " (1234 字节)");
    EXPECT_EQ(f.infoBox(5)->text(), com::Variant(file->GetTime(path, brantel::TimeTypeConstants::LastWriteTime)).toText());
    // These two boxes are checked only for holding something, while the time of the last write is
    // compared in full.
    EXPECT_FALSE(f.infoBox(4)->text().isEmpty());
    EXPECT_FALSE(f.infoBox(6)->text().isEmpty());
    EXPECT_TRUE(f.attributeCheck(0)->isChecked());
    EXPECT_FALSE(f.attributeCheck(2)->isChecked());

    // Clearing read-only and applying makes the file writable again.
    f.attributeCheck(0)->click();
    ASSERT_TRUE(f.applyButton()->isEnabled());
    EXPECT_TRUE(f.CommandApply_Click());
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // 0200 is the owner's write bit.
    EXPECT_NE(st.st_mode & 0200, 0u);
    EXPECT_FALSE(f.applyButton()->isEnabled());
}

TEST_F(FormPropertyTest, AFileThatIsGoneIsToldAndNotShown)
{
    // No timer is set to close a dialog: the call has to return by itself, and opening one would
    // block the test. The empty result is also what a file that kept its name gives.
    EXPECT_EQ(FormProperty::showProperties(services(), dir.path("gone.dwg"), nullptr), "");
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "错误");
    EXPECT_TRUE(prompter.prompts[0].text.contains(dir.path("gone.dwg")));
}

TEST_F(FormPropertyTest, APipeNamedLikeADrawingIsShownWithoutReadingIt)
{
    const QString pipe = dir.path("p/pipe.dwg");
    dir.mkdir("p");
    // Opening a pipe for reading waits until someone writes to it, and nobody does here. A dialog
    // that looked for the release mark inside would hang, so the file's kind has to be settled
    // before its contents are touched.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    FormProperty &f = cataloguePage(pipe);
    EXPECT_EQ(f.nameBox()->text(), "pipe.dwg");
    EXPECT_EQ(f.infoBox(1)->text(), catalogue::notDwgText());
}

TEST_F(FormPropertyTest, TheDrawingsOfTheFixtures)
{
    const QString fixtures = test::fixturesDir();
    // The sample drawings are optional, and without them the test is skipped, not failed.
    if (fixtures.isEmpty() || !QFile::exists(fixtures + "/dwg/ACAD_r2004_sample.dwg"))
        GTEST_SKIP() << "no fixture drawings";
    state.ConnectionString = catalogue::connectionString(dir.path());
    FormProperty &f = cataloguePage(fixtures + "/dwg/ACAD_r2004_sample.dwg");
    EXPECT_EQ(f.infoBox(1)->text(), "2004-2006");
    EXPECT_EQ(f.nameBox()->text(), "ACAD_r2004_sample.dwg");
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

// ---- The catalogue page -----------------------------------------------------------

TEST_F(FormPropertyTest, AFileWithoutARecordShowsEmptyBoxesAndNoDateAndOkWritesNothing)
{
    const QString path = dir.write("c/a.dwg", drawing("AC1018"));
    FormProperty &f = cataloguePage(path);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(f.attributeBox(i)->toPlainText(), "");
    EXPECT_FALSE(f.datePicker()->hasValue());
    EXPECT_FALSE(f.applyButton()->isEnabled());
    EXPECT_FALSE(f.HasCatalogData());
    // Reading the page leaves its query in the shared state, in exactly this spelling, even when
    // no row was found.
    EXPECT_EQ(state.LastSql, "Select * from Dwc where FName='" + path + "'");
    f.CommandOK_Click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Closing with OK is no reason to store an empty record.
    EXPECT_EQ(rows(), 0);
}

TEST_F(FormPropertyTest, TypingOneValueAndOkAddsOneRow)
{
    const QString path = dir.write("c/a.dwg", drawing("AC1018"));
    FormProperty &f = cataloguePage(path);
    type(f.attributeBox(4), "J-2006-01");
    EXPECT_TRUE(f.applyButton()->isEnabled());
    f.CommandOK_Click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Stops the test before the record below is dereferenced, in case no row was written.
    ASSERT_EQ(rows(), 1);
    const catalogue::Record r = *record(path);
    // The first row of an empty table gets number 1; a record hands its values out as text.
    EXPECT_EQ(r[Column::Fid], "1");
    EXPECT_EQ(r[Column::Fname], path);
    EXPECT_EQ(r[Column::FPath], dir.path("c/"));
    EXPECT_EQ(r[Column::F5], "J-2006-01");
    for (Column col : {Column::F1, Column::F2, Column::F3, Column::F4, Column::F6, Column::F7, Column::F8,
                       Column::F10, Column::F11})
        EXPECT_EQ(r[col], "");
    EXPECT_FALSE(rawF9(path).isValid()) << "no issue date: NULL";
}

TEST_F(FormPropertyTest, TheRecordFillsTheBoxesInTheirColumns)
{
    const QString path = dir.write("c/r.dwg");
    describe(path, {{Column::F1, "设计人"}, {Column::F11, "结构"}, {Column::F2, "校对人"}, {Column::F8, "施工图"},
                    {Column::F10, "第一行\n第二行"}, {Column::F9, "2006-12-07"}});
    // The boxes follow the columns by number only up to a point: 0, 1 and 7 are F1, F2 and F8, but
    // 8 is F10 and 9 is F11, because F9 is the date and has the picker in place of a box.
    FormProperty &f = cataloguePage(path);
    EXPECT_EQ(f.attributeBox(0)->toPlainText(), "设计人");
    EXPECT_EQ(f.attributeBox(9)->toPlainText(), "结构");
    EXPECT_EQ(f.attributeBox(1)->toPlainText(), "校对人");
    EXPECT_EQ(f.attributeBox(7)->toPlainText(), "施工图");
    EXPECT_EQ(f.attributeBox(8)->toPlainText(), "第一行\n第二行");
    EXPECT_EQ(f.datePicker()->value(), QDate(2006, 12, 7));
    EXPECT_FALSE(f.applyButton()->isEnabled());
}

TEST_F(FormPropertyTest, PressingTheDatePickerShowsTodayAndOkStoresIt)
{
    const QString path = dir.write("c/d.dwg");
    describe(path, {{Column::F1, "x"}, {Column::F9, ""}});
    FormProperty &f = cataloguePage(path);
    EXPECT_FALSE(f.datePicker()->hasValue());
    // The press goes to the line edit inside the date edit, the part that receives the mouse when
    // the user clicks on the text.
    click(f.datePicker()->dateEdit()->findChild<QLineEdit *>(), Qt::NoModifier);
    EXPECT_EQ(f.datePicker()->value(), QDate::currentDate());
    EXPECT_TRUE(f.applyButton()->isEnabled());
    f.CommandOK_Click();
    // Compared through the catalogue's own formatting, so the stored text has the form that is
    // read back later.
    EXPECT_EQ((*record(path))[Column::F9], catalogue::issueDateText(QDate::currentDate()));
}

TEST_F(FormPropertyTest, AStoredIssueDateThatIsNoDateIsKeptAsItIs)
{
    const QString path = dir.write("c/j.dwg");
    describe(path, {{Column::F1, "x"}, {Column::F9, "sometime"}});
    FormProperty &f = cataloguePage(path);
    EXPECT_FALSE(f.datePicker()->hasValue()) << "not replaced by today's date";
    // Something else has to change, or OK would have nothing to write and the old text would
    // survive for that reason alone.
    type(f.attributeBox(0), "y");
    f.CommandOK_Click();
    EXPECT_EQ((*record(path))[Column::F1], "y");
    EXPECT_EQ((*record(path))[Column::F9], "sometime");
}

TEST_F(FormPropertyTest, SwitchingTabsReadsTheRecordOnce)
{
    const QString path = dir.write("c/t.dwg");
    describe(path, {{Column::F1, "stored"}});
    FormProperty &f = cataloguePage(path);
    type(f.attributeBox(0), "typed");
    // Changes the record behind the open dialog. A second read would replace "typed" with this
    // text, so the check at the end reveals one.
    describe(path, {{Column::F1, "changed meanwhile"}});
    for (int i = 0; i < 3; ++i) {
        f.tabs()->setCurrentIndex(0);
        f.tabs()->setCurrentIndex(1);
    }
    EXPECT_EQ(f.attributeBox(0)->toPlainText(), "typed");
}

TEST_F(FormPropertyTest, AnEmptiedRecordWithoutADateIsNotWritten)
{
    const QString path = dir.write("c/e.dwg");
    describe(path, {{Column::F1, "kept"}, {Column::F2, "also kept"}});
    FormProperty &f = cataloguePage(path);
    // Blanks alone count as empty. With no value and no date left the dialog holds nothing to
    // store, and Apply reports success but leaves the row as it was. Emptying the boxes is thus no
    // way to clear a record.
    type(f.attributeBox(0), "  ");
    type(f.attributeBox(1), "");
    EXPECT_FALSE(f.HasCatalogData());
    EXPECT_TRUE(f.CommandApply_Click());
    EXPECT_EQ((*record(path))[Column::F1], "kept");
    EXPECT_EQ((*record(path))[Column::F2], "also kept");
}

TEST_F(FormPropertyTest, AReadFailureIsShownAndTheNextTabChangeTriesAgain)
{
    const QString path = dir.write("c/x.dwg");
    // No such folder exists, so the database can't be opened. The file page needs no catalogue,
    // which is why open() succeeds and the failure comes with the change of tab.
    state.ConnectionString = dir.path("missing/imageDB.dat");
    FormProperty &f = open(path);
    f.tabs()->setCurrentIndex(1);
    EXPECT_FALSE(f.cataloguePageLoaded());
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "错误");

    state.ConnectionString = catalogue::connectionString(dir.path());
    // Going back to the first tab is needed: setting the index that is already current emits no
    // change, and nothing would be read.
    f.tabs()->setCurrentIndex(0);
    f.tabs()->setCurrentIndex(1);
    EXPECT_TRUE(f.cataloguePageLoaded());
}

TEST_F(FormPropertyTest, ARecordThatCannotBeWrittenIsToldAndTheDialogStaysOpen)
{
    const QString path = dir.write("c/w.dwg");
    FormProperty &f = cataloguePage(path);
    type(f.attributeBox(0), "typed");
    // Switched after the page was read, so that only the writing fails.
    state.ConnectionString = dir.path("gone/imageDB.dat");
    f.CommandOK_Click();
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "错误");
    EXPECT_TRUE(f.isVisible());
    // Apply stays enabled because the typed value is still unsaved, and the user can try again.
    EXPECT_TRUE(f.applyButton()->isEnabled());
    EXPECT_EQ(f.attributeBox(0)->toPlainText(), "typed");
}

// ---- Marking and copying ------------------------------------------------------------

TEST_F(FormPropertyTest, CtrlPressMarksAndUnmarksFilledBoxes)
{
    const QString path = dir.write("c/m.dwg");
    describe(path, {{Column::F1, "设计人"}, {Column::F2, "校对人"}});
    FormProperty &f = cataloguePage(path);
    // A QPlainTextEdit gets its mouse events through its viewport, not through the box itself.
    QWidget *designer = f.attributeBox(0)->viewport();
    QWidget *empty = f.attributeBox(3)->viewport();

    click(empty, Qt::ControlModifier);
    EXPECT_FALSE(f.isMarked(3)) << "an empty box is not marked";
    EXPECT_FALSE(f.copyButton()->isEnabled());

    click(designer, Qt::NoModifier);
    EXPECT_FALSE(f.isMarked(0)) << "without Ctrl nothing is marked";
    click(designer, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(f.isMarked(0)) << "only Ctrl alone marks";

    click(designer, Qt::ControlModifier);
    EXPECT_TRUE(f.isMarked(0));
    // The group is named because a window without a window manager may not count as active, and
    // the default group would then be a different one.
    EXPECT_EQ(f.attributeBox(0)->palette().color(QPalette::Active, QPalette::Text), QColor(255, 0, 0));
    EXPECT_TRUE(f.copyButton()->isEnabled());

    click(designer, Qt::ControlModifier);
    EXPECT_FALSE(f.isMarked(0));
    EXPECT_EQ(f.attributeBox(0)->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 0));
    EXPECT_FALSE(f.copyButton()->isEnabled());
}

TEST_F(FormPropertyTest, CopyingTheDesignerAndDateThenPastingOntoThreeFiles)
{
    const QString source = dir.write("c/src.dwg");
    // The blanks around the name must survive both the copy and the paste: values are carried over
    // untrimmed.
    describe(source, {{Column::F1, " 张三 "}, {Column::F2, "李四"}, {Column::F9, "2006-12-07"}});
    FormProperty &f = cataloguePage(source);
    // Fills every place with old text, so that a copy which set only the marked values would leave
    // "stale" in the others.
    state.AttributeClipboard.fill("stale");
    click(f.attributeBox(0)->viewport(), Qt::ControlModifier);
    click(f.datePicker()->dateEdit()->findChild<QLineEdit *>(), Qt::ControlModifier);
    EXPECT_TRUE(f.isDateMarked());
    f.copyButton()->click();

    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        // F2 has a value in the record but was not marked, so its place is empty like the rest.
        // The date has a fixed position of its own.
        const QString want = i == 0 ? " 张三 " : i == catalogue::IssueDatePosition ? "2006-12-07" : "";
        EXPECT_EQ(state.AttributeClipboard[size_t(i)], want);
    }

    const QString has = dir.write("c/has.dwg");
    describe(has, {{Column::F1, "old"}, {Column::F2, "kept"}, {Column::F9, "2001-01-01"}});
    const QStringList targets{has, dir.write("c/new1.dwg"), dir.write("d/new2.dwg")};
    catalogue::Catalogue c(state.ConnectionString);
    const catalogue::PasteCounts counts = catalogue::pasteAttributes(c, state.AttributeClipboard, targets);
    // One target had a record and two had none. With the source's own row that makes the 4 rows
    // counted next.
    EXPECT_EQ(counts.changed, 1);
    EXPECT_EQ(counts.added, 2);
    EXPECT_EQ(rows(), 4);
    EXPECT_EQ((*record(has))[Column::F1], " 张三 ");
    EXPECT_EQ((*record(has))[Column::F9], "2006-12-07");
    // An empty place means "leave alone" and not "clear": the value that was there stays.
    EXPECT_EQ((*record(has))[Column::F2], "kept");
    for (const QString &made : {targets[1], targets[2]}) {
        SCOPED_TRACE(made.toStdString());
        const catalogue::Record r = *record(made);
        EXPECT_EQ(r[Column::F1], " 张三 ");
        EXPECT_EQ(r[Column::F9], "2006-12-07");
        EXPECT_EQ(r[Column::F2], "");
        // The folder comes from each target's own path, c/ for one and d/ for the other, and not
        // from the source.
        EXPECT_EQ(r[Column::FPath], QFileInfo(made).path() + "/");
    }
}

// ---- Renaming -----------------------------------------------------------------------

TEST_F(FormPropertyTest, ARenameMovesTheFileTheListItemAndTheRecord)
{
    const QString a = dir.write("r/a.dwg", "drawing");
    describe(a, {{Column::F1, "设计人"}});
    // Only the file page is open, so the record was never read by the dialog. The rename must move
    // it all the same.
    FormProperty &f = open(a);
    type(f.nameBox(), " b.dwg ");
    EXPECT_TRUE(f.CommandApply_Click());

    const QString b = dir.path("r/b.dwg");
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(test::readAll(b), "drawing");
    EXPECT_EQ(f.target(), b);
    EXPECT_FALSE(record(a).has_value());
    ASSERT_TRUE(record(b).has_value());
    EXPECT_EQ((*record(b))[Column::F1], "设计人");
    EXPECT_EQ((*record(b))[Column::FPath], dir.path("r/"));
    EXPECT_EQ(f.windowTitle(), "b.dwg 属性");
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

TEST_F(FormPropertyTest, ShowingTheDialogReturnsTheNewPathOfARenamedFileOnly)
{
    const QString a = dir.write("r/a.dwg");
    struct Case {
        QString typed;  // empty: the dialog is closed unchanged
        QString returned;
    };
    // The rows build on each other: nothing typed, then a real rename, then the name the file has
    // by now. The last one returns an empty path again, so a caller can take any text it gets as a
    // changed path.
    const Case cases[] = {{"", ""}, {"b.dwg", dir.path("r/b.dwg")}, {"b.dwg", ""}};
    QString shown = a;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<FormProperty *>(QApplication::activeModalWidget());
            // A failed assertion leaves only this lambda; the dialog would then stay open and
            // showProperties() would not return.
            ASSERT_NE(dialog, nullptr);
            if (!c.typed.isEmpty())
                type(dialog->nameBox(), c.typed);
            dialog->CommandOK_Click();
        });
        const QString returned = FormProperty::showProperties(services(), shown, nullptr);
        EXPECT_EQ(returned, c.returned);
        if (!returned.isEmpty())
            shown = returned;
    }
    EXPECT_TRUE(QFile::exists(dir.path("r/b.dwg")));
}

TEST_F(FormPropertyTest, ACaseOnlyRenameMovesTheRecordToo)
{
    const QString a = dir.write("r/a.dwg");
    describe(a, {{Column::F1, "x"}});
    FormProperty &f = open(a);
    // On a file system that tells cases apart this is a new path, and a record left under r/a.dwg
    // would be lost to the file.
    type(f.nameBox(), "A.dwg");
    EXPECT_TRUE(f.CommandApply_Click());
    EXPECT_TRUE(QFile::exists(dir.path("r/A.dwg")));
    EXPECT_TRUE(record(dir.path("r/A.dwg")).has_value());
}

TEST_F(FormPropertyTest, ANameThatIsTakenIsRefusedAndNothingIsReplaced)
{
    const QString a = dir.write("r/a.dwg", "mine");
    const QString other = dir.write("r/b.dwg", "other");
    const QString upper = dir.write("r/A.dwg", "upper");
    dir.mkdir("r/folder");
    describe(a, {{Column::F1, "mine"}});
    // Names from different causes get one message: a file, a file that differs only in case, a
    // folder, nothing once the blanks are cut off, and the two names that stand for existing
    // folders.
    const QString taken[] = {"b.dwg", "A.dwg", "folder", "", "   ", ".", ".."};
    FormProperty &f = cataloguePage(a);
    // Typed before the refusals, so the loop shows that restoring the old name does not reload the
    // other boxes.
    type(f.attributeBox(1), "typed checker");
    for (const QString &name : taken) {
        SCOPED_TRACE(name.toStdString());
        prompter.prompts.clear();
        type(f.nameBox(), name);
        f.CommandOK_Click();
        ASSERT_EQ(prompter.prompts.size(), 1);
        EXPECT_EQ(prompter.prompts[0].title, "重命名文件或文件夹时出错");
        EXPECT_EQ(prompter.prompts[0].text, "无法重命名 " + a + ": 指定的文件与现有文件重名。请指定另一文件名。");
        EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Critical);
        EXPECT_TRUE(f.isVisible()) << "OK keeps the dialog open after a refusal";
        EXPECT_EQ(f.nameBox()->text(), "a.dwg");
        // The whole name is selected, extension included, unlike in the small rename dialog.
        EXPECT_EQ(f.nameBox()->selectedText(), "a.dwg");
        EXPECT_TRUE(f.applyButton()->isEnabled());
        EXPECT_EQ(f.attributeBox(1)->toPlainText(), "typed checker") << "the user's edits stay";
    }
    EXPECT_EQ(test::readAll(a), "mine");
    EXPECT_EQ(test::readAll(other), "other");
    EXPECT_EQ(test::readAll(upper), "upper");
    EXPECT_EQ(f.target(), a);
    EXPECT_EQ((*record(a))[Column::F2], "") << "a refused Apply writes no record";
}

TEST_F(FormPropertyTest, ANameWithAForbiddenCharacterIsRefused)
{
    const QString a = dir.write("r/a.dwg");
    dir.mkdir("r/sub");
    FormProperty &f = open(a);
    // Covers each character of the message at least once, the slash twice. r/sub exists, so
    // "sub/b.dwg" would be a working move into it if the slash were let through; the folder is
    // checked to be empty afterwards.
    for (const char *name : {"sub/b.dwg", "../b.dwg", "a\\b", "x:y", "a*", "a?", "<a", "a>", "a\"b", "a|b"}) {
        SCOPED_TRACE(name);
        prompter.prompts.clear();
        type(f.nameBox(), name);
        EXPECT_FALSE(f.CommandApply_Click());
        ASSERT_EQ(prompter.prompts.size(), 1);
        EXPECT_EQ(prompter.prompts[0].title, "重命名");
        EXPECT_EQ(prompter.prompts[0].text, "文件名不能包括以下字符:\r\n\\/:*?<>\"|");
        EXPECT_EQ(f.nameBox()->text(), "a.dwg");
    }
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_EQ(QDir(dir.path("r/sub")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{});
    EXPECT_EQ(f.target(), a);
}

TEST_F(FormPropertyTest, AnUnchangedNameIsNotCheckedAgainSoTheRecordOfAnyNameCanBeSaved)
{
    // Names this system allows but a new name may not hold, and names with
    // blanks at their ends, which a new name loses.
    for (const char *name : {"a:b.dwg", "c*d?.dwg", "e<f>.dwg", "g\"h|.dwg", "i\\j.dwg", " lead.dwg", "trail.dwg "}) {
        SCOPED_TRACE(name);
        prompter.prompts.clear();
        const QString path = dir.write(QStringLiteral("n/") + QString::fromUtf8(name));
        FormProperty &f = cataloguePage(path);
        type(f.attributeBox(0), "张三");
        f.CommandOK_Click();
        // value(0) yields a default message for an empty list, so building the failure text never
        // indexes past its end.
        EXPECT_TRUE(prompter.prompts.isEmpty()) << prompter.prompts.value(0).text.toStdString();
        EXPECT_EQ(f.result(), QDialog::Accepted);
        EXPECT_EQ(f.target(), path);
        EXPECT_TRUE(QFile::exists(path));
        ASSERT_TRUE(record(path).has_value());
        EXPECT_EQ((*record(path))[Column::F1], "张三");
    }
}

TEST_F(FormPropertyTest, AFailedRenameKeepsTheOldNameAndSaysWhy)
{
    const QString a = dir.write("r/a.dwg");
    describe(a, {{Column::F1, "x"}});
    FormProperty &f = open(a);
    // 304 characters, while common file systems allow 255 bytes in a name. It passes the checks on
    // characters and on taken names, so the refusal comes from the system's own rename.
    type(f.nameBox(), QString(300, 'n') + ".dwg");
    f.CommandOK_Click();
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "重命名文件或文件夹时出错");
    EXPECT_EQ(prompter.prompts[0].text, "无法重命名 " + a + ": 文件名太长。");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.target(), a);
    EXPECT_TRUE(QFile::exists(a));
    // The record may move only once the file has, or it would now belong to a path that does not
    // exist.
    EXPECT_TRUE(record(a).has_value());
}

TEST_F(FormPropertyTest, ARenameToADotNameHidesTheFile)
{
    const QString a = dir.write("r/a.dwg");
    FormProperty &f = open(a);
    EXPECT_FALSE(f.attributeCheck(2)->isEnabled()) << "hidden follows the name";
    type(f.nameBox(), ".a.dwg");
    EXPECT_TRUE(f.CommandApply_Click());
    // The check box is brought up to date by Apply itself, without opening the dialog again.
    EXPECT_TRUE(f.attributeCheck(2)->isChecked());
    EXPECT_TRUE(QFile::exists(dir.path("r/.a.dwg")));
}

} // namespace
} // namespace sketra
