// SPDX-License-Identifier: MIT
// Files pasted, copied and moved into a folder: the walk that asks before a
// file replaces another, its refusals, the run with its outcomes and its
// stop, and the catalogue records of a copy with attributes.

#include "main/fileops/transfer.h"

#include "main/catalogue/catalogue.h"
#include "main/catalogue/journal.h"
#include "main/fileops/settlejournal.h"
#include "platform/sqlite/database.h"
#include "platform/ui/scripted.h"
#include "programfolder.h"
#include "scriptedfileops.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace sketra {
namespace {

using catalogue::Column;
using fileops::ReplaceAnswer;
using fileops::Transfer;
using fileops::TransferPlan;
using test::readAll;
using test::RecordingProgress;
using test::ScriptedQuestions;

// Takes files through the steps of a transfer: planTransfer walks the sources and asks about what
// is in the way, runTransfer copies or moves the planned files and gives one outcome for each, and
// copyRecords or reportTransfer works from those outcomes. Files and catalogue are real; answers,
// messages and progress are scripted or recorded. Several tests change the disk between plan and
// run, as another program might. The tests with records plan as PasteCopy and run as
// PasteCopyWithRecords.
class TransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both folder paths must end in a slash, because the tests append file names to dst
        // directly.
        state.ConnectionString = test::catalogueCopy(dir.path());
        src = dir.mkdir("src");
        dst = dir.mkdir("dst");
    }

    // Files "f1.dwg" … in src, each holding its own name.
    QStringList sources(int count)
    {
        // The index is one behind the name: paths[1] is f2.dwg and holds "f2". A second call
        // writes the same files again, which brings back one that a test removed.
        QStringList paths;
        for (int i = 1; i <= count; ++i)
            paths << dir.write(QStringLiteral("src/f%1.dwg").arg(i), QStringLiteral("f%1").arg(i).toUtf8());
        return paths;
    }

    // Only plans; no file is copied yet. Answers the walk will need must be in
    // questions.replaceAnswers before the call.
    TransferPlan plan(Transfer transfer, const QStringList &paths, const QString &folder)
    {
        return fileops::planTransfer(transfer, paths, folder, questions, prompter, nullptr);
    }

    // Gives the plan in a form that is easy to compare: a target dst/f4.dwg that replaces a file
    // becomes "f4.dwg*", a free one stays "f4.dwg".
    static QStringList namesOf(const QList<fileops::PlannedFile> &files)
    {
        QStringList names;
        for (const fileops::PlannedFile &f : files)
            names << QFileInfo(f.target).fileName() + (f.replace ? "*" : "");
        return names;
    }

    // Opened anew for each use, so a check reads what is stored and not what an earlier object
    // remembers.
    catalogue::Catalogue open() { return catalogue::Catalogue(state.ConnectionString, &state.LastSql); }
    qsizetype openEntries()
    {
        // Held in a variable so that it outlives the Journal built on it.
        catalogue::Catalogue c = open();
        return catalogue::Journal(c).entries().size();
    }
    void record(const QString &path, const QString &designer)
    {
        // FPath is the fixture's top folder, neither src nor dst, so a test can tell whether a
        // copied record was given the folder of its new place.
        open().writeRecord(path, {{Column::Fid, 1}, {Column::Fname, path}, {Column::FPath, dir.path()},
                                  {Column::F1, designer}});
    }
    QString designerOf(const QString &path)
    {
        const std::optional<catalogue::Record> r = open().find(path);
        return r ? (*r)[Column::F1] : QStringLiteral("<none>");
    }

    test::TestDir dir;
    AppState state;
    QString src;
    QString dst;
    ScriptedQuestions questions;
    ui::ScriptedPrompter prompter;
};

TEST_F(TransferTest, EachExistingFileIsAskedAboutAndTheAnswersDecide)
{
    // A case holds the answers in the order they are used up, and the plan and number of questions
    // they lead to.
    struct Case {
        const char *name;
        std::vector<ReplaceAnswer> answers;
        QStringList planned;  // "*": replaces the file there
        int questions;
    };
    // In the first case f1 is free, f2 exists and No drops it, f3 is free, f4 exists and Yes
    // replaces it, f5 is free: four files, two questions. All answers for f4 as well, so one
    // question is enough. Cancel ends the walk at the file asked about but keeps what was planned
    // before it: cancelling at f4 leaves f1, f2* and f3.
    const Case cases[] = {
        {"no, then yes",        {ReplaceAnswer::No, ReplaceAnswer::Yes},       {"f1.dwg", "f3.dwg", "f4.dwg*", "f5.dwg"}, 2},
        {"yes to all at once",  {ReplaceAnswer::All},                          {"f1.dwg", "f2.dwg*", "f3.dwg", "f4.dwg*", "f5.dwg"}, 1},
        {"cancel the second",   {ReplaceAnswer::Yes, ReplaceAnswer::Cancel},   {"f1.dwg", "f2.dwg*", "f3.dwg"}, 2},
        {"closed is skipped",   {ReplaceAnswer::Closed, ReplaceAnswer::Yes},   {"f1.dwg", "f3.dwg", "f4.dwg*", "f5.dwg"}, 2},
        {"cancel the first",    {ReplaceAnswer::Cancel},                       {"f1.dwg"}, 1},
    };
    const QStringList paths = sources(5);
    // Written once for all the cases, since planning leaves the target folder as it is.
    dir.write("dst/f2.dwg", "old2");
    dir.write("dst/f4.dwg", "old4");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        questions = {};
        questions.replaceAnswers.assign(c.answers.begin(), c.answers.end());
        const TransferPlan p = plan(Transfer::PasteCopy, paths, dst);
        // A cancelled walk is no refusal: stop stays None, and the shorter list is all that shows
        // it.
        EXPECT_EQ(p.stop, TransferPlan::Stop::None);
        EXPECT_EQ(namesOf(p.files), c.planned);
        ASSERT_EQ(questions.replaceAsked.size(), c.questions);
        // The question names the file to be replaced first and the source second.
        EXPECT_EQ(questions.replaceAsked[0], (QPair<QString, QString>{dst + "f2.dwg", paths[1]}));
        EXPECT_TRUE(prompter.prompts.isEmpty());
    }
}

TEST_F(TransferTest, FivePastedWhereTwoExistAnsweredNoThenYesCopiesFour)
{
    const QStringList paths = sources(5);
    dir.write("dst/f2.dwg", "old2");
    dir.write("dst/f4.dwg", "old4");
    questions.replaceAnswers = {ReplaceAnswer::No, ReplaceAnswer::Yes};
    const TransferPlan p = plan(Transfer::PasteCopy, paths, dst);
    RecordingProgress progress;
    const QList<fileops::FileOutcome> out = fileops::runTransfer(state, Transfer::PasteCopy, p.files, progress);
    // f2, answered No, is not in the plan and so has no outcome either, not even one that says it
    // was skipped.
    ASSERT_EQ(out.size(), 4);
    for (const fileops::FileOutcome &o : out)
        EXPECT_TRUE(o.arrived()) << o.target.toStdString();
    for (const char *name : {"f1", "f3", "f4", "f5"})
        EXPECT_EQ(readAll(dst + name + ".dwg"), name);
    EXPECT_EQ(readAll(dst + "f2.dwg"), "old2");
    EXPECT_EQ(readAll(paths[1]), "f2");
    EXPECT_EQ(progress.work, fileops::Work::Copy);
    // The count given at the start is that of the planned files, 4, not that of the 5 pasted, so
    // the progress can reach its end.
    EXPECT_EQ(progress.count, 4);
    EXPECT_EQ(progress.folders, QStringList(4, dst));
    EXPECT_EQ(progress.ended, 1);
}

TEST_F(TransferTest, RefusalsStopBeforeAnyFileIsTouched)
{
    struct Case {
        const char *name;
        Transfer transfer;
        // When true, the sources' own folder src is the target, so all three files lie in it
        // already.
        bool firstInFolder;  // else the second file is gone
        TransferPlan::Stop stop;
        const char *title;
        const char *text;
    };
    // clang-format off
    const Case cases[] = {
        {"paste of a copy, same folder", Transfer::PasteCopy, true,  TransferPlan::Stop::SameFolder, "复制文件时出错", "无法复制文件: 源文件名与目标文件名相同。"},
        {"paste of a cut, same folder",  Transfer::PasteCut,  true,  TransferPlan::Stop::SameFolder, "剪切文件时出错", "无法剪切文件: 源文件名与目标文件名相同。"},
        {"copy to, same folder",         Transfer::CopyTo,    true,  TransferPlan::Stop::SameFolder, "复制文件时出错", "无法复制文件: 源文件名与目标文件名相同。"},
        {"move to, same folder",         Transfer::MoveTo,    true,  TransferPlan::Stop::SameFolder, "移动文件时出错", "无法移动文件: 源文件名与目标文件名相同。"},
        {"paste of a copy, one gone",    Transfer::PasteCopy, false, TransferPlan::Stop::Missing,    "复制文件时出错", "无法复制文件 f2.dwg: 无法读源文件或磁盘。"},
        {"paste of a cut, one gone",     Transfer::PasteCut,  false, TransferPlan::Stop::Missing,    "剪切文件时出错", "无法剪切文件 f2.dwg: 无法读源文件或磁盘。"},
        {"copy to, one gone",            Transfer::CopyTo,    false, TransferPlan::Stop::Missing,    "复制文件时出错", "无法复制文件: 无法读源文件或磁盘。"},
        {"move to, one gone",            Transfer::MoveTo,    false, TransferPlan::Stop::Missing,    "移动文件时出错", "无法移动文件: 无法读源文件或磁盘。"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew on each pass, because the cases with a missing file remove f2.
        QStringList paths = sources(3);
        // f3 is in the way in dst, so a walk that went on past the missing f2 would ask about it
        // and the check on replaceAsked would fail.
        dir.write("dst/f3.dwg", "old3");
        if (!c.firstInFolder)
            QFile::remove(paths[1]);
        // The check below expects exactly one message, so those of the pass before have to go.
        prompter.prompts.clear();
        questions = {};
        const TransferPlan p = plan(c.transfer, paths, c.firstInFolder ? src : dst);
        EXPECT_EQ(p.stop, c.stop);
        EXPECT_TRUE(p.files.isEmpty());
        EXPECT_TRUE(questions.replaceAsked.isEmpty());
        ASSERT_EQ(prompter.prompts.size(), 1);
        EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Critical);
        EXPECT_EQ(prompter.prompts[0].title, QString::fromUtf8(c.title));
        // The two pastes name the missing file, while CopyTo and MoveTo leave the name out. The
        // refusal for the same folder names no file in any of the four.
        EXPECT_EQ(prompter.prompts[0].text, QString::fromUtf8(c.text));
        EXPECT_FALSE(QFileInfo::exists(dst + "f1.dwg"));
    }
}

TEST_F(TransferTest, AMissingFileIsNamedCutTo20Bytes)
{
    // The file is never created. Its name is cut after ten Chinese characters, which take two
    // bytes each in GBK and so make 20 bytes; in UTF-8 the same ten would take 30.
    const QString gone = dir.path("src/设计说明书第一版最终修改稿.dwg");
    const TransferPlan p = plan(Transfer::PasteCopy, {gone}, dst);
    EXPECT_EQ(p.stop, TransferPlan::Stop::Missing);
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].text, "无法复制文件 设计说明书第一版最终...: 无法读源文件或磁盘。");
}

TEST_F(TransferTest, TwoFilesOfOneNameFromTwoFoldersAskAsForAnExistingFile)
{
    const QString a = dir.write("a/x.dwg", "from a");
    const QString b = dir.write("b/x.dwg", "from b");
    for (const ReplaceAnswer answer : {ReplaceAnswer::No, ReplaceAnswer::Yes}) {
        SCOPED_TRACE(int(answer));
        // The pass before left x.dwg in dst; with it there, the first source would raise a
        // question too.
        QFile::remove(dst + "x.dwg");
        questions = {};
        questions.replaceAnswers = {answer};
        const TransferPlan p = plan(Transfer::PasteCopy, {a, b}, dst);
        ASSERT_EQ(questions.replaceAsked.size(), 1);
        // The file asked about is the one that will be there by then.
        EXPECT_EQ(questions.replaceAsked[0], (QPair<QString, QString>{a, b}));
        RecordingProgress progress;
        const QList<fileops::FileOutcome> out = fileops::runTransfer(state, Transfer::PasteCopy, p.files, progress);
        // With No only the file from a is planned. With Yes both are: the one from a arrives first
        // and the one from b then replaces it, which gives two outcomes for one target.
        EXPECT_EQ(out.size(), answer == ReplaceAnswer::Yes ? 2 : 1);
        EXPECT_EQ(readAll(dst + "x.dwg"), answer == ReplaceAnswer::Yes ? "from b" : "from a");
    }
}

TEST_F(TransferTest, AFileThatIsItsOwnTargetIsLeftOutWithItsRecordAndBytes)
{
    const QStringList paths = sources(2);
    // f2 reaches the target folder by a second name; a later entry lies in it.
    ASSERT_EQ(::link(QFile::encodeName(paths[1]).constData(), QFile::encodeName(dst + "f2.dwg").constData()), 0);
    // Here the source path and the target path are the same, while f2 above has two different
    // paths to one file. Comparing paths alone would find only this one.
    const QString inFolder = dir.write("dst/own.dwg", "own");
    record(paths[1], "source");
    record(inFolder, "own");
    // The first source lies outside dst. With a first source inside it, the plan would be refused
    // as SameFolder, as in the test of the refusals.
    const TransferPlan p = plan(Transfer::PasteCopy, {paths[0], paths[1], inFolder}, dst);
    EXPECT_EQ(namesOf(p.files), QStringList{"f1.dwg"});
    EXPECT_TRUE(questions.replaceAsked.isEmpty());
    RecordingProgress progress;
    const QList<fileops::FileOutcome> out = fileops::runTransfer(state, Transfer::PasteCopyWithRecords, p.files, progress);
    // Only f1 arrived and it has no record, so there is nothing to copy; that still counts as
    // success.
    EXPECT_TRUE(fileops::copyRecords(state, out, dst, prompter, nullptr));
    // Both names lead to the same bytes, so a copy that emptied its target before writing would
    // have destroyed the source as well.
    EXPECT_EQ(readAll(dst + "f2.dwg"), "f2");
    EXPECT_EQ(readAll(inFolder), "own");
    EXPECT_EQ(designerOf(inFolder), "own");
    EXPECT_EQ(designerOf(paths[1]), "source");
}

TEST_F(TransferTest, AFileIsNeverMergedWithAFolderOfItsName)
{
    const QStringList paths = sources(2);
    dir.mkdir("dst/f1.dwg");
    const TransferPlan p = plan(Transfer::PasteCopy, paths, dst);
    // The clash drops only f1, and the walk goes on to f2. The message comes from the planning
    // itself, before anything runs.
    EXPECT_EQ(namesOf(p.files), QStringList{"f2.dwg"});
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "复制文件时出错");
    EXPECT_EQ(prompter.prompts[0].text, "无法复制文件 f1.dwg: 目标文件夹中已有同名的文件夹或文件, 不能合并。");
    EXPECT_TRUE(QFileInfo(dst + "f1.dwg").isDir());
}

TEST_F(TransferTest, StoppingBetweenFilesStartsNoOtherAndSaysWhatWasDone)
{
    const QStringList paths = sources(4);
    const TransferPlan p = plan(Transfer::PasteCopy, paths, dst);
    // 取消 once the first file's bytes are all there: it is kept.
    RecordingProgress progress = RecordingProgress::stoppingAfterBytes(1);
    const QList<fileops::FileOutcome> out = fileops::runTransfer(state, Transfer::PasteCopy, p.files, progress);
    // Files that were never begun get an outcome too, with started false; the report counts its 3
    // remaining files from these.
    ASSERT_EQ(out.size(), 4);
    EXPECT_TRUE(out[0].arrived());
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(out[i].started);
    EXPECT_EQ(readAll(dst + "f1.dwg"), "f1");
    EXPECT_FALSE(QFileInfo::exists(dst + "f2.dwg"));
    // Files the user stopped are no failures; he is told what was done.
    fileops::reportTransfer(Transfer::PasteCopy, out, prompter, nullptr);
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "复制文件");
    EXPECT_EQ(prompter.prompts[0].text, "已停止复制。已复制 1 个文件。其余 3 个文件没有复制。");
}

TEST_F(TransferTest, StoppingWhileALargeFileIsCopiedLeavesItsTargetAsItWas)
{
    // A 3 GB file (sparse: its data at three places) that is to replace an
    // older one, then a second file.
    const qint64 size = qint64(3) << 30;
    const QString big = dir.path("src/big.dwg");
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size));
        // The last place is size - 10, so the ten bytes written there end exactly at the end of
        // the file and do not make it longer.
        for (const qint64 at : {qint64(0), qint64(1) << 30, size - 10})
            ASSERT_TRUE(f.seek(at) && f.write("drawing!!!") == 10);
    }
    const QString small = dir.write("src/small.dwg", "small");
    dir.write("dst/big.dwg", "old");
    // One answer is enough, as only big.dwg exists in dst.
    questions.replaceAnswers = {ReplaceAnswer::Yes};
    const TransferPlan p = plan(Transfer::PasteCopy, {big, small}, dst);
    ASSERT_EQ(p.files.size(), 2);

    // 取消 as soon as the first bytes are reported.
    RecordingProgress progress = RecordingProgress::stoppingAfterBytes(1);
    const QList<fileops::FileOutcome> out = fileops::runTransfer(state, Transfer::PasteCopy, p.files, progress);
    ASSERT_EQ(out.size(), 2);
    // A file broken off halfway is stopped(), while one never begun has started false. The report
    // needs the difference: it names the first and only counts the second.
    EXPECT_TRUE(out[0].stopped());
    EXPECT_FALSE(out[1].started);
    // One report of bytes and no more: the wish to stop is looked at within a file, not just
    // between files.
    EXPECT_EQ(progress.byteCalls, 1);
    // Fewer bytes than the whole 3 GB shows that the copy ended partway and was not merely called
    // stopped after it was complete.
    EXPECT_LT(progress.lastBytes, size);
    // The old file must stay whole until the new one is complete, so a copy may not write straight
    // into its target.
    EXPECT_EQ(readAll(dst + "big.dwg"), "old");
    EXPECT_FALSE(QFileInfo::exists(dst + "small.dwg"));
    // No temporary is left beside it.
    EXPECT_EQ(QDir(dst).entryList(QDir::Files | QDir::Hidden), QStringList{"big.dwg"});
    fileops::reportTransfer(Transfer::PasteCopy, out, prompter, nullptr);
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].text,
              "已停止复制。“big.dwg”没有复制, 目标文件夹中原有的同名文件保持不变。其余 1 个文件没有复制。");
}

TEST_F(TransferTest, AFileThatFailsIsReportedUnderErrorWithItsName)
{
    const QStringList paths = sources(3);
    const TransferPlan p = plan(Transfer::PasteCopy, paths, dst);
    QFile::remove(paths[1]);  // gone after the walk
    RecordingProgress progress;
    const QList<fileops::FileOutcome> out = fileops::runTransfer(state, Transfer::PasteCopy, p.files, progress);
    // Unlike a stop by the user, a failure does not end the run: f3 is still copied after f2 has
    // failed.
    EXPECT_TRUE(out[0].arrived());
    EXPECT_FALSE(out[1].arrived());
    EXPECT_TRUE(out[2].arrived());
    fileops::reportTransfer(Transfer::PasteCopy, out, prompter, nullptr);
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "错误");
    EXPECT_EQ(prompter.prompts[0].text, "无法复制文件 f2.dwg: 该文件已不存在。");
}

TEST_F(TransferTest, ACopyWithAttributesReplacesTheTargetsRecordByACopyOfTheSources)
{
    const QStringList paths = sources(3);
    dir.write("dst/f1.dwg", "old1");
    dir.write("dst/f2.dwg", "old2");
    record(paths[0], "source 1");
    record(dst + "f1.dwg", "target 1");
    // f2 has no record of its own: the target keeps its record.
    record(dst + "f2.dwg", "target 2");
    record(paths[2], "source 3");
    // f1 and f2 each need an answer; f3 is free in dst and raises no question.
    questions.replaceAnswers = {ReplaceAnswer::Yes, ReplaceAnswer::Yes};
    const TransferPlan p = plan(Transfer::PasteCopy, paths, dst);
    RecordingProgress progress;
    const QList<fileops::FileOutcome> out = fileops::runTransfer(state, Transfer::PasteCopyWithRecords, p.files, progress);
    ASSERT_TRUE(fileops::copyRecords(state, out, dst, prompter, nullptr));
    EXPECT_EQ(designerOf(dst + "f1.dwg"), "source 1");
    EXPECT_EQ(designerOf(dst + "f2.dwg"), "target 2");
    EXPECT_EQ(designerOf(dst + "f3.dwg"), "source 3");
    // The sources' records hold dir.path() here, so the copy took its folder from the target and
    // not from the source.
    EXPECT_EQ(open().find(dst + "f1.dwg").value()[Column::FPath], dst);
    // The source keeps its record: this is a copy, not a move as in a rename.
    EXPECT_EQ(designerOf(paths[0]), "source 1");
    // Once the records are written, no note may remain, or the next settleJournal would find the
    // paste still open.
    EXPECT_EQ(openEntries(), 0);
}

TEST_F(TransferTest, OnlyFilesThatArrivedGetARecord)
{
    const QStringList paths = sources(2);
    dir.write("dst/f1.dwg", "old1");
    record(paths[0], "source 1");
    record(dst + "f1.dwg", "target 1");
    record(paths[1], "source 2");
    questions.replaceAnswers = {ReplaceAnswer::Yes};
    const TransferPlan p = plan(Transfer::PasteCopy, paths, dst);
    QFile::remove(paths[0]);  // its copy fails
    RecordingProgress progress(1);  // and the user stops before the second
    const QList<fileops::FileOutcome> out = fileops::runTransfer(state, Transfer::PasteCopyWithRecords, p.files, progress);
    // No file arrived, one having failed and one never begun, and copyRecords still returns true:
    // having nothing to do is no error.
    ASSERT_TRUE(fileops::copyRecords(state, out, dst, prompter, nullptr));
    EXPECT_EQ(readAll(dst + "f1.dwg"), "old1");
    // The old file stayed in place, so its record has to stay with it; source 1 would describe a
    // drawing that is not there.
    EXPECT_EQ(designerOf(dst + "f1.dwg"), "target 1");
    EXPECT_EQ(designerOf(dst + "f2.dwg"), "<none>");
}

TEST_F(TransferTest, AFailedCatalogueTransactionIsRolledBackAndShown)
{
    const QStringList paths = sources(2);
    dir.write("dst/f1.dwg", "old1");
    // These records must be written before the trigger exists, since the path of the source f2.dwg
    // also matches its pattern and would be refused.
    record(paths[0], "source 1");
    record(dst + "f1.dwg", "target 1");
    record(paths[1], "source 2");
    {
        // The engine refuses the second copy.
        sqlite::Database db = sqlite::Database::open(state.ConnectionString, sqlite::OpenMode::ReadWrite);
        // raise(abort) undoes only the statement that failed. The change already made for f1 in
        // the same transaction stays unless the program rolls it back, which is what the checks
        // below look for.
        db.prepare(QStringLiteral("create trigger refuse before insert on dwc when new.Fname like '%f2.dwg' "
                                  "begin select raise(abort, 'refused'); end"))
            .run();
    }
    questions.replaceAnswers = {ReplaceAnswer::Yes};
    const TransferPlan p = plan(Transfer::PasteCopy, paths, dst);
    RecordingProgress progress;
    const QList<fileops::FileOutcome> out = fileops::runTransfer(state, Transfer::PasteCopyWithRecords, p.files, progress);
    // The files themselves were copied by then; false speaks only of their records.
    EXPECT_FALSE(fileops::copyRecords(state, out, dst, prompter, nullptr));
    ASSERT_EQ(prompter.prompts.size(), 1);
    EXPECT_EQ(prompter.prompts[0].title, "错误");
    EXPECT_EQ(prompter.prompts[0].icon, ui::Icon::Critical);
    // The first file's record change went with the rollback.
    EXPECT_EQ(designerOf(dst + "f1.dwg"), "target 1");
    EXPECT_EQ(designerOf(dst + "f2.dwg"), "<none>");
    sqlite::Database db = sqlite::Database::open(state.ConnectionString, sqlite::OpenMode::ReadWrite);
    sqlite::Statement count = db.prepare(QStringLiteral("select count(*) from dwc"));
    ASSERT_TRUE(count.step());
    // The three are source 1, target 1 and source 2, as before the paste: nothing was added and
    // nothing lost.
    EXPECT_EQ(count.integer(0), 3);
    // A select that has stepped to a row keeps its read of the database open until it is reset,
    // which could block the writes that follow.
    count.reset();

    // The journal still says what the paste was to do: once the catalogue
    // takes it, the next start gives the copies their records.
    EXPECT_EQ(openEntries(), 2);
    // With the trigger gone the same inserts succeed, so settleJournal can finish from the notes
    // without a new paste.
    db.execute(QStringLiteral("drop trigger refuse"));
    fileops::settleJournal(state.ConnectionString);
    EXPECT_EQ(designerOf(dst + "f1.dwg"), "source 1");
    EXPECT_EQ(designerOf(dst + "f2.dwg"), "source 2");
    EXPECT_EQ(openEntries(), 0);
}

TEST_F(TransferTest, ACutMovesTheFilesAndLeavesTheirRecordsWhereTheyWere)
{
    // The path is empty where no second volume is to be had; the test then runs with the two files
    // in src alone.
    test::OtherVolumeDir other;
    const QStringList here = sources(2);
    QStringList paths = here;
    // A rename cannot cross volumes, so this file has to be copied and then removed at its source.
    // Its 2 MB, 2097152 bytes, are compared in full at the end.
    if (!other.path().isEmpty())
        paths << other.write("far.dwg", QByteArray(2 * 1024 * 1024, 'x'));
    // The file from the other volume gets a record too, so both ways of moving are held to the
    // same rule.
    for (const QString &p : paths)
        record(p, "moved");
    const TransferPlan p = plan(Transfer::PasteCut, paths, dst);
    RecordingProgress progress;
    const QList<fileops::FileOutcome> out = fileops::runTransfer(state, Transfer::PasteCut, p.files, progress);
    EXPECT_EQ(progress.work, fileops::Work::Move);
    ASSERT_EQ(out.size(), paths.size());
    for (const fileops::FileOutcome &o : out) {
        SCOPED_TRACE(o.source.toStdString());
        EXPECT_TRUE(o.arrived());
        EXPECT_FALSE(QFileInfo::exists(o.source));
        // A cut leaves the record under the old path although no file is there any more, unlike
        // the rename command, which takes it along.
        EXPECT_EQ(designerOf(o.source), "moved");
        EXPECT_EQ(designerOf(o.target), "<none>");
    }
    EXPECT_EQ(readAll(dst + "f1.dwg"), "f1");
    if (!other.path().isEmpty()) {
        EXPECT_EQ(readAll(dst + "far.dwg"), QByteArray(2 * 1024 * 1024, 'x'));
    }
}

} // namespace
} // namespace sketra
