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

} // namespace sketra::fileops
