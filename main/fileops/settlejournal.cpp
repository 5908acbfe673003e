// SPDX-License-Identifier: MIT
#include "main/fileops/settlejournal.h"

#include "main/catalogue/catalogue.h"
#include "main/catalogue/journal.h"
#include "main/fileops/journalfiles.h"
#include "main/fileops/pathparts.h"
#include "platform/fileoperation/fileoperation.h"
#include "platform/fileoperation/trashleftovers.h"

#include <QSet>
#include <QStringList>

#include <cstdio>
#include <exception>

namespace sketra::fileops {

namespace {

using catalogue::JournalEntry;

// The catalogue change the entry announced, when its file operation
// happened before the run was killed.
void settle(catalogue::Catalogue &c, const JournalEntry &e)
{
    switch (e.kind) {
    case JournalEntry::Kind::Rename:
        if (e.file && fileIdOf(e.target) == e.file)
            c.rename(e.target, folderOf(e.path), e.path);
        return;
    case JournalEntry::Kind::Delete:
        if (e.file && fileIdOf(e.path) != e.file)
            c.remove({e.path});
        return;
    case JournalEntry::Kind::Copy: {
        const std::optional<catalogue::FileId> now = fileIdOf(e.target);
        if (now && now != e.file)
            c.copyRecords({{e.path, e.target, e.folder}}, [](const QString &) { return true; });
        return;
    }
    case JournalEntry::Kind::Folder:
        return;
    }
}

// What a killed run left on disk beside its files.
void clearLeftovers(const QList<JournalEntry> &entries)
{
    QSet<QString> folders;
    QList<fileoperation::TrashedFile> deleted;
    for (const JournalEntry &e : entries) {
        if (e.kind == JournalEntry::Kind::Folder)
            folders.insert(e.path);
        else if (e.kind == JournalEntry::Kind::Copy)
            folders.insert(folderOf(e.target));
        else if (e.kind == JournalEntry::Kind::Delete)
            deleted.append({e.path, e.trashBefore});
    }
    for (const QString &folder : folders)
        fileoperation::removeLeftoverTemporaries(folder);
    fileoperation::removeBrokenTrashEntries(deleted);
}

void refused(const std::exception &error)
{
    std::fprintf(stderr, "sketra: a file operation of an earlier run could not be settled: %s\n", error.what());
}

// Settles and closes one entry in a savepoint of the transaction that is
// open; a change the catalogue refuses is undone alone and leaves the entry
// for the next start.
void settleOne(catalogue::Catalogue &c, catalogue::Journal &journal, const JournalEntry &e)
{
    try {
        c.transaction([&] {
            settle(c, e);
            journal.close({e.id});
        });
    } catch (const std::exception &error) {
        refused(error);
    }
}

// Settles entries of one kind together, with a statement prepared once for
// all of them where the catalogue has one: what one operation on many files
// left. Throws when the catalogue refuses any of their changes.
void settleTogether(catalogue::Catalogue &c, const QList<JournalEntry> &run)
{
    switch (run.front().kind) {
    case JournalEntry::Kind::Delete: {
        QStringList gone;
        for (const JournalEntry &e : run)
            if (e.file && fileIdOf(e.path) != e.file)
                gone << e.path;
        if (!gone.isEmpty())
            c.remove(gone);
        return;
    }
    case JournalEntry::Kind::Copy: {
        QList<catalogue::RecordCopy> arrived;
        for (const JournalEntry &e : run) {
            const std::optional<catalogue::FileId> now = fileIdOf(e.target);
            if (now && now != e.file)
                arrived.append({e.path, e.target, e.folder});
        }
        if (!arrived.isEmpty())
            c.copyRecords(arrived, [](const QString &) { return true; });
        return;
    }
    case JournalEntry::Kind::Rename:
    case JournalEntry::Kind::Folder:
        for (const JournalEntry &e : run)
            settle(c, e);
        return;
    }
}

// Settles and closes a run of entries of one kind in a savepoint of the
// transaction that is open; when the catalogue refuses any of them, each
// on its own, so that only the refused ones stay.
void settleRun(catalogue::Catalogue &c, catalogue::Journal &journal, const QList<JournalEntry> &run)
{
    try {
        c.transaction([&] {
            settleTogether(c, run);
            QList<qint64> ids;
            for (const JournalEntry &e : run)
                ids << e.id;
            journal.close(ids);
        });
    } catch (const std::exception &) {
        for (const JournalEntry &e : run)
            settleOne(c, journal, e);
    }
}

} // namespace

void settleJournal(const QString &connection)
{
    catalogue::Catalogue c(connection);
    catalogue::Journal journal(c);
    const QList<JournalEntry> entries = journal.entries();
    if (entries.isEmpty())
        return;
    clearLeftovers(entries);
    try {
        c.transaction([&] {
            // In the journal's order, each run of entries of one kind
            // together.
            for (qsizetype from = 0; from < entries.size();) {
                qsizetype to = from + 1;
                while (to < entries.size() && entries[to].kind == entries[from].kind)
                    ++to;
                settleRun(c, journal, entries.mid(from, to - from));
                from = to;
            }
        });
    } catch (const std::exception &error) {
        // The transaction as a whole could not be had or kept (the engine
        // gave it up after a hard error, the commit was refused): every
        // entry stays for the next start.
        refused(error);
    }
}

} // namespace sketra::fileops
