// SPDX-License-Identifier: MIT
#include "main/fileops/renamefile.h"

#include "main/app/cuttext.h"
#include "main/catalogue/catalogue.h"
#include "main/catalogue/journal.h"
#include "main/fileops/journalfiles.h"
#include "main/fileops/newname.h"
#include "main/fileops/operationtexts.h"
#include "main/fileops/pathparts.h"
#include "platform/fileoperation/fileoperation.h"
#include "platform/ui/prompter.h"

namespace sketra::fileops {

// Renames one file on disk and in the catalogue. renameFile turns the user's answer into a path in
// the same folder and shows what went wrong; renameWithRecords journals the rename, does it on
// disk, then moves the records. A disk error comes back as an errno and a catalogue error as an
// exception, so renameFile handles the two apart.
RenameResult renameFile(AppState &state, const QString &path, const QString &name, Questions &questions,
                        ui::Prompter &prompter, QWidget *owner)
{
    const RenameAnswer answer = questions.askNewName(path, name);
    switch (answer.kind) {
    case RenameAnswer::Kind::Unchanged:
        return {RenameResult::Kind::Unchanged, {}};
    case RenameAnswer::Kind::Gone:
        return {RenameResult::Kind::Gone, {}};
    case RenameAnswer::Kind::Rename:
        break;
    }
    // The dialog has checked the name; a name that is no file's name still
    // never reaches the disk.
    if (checkNewName(answer.newName) != NameCheck::Fine)
        return {RenameResult::Kind::Unchanged, {}};
    const QString folder = folderOf(path);
    // folderOf keeps the closing slash, so plain joining is enough: "/a/b.dwg" and "c.dwg" give
    // "/a/c.dwg".
    const QString newPath = folder + answer.newName;
    if (newPath == path)
        return {RenameResult::Kind::Unchanged, {}};
    try {
        if (const int error = renameWithRecords(state.ConnectionString, &state.LastSql, path, newPath)) {
            prompter.ask(errorPrompt(renameFailedMessage(CutText(name, 20), error, RenameTitle).text), owner);
            return {RenameResult::Kind::Failed, {}};
        }
    } catch (const catalogue::Error &e) {
        prompter.ask(errorPrompt(e.description), owner);
        // The exception does not tell whether the disk rename came first. With nothing at newPath
        // it did not, so this is Failed; otherwise control falls through to Renamed.
        if (fileoperation::kindOf(newPath) == fileoperation::Kind::Missing)
            return {RenameResult::Kind::Failed, {}};
    }
    return {RenameResult::Kind::Renamed, newPath};
}

int renameWithRecords(const QString &connection, QString *lastSql, const QString &path, const QString &newPath)
{
    catalogue::Catalogue c(connection, lastSql);
    catalogue::Journal journal(c);
    // The file's id must be read while it still has its old name: settleJournal compares it with
    // the id at newPath before it moves any records.
    const QList<qint64> entry =
        journal.open({{catalogue::JournalEntry::Kind::Rename, path, newPath, {}, fileIdOf(path)}});
    if (const int error = fileoperation::renameNoReplace(path, newPath)) {
        journal.close(entry);
        return error;
    }
    // Records and journal entry change together or not at all; if this throws, the entry stays
    // open for settleJournal.
    c.transaction([&] {
        c.rename(newPath, folderOf(path), path);
        journal.close(entry);
    });
    return 0;
}

} // namespace sketra::fileops
