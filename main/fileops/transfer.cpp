// SPDX-License-Identifier: MIT
#include "main/fileops/transfer.h"

#include "main/catalogue/catalogue.h"
#include "main/catalogue/journal.h"
#include "main/fileops/journalfiles.h"
#include "main/fileops/pathparts.h"
#include "platform/ui/prompter.h"

#include <QHash>

#include <optional>

namespace sketra::fileops {

namespace {

using fileoperation::Kind;

bool moves(Transfer transfer)
{
    return transfer == Transfer::PasteCut || transfer == Transfer::MoveTo;
}

} // namespace

TransferPlan planTransfer(Transfer transfer, const QStringList &sources, const QString &folder, Questions &questions,
                          ui::Prompter &prompter, QWidget *owner)
{
    TransferPlan plan;
    if (sources.isEmpty())
        return plan;
    if (folderOf(sources.first()) == folder) {
        prompter.ask(sameFolderPrompt(transfer), owner);
        plan.stop = TransferPlan::Stop::SameFolder;
        return plan;
    }
    // Every file is looked for before any is asked about or touched.
    for (const QString &source : sources) {
        if (fileoperation::kindOf(source) == Kind::Missing) {
            prompter.ask(missingPrompt(transfer, source), owner);
            plan.stop = TransferPlan::Stop::Missing;
            return plan;
        }
    }

    // The targets of the files accepted so far, and what will be there.
    QHash<QString, QString> arriving;
    bool replaceAll = false;
    for (const QString &source : sources) {
        const QString target = folder + fileNameOf(source);
        const Kind from = fileoperation::kindOf(source);
        const Kind to = fileoperation::kindOf(target);
        // Already there: a file that lies in the target folder, or the same
        // file reached by a link or by another path. Copying it onto itself
        // would gain nothing and could lose it.
        if (target == source || fileoperation::sameFile(source, target))
            continue;
        if (to == Kind::Folder || (from == Kind::Folder && to != Kind::Missing)) {
            prompter.ask(folderClashPrompt(transfer, source), owner);
            continue;
        }
        const auto coming = arriving.constFind(target);
        const bool taken = to != Kind::Missing || coming != arriving.cend();
        if (taken && !replaceAll) {
            const QString existing = coming != arriving.cend() ? *coming : target;
            const ReplaceAnswer answer = questions.askReplace(existing, source);
            if (answer == ReplaceAnswer::Cancel)
                break;
            if (answer == ReplaceAnswer::All)
                replaceAll = true;
            else if (answer != ReplaceAnswer::Yes)
                continue;
        }
        plan.files.append({source, target, taken});
        arriving.insert(target, source);
    }
    return plan;
}

namespace {

// The journal's entries for a transfer's files: for a copy with records
// each file (copyRecords closes them), else the folders where a temporary
// can stay should the run be killed: where a copy replaces a file (it
// names its temporary for a moment) or the file system names them all
// along.
QList<catalogue::JournalEntry> journalEntries(Transfer transfer, const QList<FileOutcome> &outcomes)
{
    using catalogue::JournalEntry;
    QList<JournalEntry> entries;
    if (transfer == Transfer::PasteCopyWithRecords) {
        for (const FileOutcome &o : outcomes)
            entries.append({JournalEntry::Kind::Copy, o.source, o.target, folderOf(o.target), fileIdOf(o.target)});
        return entries;
    }
    QHash<QString, bool> replaces;
    for (const FileOutcome &o : outcomes)
        replaces[folderOf(o.target)] |= o.replace;
    for (auto it = replaces.cbegin(); it != replaces.cend(); ++it) {
        if (it.value() || fileoperation::copiesMayLeaveTemporaries(it.key()))
            entries.append({JournalEntry::Kind::Folder, it.key(), {}, {}, {}});
    }
    return entries;
}

} // namespace

QList<FileOutcome> runTransfer(AppState &state, Transfer transfer, const QList<PlannedFile> &files,
                               Progress &progress)
{
    QList<FileOutcome> outcomes;
    outcomes.reserve(files.size());
    for (const PlannedFile &f : files)
        outcomes.append({f.source, f.target, f.replace, false, {}, 0});
    if (outcomes.isEmpty())
        return outcomes;
    // Written before the first file is touched; a plain copy where nothing
    // can stay behind needs none.
    std::optional<catalogue::Catalogue> c;
    QList<qint64> notes;
    if (const QList<catalogue::JournalEntry> entries = journalEntries(transfer, outcomes); !entries.isEmpty()) {
        c.emplace(state.ConnectionString, &state.LastSql);
        const QList<qint64> ids = catalogue::Journal(*c).open(entries);
        if (transfer == Transfer::PasteCopyWithRecords) {
            for (qsizetype i = 0; i < outcomes.size(); ++i)
                outcomes[i].journal = ids[i];
        } else {
            notes = ids;
        }
    }

    progress.begin(moves(transfer) ? Work::Move : Work::Copy, int(files.size()));
    bool stopped = false;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const PlannedFile &f = files[i];
        FileOutcome &out = outcomes[i];
        stopped = stopped || progress.cancelled();
        if (!stopped) {
            progress.file(int(i), f.source, folderOf(f.target));
            const auto bytes = [&progress](qint64 done, qint64 total) {
                progress.bytes(done, total);
                return !progress.cancelled();
            };
            const fileoperation::Existing existing =
                f.replace ? fileoperation::Existing::Replace : fileoperation::Existing::Keep;
            out.result = moves(transfer) ? fileoperation::move(f.source, f.target, existing, bytes)
                                         : fileoperation::copy(f.source, f.target, existing, bytes);
            out.started = true;
        }
    }
    progress.end();
    try {
        if (!notes.isEmpty())
            catalogue::Journal(*c).close(notes);
    } catch (const catalogue::Error &) {
        // The files are where they are; the next start looks in vain for
        // temporaries the entry points to.
    }
    return outcomes;
}

void reportTransfer(Transfer transfer, const QList<FileOutcome> &outcomes, ui::Prompter &prompter, QWidget *owner)
{
    QStringList lines;
    int arrived = 0;
    int notBegun = 0;
    const FileOutcome *stopped = nullptr;
    for (const FileOutcome &o : outcomes) {
        if (o.arrived())
            ++arrived;
        else if (!o.started)
            ++notBegun;
        else if (o.stopped())
            stopped = &o;
        else
            lines << failureLine(transfer, o.source, o.result);
    }
    if (!lines.isEmpty())
        prompter.ask(failuresPrompt(lines), owner);
    if (stopped || notBegun > 0)
        prompter.ask(stoppedPrompt(transfer, arrived, stopped ? stopped->source : QString(),
                                   stopped && stopped->replace, notBegun),
                     owner);
}

bool copyRecords(AppState &state, const QList<FileOutcome> &outcomes, const QString &folder, ui::Prompter &prompter,
                 QWidget *owner)
{
    QList<catalogue::RecordCopy> copies;
    QList<qint64> entries;
    for (const FileOutcome &o : outcomes) {
        if (o.arrived())
            copies.append({o.source, o.target, folder});
        if (o.journal != 0)
            entries << o.journal;
    }
    if (copies.isEmpty() && entries.isEmpty())
        return true;
    try {
        catalogue::Catalogue c(state.ConnectionString, &state.LastSql);
        c.transaction([&] {
            // Only files that arrived are listed: each target is the copy.
            if (!copies.isEmpty())
                c.copyRecords(copies, [](const QString &) { return true; });
            catalogue::Journal(c).close(entries);
        });
    } catch (const catalogue::Error &e) {
        prompter.ask(errorPrompt(e.description), owner);
        return false;
    }
    return true;
}

} // namespace sketra::fileops
