// SPDX-License-Identifier: MIT
#pragma once
// The selected files put into the trash, after the user agreed, and their
// catalogue records removed in one statement.
//
// Nothing is deleted when a file of the selection is gone. A file whose
// file system has no trash is deleted for good only when the user says so
// (the question's default is no); a file that stays keeps its record. Only
// the files that really left the disk lose their records and their items.

#include "main/app/appstate.h"
#include "main/fileops/questions.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace ui {
class Prompter;
}

namespace sketra::fileops {

struct DeleteResult {
    enum class Stop {
        None,
        Declined,  // the user said no
        Missing,   // a file was gone; nothing was deleted
        Failed,    // the catalogue failed before any file went; the user has been told
    };
    Stop stop = Stop::None;
    QStringList deleted;  // the files that left the disk, in order
};

// `paths`: full paths, the first not empty. Every message has been shown
// when this returns.
DeleteResult deleteFiles(AppState &state, const QStringList &paths, Questions &questions, Progress &progress,
                         ui::Prompter &prompter, QWidget *owner);

} // namespace sketra::fileops
