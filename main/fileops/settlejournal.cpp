// SPDX-License-Identifier: MIT
#include "main/fileops/settlejournal.h"

#include "main/catalogue/catalogue.h"
#include "main/catalogue/journal.h"
#include "main/fileops/journalfiles.h"
#include "main/fileops/pathparts.h"
#include "platform/fileoperation/fileoperation.h"

#include <QSet>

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

} // namespace

void settleJournal(const QString &connection)
{
    catalogue::Catalogue c(connection);
    catalogue::Journal journal(c);
    const QList<JournalEntry> entries = journal.entries();
    if (entries.isEmpty())
        return;
    // The temporaries first: once its entry is closed, nothing would tell
    // where they lie.
    QSet<QString> folders;
    for (const JournalEntry &e : entries) {
        if (e.kind == JournalEntry::Kind::Folder)
            folders.insert(e.path);
        else if (e.kind == JournalEntry::Kind::Copy)
            folders.insert(folderOf(e.target));
    }
    for (const QString &folder : folders)
        fileoperation::removeLeftoverTemporaries(folder);

    for (const JournalEntry &e : entries) {
        try {
            c.transaction([&] {
                settle(c, e);
                journal.close({e.id});
            });
        } catch (const std::exception &error) {
            // The catalogue refused this change: the entry stays for the
            // next start, and the others are settled meanwhile.
            std::fprintf(stderr, "sketra: a file operation of an earlier run could not be settled: %s\n",
                         error.what());
        }
    }
}

} // namespace sketra::fileops
