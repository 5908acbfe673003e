// SPDX-License-Identifier: MIT
#pragma once
// The rename command on a listed file: the user types a new name in the
// rename dialog, the file takes it without ever replacing another, and its
// catalogue record moves with it. The record moves only once the file has
// its new name.

#include "main/app/appstate.h"
#include "main/fileops/questions.h"

#include <QString>

class QWidget;

namespace ui {
class Prompter;
}

namespace sketra::fileops {

struct RenameResult {
    enum class Kind {
        Renamed,    // the file has its new name at `newPath`
        Unchanged,  // nothing was done
        Gone,       // the file was gone; the user has been told
        Failed,     // the rename failed; the user has been told, nothing changed
    };
    Kind kind = Kind::Unchanged;
    QString newPath;
};

// `path`: the listed file's full path; `name`: its listed name.
RenameResult renameFile(AppState &state, const QString &path, const QString &name, Questions &questions,
                        ui::Prompter &prompter, QWidget *owner);

// The rename itself, for every road that renames a file: the file `path`
// takes the name `newPath` without ever replacing another, and its records
// move there. The catalogue's journal holds the rename while it happens, so
// that a run killed in between still moves the records at the next start.
// 0 when renamed, else the errno and nothing changed. Throws
// catalogue::Error: before the rename nothing has changed; after it the
// file has its new name and its records follow at the next start.
int renameWithRecords(const QString &connection, QString *lastSql, const QString &path, const QString &newPath);

} // namespace sketra::fileops
