// SPDX-License-Identifier: MIT
// A run of the program's file operations that a test kills at a random
// point (kill -9), as a power cut or a crash would end the program:
//
//   journalchild rename CATALOGUE FOLDER   renames every "f*.dwg" of FOLDER
//                                          to "r*.dwg", one after the other,
//                                          as the rename command does
//   journalchild paste CATALOGUE FROM TO   pastes every file of FROM into
//                                          TO with their records (Xcopy),
//                                          replacing what is there
//   journalchild delete CATALOGUE FOLDER   deletes every file of FOLDER to
//                                          the trash with their records, as
//                                          Del on all of them does
//
// It writes "go" once it begins and a "." after each file; the test counts
// them to choose where to kill.

#include "main/fileops/deletion.h"
#include "main/fileops/renamefile.h"
#include "main/fileops/transfer.h"
#include "platform/ui/prompter.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

using namespace sketra;

void tick(const char *what)
{
    std::fputs(what, stdout);
    std::fflush(stdout);
}

class Answers final : public fileops::Questions {
public:
    fileops::RenameAnswer askNewName(const QString &, const QString &name) override
    {
        return {fileops::RenameAnswer::Kind::Rename, u'r' + name.mid(1)};
    }
    bool confirmDelete(const QStringList &) override { return true; }
    fileops::ReplaceAnswer askReplace(const QString &, const QString &) override { return fileops::ReplaceAnswer::All; }
};

// Ticks after each file's bytes are done.
class Ticks final : public fileops::Progress {
public:
    void begin(fileops::Work, int) override {}
    void file(int index, const QString &, const QString &) override
    {
        if (index > 0)
            tick(".");
    }
    void bytes(qint64, qint64) override {}
    bool cancelled() override { return false; }
    void end() override { tick("."); }
};

class Silent final : public ui::Prompter {
public:
    ui::Answer ask(const ui::Prompt &prompt, QWidget *) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(prompt.text));
        return ui::defaultAnswer(prompt);
    }
};

int renameAll(AppState &state, const QString &folder)
{
    Answers answers;
    Silent prompter;
    tick("go\n");
    for (const QString &name : QDir(folder).entryList({"f*.dwg"}, QDir::Files, QDir::Name)) {
        const QString path = QDir(folder).filePath(name);
        if (fileops::renameFile(state, path, name, answers, prompter, nullptr).kind != fileops::RenameResult::Kind::Renamed)
            return 1;
        tick(".");
    }
    return 0;
}

int pasteAll(AppState &state, const QString &from, const QString &to)
{
    Answers answers;
    Silent prompter;
    QStringList sources;
    for (const QString &name : QDir(from).entryList(QDir::Files, QDir::Name))
        sources << QDir(from).filePath(name);
    const fileops::TransferPlan plan =
        fileops::planTransfer(fileops::Transfer::PasteCopyWithRecords, sources, to, answers, prompter, nullptr);
    Ticks ticks;
    tick("go\n");
    const QList<fileops::FileOutcome> outcomes =
        fileops::runTransfer(state, fileops::Transfer::PasteCopyWithRecords, plan.files, ticks);
    return fileops::copyRecords(state, outcomes, to, prompter, nullptr) ? 0 : 1;
}

int deleteAll(AppState &state, const QString &folder)
{
    Answers answers;
    Silent prompter;
    QStringList paths;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        paths << QDir(folder).filePath(name);
    Ticks ticks;
    tick("go\n");
    return fileops::deleteFiles(state, paths, answers, ticks, prompter, nullptr).stop == fileops::DeleteResult::Stop::None
             ? 0
             : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    AppState state;
    state.ConnectionString = args[2];
    if (args[1] == u"rename")
        return renameAll(state, args[3]);
    if (args[1] == u"delete")
        return deleteAll(state, args[3]);
    if (args[1] == u"paste" && args.size() == 5)
        return pasteAll(state, args[3], args[4].endsWith(u'/') ? args[4] : args[4] + u'/');
    return 2;
}
