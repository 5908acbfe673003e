// SPDX-License-Identifier: MIT
// The rename command on a listed file: the file takes the new name, never
// replacing another, and its record moves with it only then.

#include "main/fileops/renamefile.h"

#include "main/catalogue/catalogue.h"
#include "main/catalogue/journal.h"
#include "main/fileops/journalfiles.h"
#include "main/fileops/newname.h"
#include "main/fileops/settlejournal.h"
#include "platform/filenames/filenames.h"
#include "platform/sqlite/database.h"
#include "platform/ui/scripted.h"
#include "programfolder.h"
#include "rawnames.h"
#include "scriptedfileops.h"
#include "testenv.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <gtest/gtest.h>

namespace sketra {
namespace {

using sketra::test::kGbkDrawings;
using catalogue::Column;
using fileops::RenameAnswer;
using fileops::RenameResult;

// Runs renameFile on real files in a temporary folder and reads both the folder and the catalogue
// back, to see whether a file and its record end up under the same name. The dialog's answer comes
// from a script, and messages collect in a scripted prompter for the tests to read. One test goes
// round renameFile: it notes the renames in the journal, renames the files itself and leaves the
// records to settleJournal.
class RenameFileTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so no record, answer or message carries over
    // from another one.
    void SetUp() override { state.ConnectionString = test::catalogueCopy(dir.path()); }

    // Sets the whole list of scripted answers anew, so a test may call it in a loop. The listed
    // name it passes is the last part of the path.
    RenameResult rename(const QString &path, RenameAnswer answer)
    {
        questions.newNames = {answer};
        return fileops::renameFile(state, path, QFileInfo(path).fileName(), questions, prompter, nullptr);
    }

    // Opens the catalogue afresh for each check, which then reads what is stored. In
    // open().find(...) the temporary lives to the end of the full expression.
    catalogue::Catalogue open() { return catalogue::Catalogue(state.ConnectionString, &state.LastSql); }
    qsizetype journalEntries()
    {
        // Held in a variable so that it outlives the Journal built on it.
        catalogue::Catalogue c = open();
        return catalogue::Journal(c).entries().size();
    }
    void record(const QString &path, const QString &designer)
    {
        open().writeRecord(path, {{Column::Fid, 1}, {Column::Fname, path}, {Column::F1, designer}});
    }
    QString designerOf(const QString &path)
    {
        const std::optional<catalogue::Record> r = open().find(path);
        return r ? (*r)[Column::F1] : QStringLiteral("<none>");
    }

    // Declared first and so destroyed last, after the members that work with its paths.
    test::TestDir dir;
    AppState state;
    test::ScriptedQuestions questions;
    ui::ScriptedPrompter prompter;
};

TEST_F(RenameFileTest, ARenamedFileTakesItsRecordAlong)
{
    const QString a = dir.write("a.dwg", "a");
    record(a, "designer");
    const RenameResult r = rename(a, {RenameAnswer::Kind::Rename, "b.dwg"});
    EXPECT_EQ(r.kind, RenameResult::Kind::Renamed);
    EXPECT_EQ(r.newPath, dir.path("b.dwg"));
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_EQ(test::readAll(dir.path("b.dwg")), "a");
    EXPECT_EQ(designerOf(dir.path("b.dwg")), "designer");
    // record() passes no FPath, so the folder was filled in on the way. It ends in a slash, as
    // dir.path() does.
    EXPECT_EQ(open().find(dir.path("b.dwg")).value()[Column::FPath], dir.path());
    // The old path must find nothing, or the record would have been copied and not moved.
    EXPECT_EQ(designerOf(a), "<none>");
    ASSERT_EQ(questions.renameAsked.size(), 1);
    EXPECT_EQ(questions.renameAsked[0], (QPair<QString, QString>{a, "a.dwg"}));
    // The journal's note went with the record's move.
    EXPECT_EQ(journalEntries(), 0);
}

TEST_F(RenameFileTest, AChangeOfLetterCaseOnlyIsARename)
{
    const QString a = dir.write("a.dwg", "a");
    record(a, "designer");
    // The new name has to be compared exactly: if a.dwg and A.dwg counted as equal, the result
    // would be Unchanged, as for "the same name" below.
    EXPECT_EQ(rename(a, {RenameAnswer::Kind::Rename, "A.dwg"}).kind, RenameResult::Kind::Renamed);
    EXPECT_EQ(test::readAll(dir.path("A.dwg")), "a");
    EXPECT_EQ(designerOf(dir.path("A.dwg")), "designer");
}

TEST_F(RenameFileTest, ATakenNameReplacesNothingAndTheRecordStays)
{
    // The name was free when the dialog checked it; another program took it
    // before the rename.
    const QString a = dir.write("a.dwg", "a");
    const QString b = dir.write("b.dwg", "b");
    record(a, "a's");
    record(b, "b's");
    // The scripted answer brings no check of its own, so renameFile meets the taken name only when
    // it renames.
    const RenameResult r = rename(a, {RenameAnswer::Kind::Rename, "b.dwg"});
    EXPECT_EQ(r.kind, RenameResult::Kind::Failed);
    EXPECT_EQ(test::readAll(a), "a");
    EXPECT_EQ(test::readAll(b), "b");
    EXPECT_EQ(designerOf(a), "a's");
    EXPECT_EQ(designerOf(b), "b's");
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "错误");
    EXPECT_EQ(prompter.prompts[0].text, "无法重命名 a.dwg: 指定的文件与现有文件重名。请指定另一文件名。");
}

TEST_F(RenameFileTest, ARenameKilledBeforeItsRecordMovedIsSettledForNamesInUtf8AndNot)
{
    // "图纸.dwg" in GBK, as a Windows share gives it, and the same in UTF-8.
    const QString gbk = dir.write(QString::fromLatin1("old-") + filenames::toText(kGbkDrawings + ".dwg"), "g");
    const QString utf8 = dir.write(QString::fromUtf8("old-图纸.dwg"), "u");
    const QList<QPair<QString, QString>> renames = {
        {gbk, dir.path() + filenames::toText("new-" + kGbkDrawings + ".dwg")},
        {utf8, dir.path(QString::fromUtf8("new-图纸.dwg"))},
    };
    QList<catalogue::JournalEntry> noted;
    for (const auto &[from, to] : renames) {
        // The designer is the file's old name, "old-...", so each record can still be recognised
        // once it has moved.
        record(from, from.section('/', -1));
        // The file's id is taken while the file still has its old name; after the rename below,
        // nothing is found at that path.
        noted.append({catalogue::JournalEntry::Kind::Rename, from, to, {}, fileops::fileIdOf(from)});
    }
    {
        catalogue::Catalogue c = open();
        catalogue::Journal(c).open(noted);
    }
    {
        // Each note finds its record by the key the catalogue gives the name.
        sqlite::Database db = sqlite::Database::open(state.ConnectionString, sqlite::OpenMode::ReadOnly);
        // The join compares the stored text of both keys: if either name were written differently
        // in the two tables, the count would be 1 or 0.
        sqlite::Statement s = db.prepare("select count(*) from journal join dwc on journal.Path = dwc.Fname");
        ASSERT_TRUE(s.step());
        EXPECT_EQ(s.integer(0), 2);
    }
    // The files took their new names; the program was killed before the
    // records followed.
    for (const auto &[from, to] : renames)
        ASSERT_EQ(std::rename(filenames::toBytes(from)->constData(), filenames::toBytes(to)->constData()), 0);
    // Gets only the connection string, so it has to work from the journal, the records and the
    // files on disk.
    fileops::settleJournal(state.ConnectionString);
    for (const auto &[from, to] : renames) {
        EXPECT_EQ(designerOf(to), from.section('/', -1)) << to.toStdString();
        EXPECT_EQ(designerOf(from), "<none>");
    }
    EXPECT_EQ(journalEntries(), 0);
}

TEST_F(RenameFileTest, AFailedRenameLeavesTheRecordWhereItWas)
{
    const QString a = dir.write("a.dwg", "a");
    record(a, "a's");
    QFile::remove(a);  // gone after the dialog looked
    const RenameResult r = rename(a, {RenameAnswer::Kind::Rename, "b.dwg"});
    EXPECT_EQ(r.kind, RenameResult::Kind::Failed);
    EXPECT_EQ(designerOf(a), "a's");
    EXPECT_EQ(designerOf(dir.path("b.dwg")), "<none>");
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].text, "无法重命名 a.dwg: 该文件已不存在。");
    // A note left here would tell settleJournal of a rename that never took place.
    EXPECT_EQ(journalEntries(), 0);
}

TEST_F(RenameFileTest, TheDialogsOtherAnswersChangeNothing)
{
    const QString a = dir.write("a.dwg", "a");
    record(a, "a's");
    struct Case {
        const char *name;
        RenameAnswer answer;
        RenameResult::Kind kind;
    };
    // The last two cases answer Rename and still end as Unchanged, so renameFile checks the name
    // itself and does not rely on the dialog.
    const Case cases[] = {
        {"unchanged", {RenameAnswer::Kind::Unchanged, {}}, RenameResult::Kind::Unchanged},
        {"gone", {RenameAnswer::Kind::Gone, {}}, RenameResult::Kind::Gone},
        {"a forbidden name", {RenameAnswer::Kind::Rename, "x/y.dwg"}, RenameResult::Kind::Unchanged},
        {"the same name", {RenameAnswer::Kind::Rename, "a.dwg"}, RenameResult::Kind::Unchanged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rename(a, c.answer).kind, c.kind);
        EXPECT_EQ(test::readAll(a), "a");
        EXPECT_EQ(designerOf(a), "a's");
    }
    // Messages add up over the loop, so this one check covers all four cases.
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

} // namespace
} // namespace sketra
