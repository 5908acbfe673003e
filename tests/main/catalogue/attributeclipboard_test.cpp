// SPDX-License-Identifier: MIT
// The attribute clipboard against a scratch copy of the shipped catalogue:
// what a copy takes, what a paste writes onto files with and without a
// record, and the error branch.

#include "main/catalogue/attributeclipboard.h"

#include "main/app/appstate.h"
#include "main/app/folderpath.h"
#include "platform/sqlite/database.h"
#include "platform/ui/scripted.h"
#include "programfolder.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using namespace sketra::catalogue;
using sketra::test::TestDir;

// Runs copy and paste of drawing attributes against a real catalogue database in a scratch folder.
// CopyAttributes reads a file's record into the clipboard held in AppState; PasteAttributes writes
// the clipboard onto the selected files, and pasteAttributes does the same for an explicit list
// and returns counts. An empty clipboard entry means "leave this attribute alone", which most of
// the paste tests rest on. Failures reach the user through the prompter, which is scripted here so
// that the tests can look at what was shown.
class AttributeClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy has to exist before any test opens the connection string that points to it.
        sketra::test::catalogueCopy(dir.path());
        state.ConnectionString = connectionString(dir.path());
    }

    // Each call makes a new Catalogue that is given state.LastSql to write to, so check LastSql
    // before calling a helper that goes through here.
    Catalogue open() { return Catalogue(state.ConnectionString, &state.LastSql); }

    // A record with every attribute "<column>-<tag>", issue date given.
    void describe(const QString &path, const QString &tag, const QVariant &issueDate = "2006-12-07")
    {
        QList<Assignment> values{{Column::Fid, 1}, {Column::Fname, path}, {Column::FPath, sketra::folderOf(path)}};
        // Number 9 is left out because F9 is the issue date, which is added separately below and
        // may be null.
        for (int n = 1; n <= 11; ++n) {
            if (n != 9)
                values.append({attributeColumn(n), QStringLiteral("F%1-%2").arg(n).arg(tag)});
        }
        values.append({Column::F9, issueDate});
        open().writeRecord(path, values);
    }

    // A missing record fails the test but still returns an empty one, so the checks after it can
    // run.
    Record record(const QString &path)
    {
        const std::optional<Record> r = open().find(path);
        EXPECT_TRUE(r.has_value()) << path.toStdString();
        return r.value_or(Record{});
    }

    // Counts straight from the database file, past the Catalogue class, so an extra or lost row
    // shows up whatever find returns.
    int rows()
    {
        sqlite::Database db = sqlite::Database::open(dir.path("imageDB.dat"));
        sqlite::Statement s = db.prepare("select count(*) from dwc");
        s.step();
        return int(s.integer(0));
    }

    TestDir dir;
    sketra::AppState state;
    ui::ScriptedPrompter prompter;
};

TEST_F(AttributeClipboardTest, CopyTakesTheRecordInClipboardOrder)
{
    describe("/d/a.dwg", "a");
    CopyAttributes(state, prompter, "/d/a.dwg");
    // The clipboard does not follow the column numbers: F9 is taken out of the sequence and stands
    // last, so F10 and F11 move up to positions 8 and 9.
    const QStringList expected{"F1-a", "F2-a", "F3-a", "F4-a", "F5-a", "F6-a", "F7-a", "F8-a", "F10-a", "F11-a",
                               "2006-12-07"};
    for (int i = 0; i < ClipboardPositions; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(state.AttributeClipboard[size_t(i)], expected[i]);
    }
    EXPECT_TRUE(holdsAttributes(state.AttributeClipboard));
    EXPECT_TRUE(prompter.prompts.isEmpty());
    // The record was looked up by its full path, and this was the last statement run.
    EXPECT_EQ(state.LastSql, "Select * from dwc where FName = '/d/a.dwg'");
}

TEST_F(AttributeClipboardTest, CopyFromAFileWithoutARecordEmptiesTheClipboard)
{
    // The first and last positions are filled, so a copy that cleared only the texts and kept the
    // date would be caught.
    state.AttributeClipboard[0] = "old";
    state.AttributeClipboard[10] = "2001-01-01";
    CopyAttributes(state, prompter, "/d/none.dwg");
    EXPECT_FALSE(holdsAttributes(state.AttributeClipboard));
    EXPECT_TRUE(prompter.prompts.isEmpty());

    // An empty path leaves the clipboard as it was.
    state.AttributeClipboard[0] = "kept";
    // Unlike a file without a record, an empty path is no copy at all.
    CopyAttributes(state, prompter, "");
    EXPECT_EQ(state.AttributeClipboard[0], "kept");
}

TEST_F(AttributeClipboardTest, PastingAFullRecordOntoThreeFilesOneDescribed)
{
    describe("/d/src.dwg", "s");
    describe("/d/has.dwg", "h");
    CopyAttributes(state, prompter, "/d/src.dwg");

    // One of them lies in another folder, as from the search tab.
    const QStringList targets{"/d/has.dwg", "/d/new1.dwg", "/e/f/new2.dwg"};
    Catalogue c = open();
    const PasteCounts counts = pasteAttributes(c, state.AttributeClipboard, targets);
    // Only has.dwg had a record, so it counts as changed and the other two as added. With the
    // source's own row that makes four rows, which also shows that has.dwg was not given a second
    // one.
    EXPECT_EQ(counts.changed, 1);
    EXPECT_EQ(counts.added, 2);
    EXPECT_EQ(rows(), 4);

    for (const QString &path : targets) {
        SCOPED_TRACE(path.toStdString());
        const Record r = record(path);
        for (int n = 1; n <= 11; ++n) {
            if (n != 9) {
                EXPECT_EQ(r[attributeColumn(n)], QStringLiteral("F%1-s").arg(n));
            }
        }
        EXPECT_EQ(r[Column::F9], "2006-12-07");
        // The source's path must not travel with its attributes.
        EXPECT_EQ(r[Column::Fname], path);
    }
    // Rows made by a paste get the same Fid that describe uses, and a folder taken from their own
    // path.
    EXPECT_EQ(record("/d/new1.dwg")[Column::Fid], "1");
    EXPECT_EQ(record("/d/new1.dwg")[Column::FPath], "/d/");
    EXPECT_EQ(record("/e/f/new2.dwg")[Column::FPath], "/e/f/");
    EXPECT_EQ(record("/d/has.dwg")[Column::FPath], "/d/") << "an existing row keeps its folder";
}

TEST_F(AttributeClipboardTest, ANameHoldingABackslashKeepsTheFolderItLiesIn)
{
    // "a\\b.dwg" is one file in /d/: its row names /d/ as its folder, as
    // the row a rename of it writes does (both take the program's one rule).
    describe("/d/src.dwg", "s");
    CopyAttributes(state, prompter, "/d/src.dwg");
    Catalogue c = open();
    // The backslash must not be taken for a separator, which would give "/d/a\" as the folder.
    pasteAttributes(c, state.AttributeClipboard, {"/d/a\\b.dwg"});
    EXPECT_EQ(record("/d/a\\b.dwg")[Column::FPath], "/d/");
    EXPECT_EQ(record("/d/a\\b.dwg")[Column::FPath], sketra::folderOf("/d/a\\b.dwg"));
}

TEST_F(AttributeClipboardTest, APartialClipboardChangesOnlyItsAttributes)
{
    describe("/d/has.dwg", "h");
    // Entries not set below stay empty, so the paste has just two attributes to write.
    AttributeTexts clip;
    clip[0] = "张三";
    clip[IssueDatePosition] = "2007-03-01";

    Catalogue c = open();
    const PasteCounts counts = pasteAttributes(c, clip, {"/d/has.dwg", "/d/new.dwg"});
    EXPECT_EQ(counts.changed, 1);
    EXPECT_EQ(counts.added, 1);

    const Record had = record("/d/has.dwg");
    EXPECT_EQ(had[Column::F1], "张三");
    EXPECT_EQ(had[Column::F9], "2007-03-01");
    // Attributes whose clipboard entry was empty keep what the record had.
    EXPECT_EQ(had[Column::F2], "F2-h");
    EXPECT_EQ(had[Column::F11], "F11-h");

    const Record made = record("/d/new.dwg");
    EXPECT_EQ(made[Column::F1], "张三");
    EXPECT_EQ(made[Column::F9], "2007-03-01");
    // A new row has no earlier values to keep, so the attributes not pasted read as empty text.
    for (Column col : {Column::F2, Column::F3, Column::F4, Column::F5, Column::F6, Column::F7, Column::F8,
                       Column::F10, Column::F11}) {
        SCOPED_TRACE(columnName(col).toStdString());
        EXPECT_EQ(made[col], "");
    }
}

TEST_F(AttributeClipboardTest, AnEmptyIssueDateIsNotCopiedAndDoesNotClearOne)
{
    struct Case {
        const char *name;
        QVariant date;
    };
    // A date can be missing in two ways, as a database null or as empty text; both have to reach
    // the clipboard as empty text.
    const Case cases[] = {{"null", QVariant()}, {"empty", QString("")}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        const QString src = QStringLiteral("/d/src-%1.dwg").arg(k.name);
        describe(src, "s", k.date);
        // Written anew on each pass, so that the second case does not start from the row the first
        // one pasted onto.
        describe("/d/dated.dwg", "x", "2001-02-03");
        CopyAttributes(state, prompter, src);
        EXPECT_EQ(state.AttributeClipboard[IssueDatePosition], "");
        EXPECT_EQ(state.AttributeClipboard[0], "F1-s");

        state.SelectedFiles = {"/d/dated.dwg"};
        PasteAttributes(state, prompter);
        // The date survives while F1 changes, which proves that the paste did take place.
        EXPECT_EQ(record("/d/dated.dwg")[Column::F9], "2001-02-03");
        EXPECT_EQ(record("/d/dated.dwg")[Column::F1], "F1-s");
    }
}

TEST_F(AttributeClipboardTest, ValuesAreStoredUntrimmedAndBlanksCount)
{
    describe("/d/has.dwg", "h");
    state.AttributeClipboard = {};
    // Only a truly empty entry counts as unset: blanks are a value, and are written over what was
    // there. Position 1 is F2 and position 2 is F3; position 0 stays empty, so F1 is kept.
    state.AttributeClipboard[1] = "  ";
    // The apostrophe would end a quoted SQL text early if it were not handled, and the outer
    // blanks show that nothing is trimmed.
    state.AttributeClipboard[2] = " a'b ";
    EXPECT_TRUE(holdsAttributes(state.AttributeClipboard));
    state.SelectedFiles = {"/d/has.dwg"};
    PasteAttributes(state, prompter);
    EXPECT_EQ(record("/d/has.dwg")[Column::F2], "  ");
    EXPECT_EQ(record("/d/has.dwg")[Column::F3], " a'b ");
    EXPECT_EQ(record("/d/has.dwg")[Column::F1], "F1-h");
}

TEST_F(AttributeClipboardTest, NothingSelectedWritesNothing)
{
    // The clipboard is filled, so the empty selection alone is what keeps the paste from writing.
    state.AttributeClipboard[0] = "x";
    state.SelectedFiles.clear();
    PasteAttributes(state, prompter);
    // The catalogue copy starts without rows, so one written by mistake would show.
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

TEST_F(AttributeClipboardTest, AFailureIsShownAsAnErrorAndTheCopyLeavesTheClipboardEmpty)
{
    // The folder "missing" does not exist, so the database can be neither opened nor created
    // there.
    state.ConnectionString = dir.path("missing/imageDB.dat");
    state.AttributeClipboard[0] = "old";
    CopyAttributes(state, prompter, "/d/a.dwg");
    // Stops the test here if nothing was shown, since the next lines index the list.
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "错误");
    EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Critical);
    EXPECT_FALSE(prompter.prompts[0].text.isEmpty());
    // The old content must not survive a failed copy, or a later paste would write another
    // drawing's attributes.
    EXPECT_FALSE(holdsAttributes(state.AttributeClipboard));

    // The failed copy emptied the clipboard, so it is filled again to give the paste something to
    // write.
    state.AttributeClipboard[0] = "x";
    state.SelectedFiles = {"/d/a.dwg"};
    PasteAttributes(state, prompter);
    ASSERT_EQ(prompter.prompts.size(), 2);
    EXPECT_EQ(prompter.prompts[1].title, "错误");
    EXPECT_FALSE(QFile::exists(dir.path("missing/imageDB.dat")));
}

} // namespace
