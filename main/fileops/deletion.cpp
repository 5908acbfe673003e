// SPDX-License-Identifier: MIT
#include "main/fileops/deletion.h"

#include "main/catalogue/catalogue.h"
#include "main/catalogue/journal.h"
#include "main/fileops/journalfiles.h"
#include "main/fileops/operationtexts.h"
#include "platform/fileoperation/fileoperation.h"
#include "platform/ui/prompter.h"

#include <optional>

namespace sketra::fileops {

namespace {

using fileoperation::Status;

} // namespace

// A cancelled run is not a Stop: `stop` stays None and `deleted` holds what had gone by then. The
// stops are all set before the first file is touched.
DeleteResult deleteFiles(AppState &state, const QStringList &paths, Questions &questions, Progress &progress,
                         ui::Prompter &prompter, QWidget *owner)
{
    DeleteResult out;
    if (paths.isEmpty())
        return out;
    if (!questions.confirmDelete(paths)) {
        out.stop = DeleteResult::Stop::Declined;
        return out;
    }
    for (const QString &path : paths) {
        // The whole selection is checked before anything moves: if the third of five files is
        // gone, the first two stay as well.
        if (fileoperation::kindOf(path) == fileoperation::Kind::Missing) {
            prompter.ask(deleteMissingPrompt(path), owner);
            out.stop = DeleteResult::Stop::Missing;
            return out;
        }
    }

    // What is about to go is in the journal before the first file goes: a
    // run killed half way still drops the records of the files that went.
    std::optional<catalogue::Catalogue> c;
    QList<qint64> entries;
    try {
        c.emplace(state.ConnectionString, &state.LastSql);
        QList<catalogue::JournalEntry> planned;
        for (const QString &path : paths)
            planned.append(deleteEntryFor(path));
        // The entries cover every path, including files that may turn out to stay, and are kept to
        // be closed at the end.
        entries = catalogue::Journal(*c).open(planned);
    } catch (const catalogue::Error &e) {
        prompter.ask(errorPrompt(e.description), owner);
        out.stop = DeleteResult::Stop::Failed;
        return out;
    }

    QStringList noTrash;
    QStringList failures;
    progress.begin(Work::Delete, int(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        // Tested between files. The files not reached enter no list, and the steps below still run
        // for those already gone.
        if (progress.cancelled())
            break;
        progress.file(int(i), paths[i], QString());
        const fileoperation::Result r = fileoperation::trash(paths[i]);
        // A file without a trash is set aside for one common question after the loop instead of
        // counting as a failure.
        if (r.done())
            out.deleted << paths[i];
        else if (r.status == Status::NoTrash)
            noTrash << paths[i];
        else
            failures << deleteFailureLine(paths[i], r);
    }
    progress.end();

    // Any answer but Yes leaves these files in place without reporting them as failures. Those
    // removed here are appended last: a, b, c with no trash for b gives a, c, b.
    if (!noTrash.isEmpty() && prompter.ask(noTrashPrompt(noTrash), owner) == ui::Answer::Yes) {
        for (const QString &path : noTrash) {
            const fileoperation::Result r = fileoperation::remove(path);
            if (r.done())
                out.deleted << path;
            else
                failures << deleteFailureLine(path, r);
        }
    }
    if (!failures.isEmpty())
        prompter.ask(failuresPrompt(failures), owner);

    try {
        // Records and journal entries change in one transaction. The entries are closed even when
        // nothing was deleted, since the run is over for them too.
        c->transaction([&] {
            if (!out.deleted.isEmpty())
                c->remove(out.deleted);
            catalogue::Journal(*c).close(entries);
        });
    } catch (const catalogue::Error &e) {
        // The files have already gone, so the error is shown but `stop` stays None.
        prompter.ask(errorPrompt(e.description), owner);
    }
    return out;
}

} // namespace sketra::fileops
