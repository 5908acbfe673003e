#include "main/fileops/renamefile.h"

#include "main/app/cuttext.h"
#include "main/catalogue/catalogue.h"
#include "main/fileops/newname.h"
#include "main/fileops/operationtexts.h"
#include "main/fileops/pathparts.h"
#include "platform/fileoperation/fileoperation.h"
#include "platform/ui/prompter.h"

namespace sketra::fileops {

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
    const QString newPath = folder + answer.newName;
    if (newPath == path)
        return {RenameResult::Kind::Unchanged, {}};
    if (const int error = fileoperation::renameNoReplace(path, newPath)) {
        prompter.ask(errorPrompt(renameFailedMessage(CutText(name, 20), error, RenameTitle).text), owner);
        return {RenameResult::Kind::Failed, {}};
    }
    try {
        catalogue::Catalogue c(state.ConnectionString, &state.LastSql);
        c.rename(newPath, folder, path);
    } catch (const catalogue::Error &e) {
        prompter.ask(errorPrompt(e.description), owner);
    }
    return {RenameResult::Kind::Renamed, newPath};
}

} // namespace sketra::fileops
