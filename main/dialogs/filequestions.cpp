// SPDX-License-Identifier: MIT
#include "main/dialogs/filequestions.h"

#include "main/dialogs/forminfodel.h"
#include "main/dialogs/forminfopaste.h"
#include "main/dialogs/forminforename.h"

namespace sketra {

// Forwards each question to the static function of its dialog, with the main window as owner, and
// returns the answer unchanged; the prompter, texts and icons are held by reference and must
// outlive this object.
fileops::RenameAnswer DialogQuestions::askNewName(const QString &path, const QString &name)
{
    return FormInfoRename::ask(m_prompter, path, name, m_owner);
}

bool DialogQuestions::confirmDelete(const QStringList &paths)
{
    return FormInfoDel::confirm(paths, m_owner);
}

fileops::ReplaceAnswer DialogQuestions::askReplace(const QString &existing, const QString &incoming)
{
    return FormInfoPaste::ask(existing, incoming, m_texts, m_icons, m_owner);
}

} // namespace sketra
