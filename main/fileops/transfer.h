// SPDX-License-Identifier: MIT
#pragma once
// Files copied or moved into a folder: the paste of the file clipboard
// (a copy, a copy with the catalogue records, a cut) and copy to / move to.
//
// planTransfer walks the files in order as the user sees them go. It
// refuses the whole operation when the first file already lies in the
// target folder, and when any file is gone (nothing is copied then). It
// asks before a file replaces another of its name, also one that an earlier
// file of the same operation brings along. It leaves out a file that
// already is its own target (the same file by a link or by another path)
// and one that would put a file in the place of a folder or the other way
// round. runTransfer then copies or moves the files it accepted, each whole,
// and reports what became of each, so that the lists, the clipboard and the
// catalogue follow what really happened.

#include "main/app/appstate.h"
#include "main/fileops/operationtexts.h"
#include "main/fileops/questions.h"
#include "platform/fileoperation/fileoperation.h"

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace ui {
class Prompter;
}

namespace sketra::fileops {

struct PlannedFile {
    QString source;
    QString target;
    bool replace = false;  // the user agreed to replace what is there
};

struct TransferPlan {
    enum class Stop {
        None,
        SameFolder,  // the first file lies in the target folder already
        Missing,     // a file is gone: nothing is done
    };
    Stop stop = Stop::None;
    QList<PlannedFile> files;  // the files to go, in order
};

// `sources` are full paths, the first not empty; `folder` ends in "/".
// Every refusal has been shown when this returns.
TransferPlan planTransfer(Transfer transfer, const QStringList &sources, const QString &folder, Questions &questions,
                          ui::Prompter &prompter, QWidget *owner);

struct FileOutcome {
    QString source;
    QString target;
    bool replace = false;  // it was to take the place of a file there
    bool started = false;  // false: the user stopped the operation before this file
    fileoperation::Result result;
    qint64 journal = 0;    // a copy with records: its entry in the catalogue's journal
    bool arrived() const { return started && result.done(); }
    // The user stopped the operation while this file was under way.
    bool stopped() const { return started && result.status == fileoperation::Status::Cancelled; }
};

// Copies (the paste of a copy, copy to) or moves (the paste of a cut, move
// to) the planned files one after the other, until the user stops it: a
// stop ends the file under way too, which is then left as it was.
//
// Before the first file, the catalogue's journal takes what is to happen:
// for a copy with records each file, whose entry copyRecords closes; for
// the others the target folder where a killed copy could leave its
// temporary (one that replaces a file, or any on a file system that cannot
// keep a copy without a name), closed when the last file is done. A run
// killed on the way is settled at the next start (settlejournal.h). Throws
// catalogue::Error, before any file is touched, when the journal cannot be
// written.
QList<FileOutcome> runTransfer(AppState &state, Transfer transfer, const QList<PlannedFile> &files,
                               Progress &progress);

// One message under "错误" for the files that failed; then, when the user
// stopped the operation, one that says what was done. Nothing when every
// file arrived.
void reportTransfer(Transfer transfer, const QList<FileOutcome> &outcomes, ui::Prompter &prompter, QWidget *owner);

// The paste of a copy with attributes: every file that arrived gets a copy
// of its source's record in place of its own, in one transaction, which
// also closes the files' journal entries. A failure rolls it back, leaves
// every record as it was (the next start copies them) and is shown.
// Returns false then.
bool copyRecords(AppState &state, const QList<FileOutcome> &outcomes, const QString &folder, ui::Prompter &prompter,
                 QWidget *owner);

} // namespace sketra::fileops
