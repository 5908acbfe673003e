// SPDX-License-Identifier: MIT
// The selected files put into the trash (the test's own, under its
// $XDG_DATA_HOME) with their records, the refusals, and the files of a file
// system without a trash.

#include "main/fileops/deletion.h"

#include "main/fileops/operationtexts.h"

#include "main/catalogue/catalogue.h"
#include "main/catalogue/journal.h"
#include "main/fileops/journalfiles.h"
#include "main/fileops/settlejournal.h"
#include "platform/ui/scripted.h"
#include "programfolder.h"
#include "scriptedfileops.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace sketra {
namespace {

using catalogue::Column;
using fileops::DeleteResult;
using test::RecordingProgress;

// Checks that files, trash and catalogue records stay in step when a delete runs through, is
// declined, is stopped or is cut short. Tests that go through remove() set up drawings, records
// and scripted answers first, then compare its result with what is left on disk and in the
// catalogue. Lookups open the catalogue anew, so they see what was really stored. The last two
// tests bypass remove(): one builds a half-done delete by hand and settles it, the other checks
// wording alone.
QString trashFiles()
{
    return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Trash/files/");
}

// GoogleTest builds a new fixture for each test, so answers, prompts and the catalogue copy never
// carry over from one test to the next.
class DeletionTest : public ::testing::Test {
protected:
    void SetUp() override { state.ConnectionString = test::catalogueCopy(dir.path()); }

    // With the default of -1 the progress lets the whole list through; 1 ends the delete after its
    // first file. The progress dies with this call, so its file list is copied to filesShown for
    // the test to read.
    DeleteResult remove(const QStringList &paths, int stopAfter = -1)
    {
        RecordingProgress progress(stopAfter);
        const DeleteResult r = fileops::deleteFiles(state, paths, questions, progress, prompter, nullptr);
        filesShown = progress.files;
        return r;
    }

    catalogue::Catalogue open() { return catalogue::Catalogue(state.ConnectionString, &state.LastSql); }
    // The file need not exist: a test can give a record to a path that was never written.
    void record(const QString &path) { open().writeRecord(path, {{Column::Fid, 1}, {Column::Fname, path}}); }
    bool hasRecord(const QString &path) { return open().find(path).has_value(); }

    test::TestDir dir;
    AppState state;
    test::ScriptedQuestions questions;
    ui::ScriptedPrompter prompter;
    QStringList filesShown;
};

TEST_F(DeletionTest, ThreeFilesGoToTheTrashAndTheirRecordsInOneStatement)
{
    // The apostrophe would end an SQL string literal early if the delete statement did not escape
    // it, and 图 takes the name outside ASCII.
    const QStringList paths{dir.write("it's 图.dwg", "a"), dir.write("b.dwg", "b"), dir.write("c.dwg", "c")};
    // Has a record but is not passed to remove(), so a statement that deletes too much shows up.
    const QString other = dir.write("kept.dwg", "k");
    for (const QString &p : paths + QStringList{other})
        record(p);
    const DeleteResult r = remove(paths);
    // Compared before any hasRecord(), because open() hands the same LastSql to the catalogue it
    // makes.
    EXPECT_EQ(state.LastSql, catalogue::deleteText(paths));
    EXPECT_EQ(r.stop, DeleteResult::Stop::None);
    EXPECT_EQ(r.deleted, paths);
    ASSERT_EQ(questions.deleteAsked.size(), 1);
    EXPECT_EQ(questions.deleteAsked[0], paths);
    for (const QString &p : paths) {
        EXPECT_FALSE(QFileInfo::exists(p));
        EXPECT_FALSE(hasRecord(p));
    }
    // The content shows that the file was moved into the trash and not merely unlinked.
    EXPECT_EQ(test::readAll(trashFiles() + "it's 图.dwg"), "a");
    EXPECT_TRUE(hasRecord(other));
    EXPECT_EQ(filesShown, paths);
    EXPECT_TRUE(prompter.prompts.isEmpty());
}

TEST_F(DeletionTest, NoDeletesNothing)
{
    const QString path = dir.write("a.dwg", "a");
    record(path);
    questions.deleteAnswer = false;
    EXPECT_EQ(remove({path}).stop, DeleteResult::Stop::Declined);
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(hasRecord(path));
}

TEST_F(DeletionTest, AVanishedFileStopsTheDeleteBeforeAnyFileIsTrashed)
{
    const QString a = dir.write("a.dwg", "a");
    const QString gone = dir.path("gone.dwg");
    record(a);
    record(gone);
    // The file that exists comes first: checking each file only when its turn came would already
    // have trashed it.
    const DeleteResult r = remove({a, gone});
    EXPECT_EQ(r.stop, DeleteResult::Stop::Missing);
    EXPECT_TRUE(r.deleted.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(a));
    EXPECT_TRUE(hasRecord(a));
    EXPECT_TRUE(hasRecord(gone));
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "删除文件时出错");
    EXPECT_EQ(prompter.prompts[0].text, "无法删除 gone.dwg。\r\n\r\n请确定指定的文件名是否正确。");
    EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Critical);
}

TEST_F(DeletionTest, WithoutATrashTheUserIsAskedAndNoKeepsTheFileAndItsRecord)
{
    // A folder on another file system, one without a trash, so that trashing there.dwg fails while
    // here.dwg still succeeds.
    test::OtherVolumeDir shm;
    if (shm.path().isEmpty())
        GTEST_SKIP() << "no /dev/shm";
    struct Case {
        const char *name;
        std::optional<ui::Answer> answer;  // none: the default
        bool deletedForGood;
    };
    const Case cases[] = {
        {"the default is no", std::nullopt, false},
        {"no", ui::Answer::No, false},
        {"yes", ui::Answer::Yes, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString here = dir.write("here.dwg", "h");
        const QString there = shm.write("there.dwg", "t");
        record(here);
        record(there);
        // The three cases share one fixture, so prompts and answers left from the previous case
        // must go first.
        prompter.prompts.clear();
        prompter.answers.clear();
        if (c.answer)
            prompter.answers.push_back(*c.answer);
        const DeleteResult r = remove({here, there});
        ASSERT_EQ(prompter.prompts.size(), 1);
        const ui::Prompt &asked = prompter.prompts[0];
        EXPECT_EQ(asked.title, "确认文件删除");
        EXPECT_EQ(asked.buttons, ui::Buttons::YesNo);
        EXPECT_EQ(ui::defaultAnswer(asked), ui::Answer::No);
        EXPECT_EQ(asked.text, "无法将“there.dwg”放入回收站: 它所在的磁盘没有回收站。\r\n\r\n是否要永久删除此文件?");
        EXPECT_FALSE(QFileInfo::exists(here));
        EXPECT_FALSE(hasRecord(here));
        EXPECT_EQ(QFileInfo::exists(there), !c.deletedForGood);
        EXPECT_EQ(hasRecord(there), !c.deletedForGood);
        // A file deleted for good counts as deleted just like a trashed one; a refused one is left
        // out, yet here.dwg stays in the list.
        EXPECT_EQ(r.deleted, c.deletedForGood ? QStringList({here, there}) : QStringList{here});
        QFile::remove(there);
    }
}

TEST_F(DeletionTest, StoppedAfterTheFirstOnlyTheFirstGoes)
{
    const QStringList paths{dir.write("a.dwg", "a"), dir.write("b.dwg", "b")};
    for (const QString &p : paths)
        record(p);
    const DeleteResult r = remove(paths, 1);
    EXPECT_EQ(r.deleted, QStringList{paths[0]});
    EXPECT_TRUE(QFileInfo::exists(paths[1]));
    EXPECT_TRUE(hasRecord(paths[1]));
    EXPECT_FALSE(hasRecord(paths[0]));
}

TEST_F(DeletionTest, ACatalogueThatCannotNoteTheDeleteStopsItBeforeAnyFileGoes)
{
    const QString a = dir.write("a.dwg", "a");
    // SQLite can create a database file but not its missing folder, so the catalogue cannot be
    // opened and the delete cannot be noted.
    state.ConnectionString = dir.path("gone/imageDB.dat");
    const DeleteResult r = remove({a});
    EXPECT_EQ(r.stop, DeleteResult::Stop::Failed);
    EXPECT_TRUE(r.deleted.isEmpty());
    EXPECT_EQ(test::readAll(a), "a");
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "错误");
}

TEST_F(DeletionTest, ADeleteKilledBeforeItsRecordsWentIsSettledAtTheNextStart)
{
    const QString gone = dir.write("gone.dwg", "g");
    const QString kept = dir.write("kept.dwg", "k");
    record(gone);
    record(kept);
    {
        // What the delete noted before it began, and then only the first
        // file reached the trash before the program was killed.
        catalogue::Catalogue c = open();
        QList<catalogue::JournalEntry> noted;
        // The file ids are taken while both files are still in place; after the trashing, gone.dwg
        // could no longer be identified by its path.
        for (const QString &p : {gone, kept})
            noted.append({catalogue::JournalEntry::Kind::Delete, p, {}, {}, fileops::fileIdOf(p)});
        catalogue::Journal(c).open(noted);
    }
    // Trashed directly, not through deleteFiles(), so the record of gone.dwg is still there for
    // settleJournal() to remove.
    ASSERT_TRUE(fileoperation::trash(gone).done());
    fileops::settleJournal(state.ConnectionString);
    EXPECT_FALSE(hasRecord(gone));
    EXPECT_TRUE(hasRecord(kept));
    catalogue::Catalogue c = open();
    EXPECT_TRUE(catalogue::Journal(c).entries().isEmpty());
}

TEST_F(DeletionTest, TheDeleteQuestionNamesOneFileOrCountsSeveral)
{
    EXPECT_EQ(fileops::deleteQuestion({"/d/a.dwg"}), "确实要把“a.dwg”放入回收站吗?");
    EXPECT_EQ(fileops::deleteQuestion({"/d/a.dwg", "/d/b.dwg", "/d/c.dwg"}), "确实要将这 3 项放入回收站吗?");
    // The name has 23 characters; the question keeps the first 15, up to 第三, and puts three dots
    // for the rest, extension included.
    EXPECT_EQ(fileops::deleteQuestion({"/d/第一期工程设计说明书修改稿第三版最终版.dwg"}),
              "确实要把“第一期工程设计说明书修改稿第三...”放入回收站吗?");
}

} // namespace
} // namespace sketra
