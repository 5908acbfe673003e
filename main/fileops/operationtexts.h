// SPDX-License-Identifier: MIT
#pragma once
// The messages and questions of the file operations, each written once:
// the paste of the file clipboard, copy to and move to, the delete and its
// fallback when a file system has no trash. Names in them are cut to 20
// bytes (30 in the delete questions).

#include "platform/fileoperation/fileoperation.h"
#include "platform/ui/prompter.h"

#include <QString>
#include <QStringList>

namespace sketra::fileops {

// Files copied or moved into a folder: the paste of a copy, of a copy with
// the catalogue records ("Xcopy"), of a cut, copy to, move to.
enum class Transfer { PasteCopy, PasteCopyWithRecords, PasteCut, CopyTo, MoveTo };

// The first file already lies in the target folder.
ui::Prompt sameFolderPrompt(Transfer transfer);
// A file is gone; the paste names it, copy to and move to do not.
ui::Prompt missingPrompt(Transfer transfer, const QString &path);
// A file would take the place of a folder of its name, or a folder that of
// a file: the two are never merged.
ui::Prompt folderClashPrompt(Transfer transfer, const QString &path);
// One line of the failures message: the file's name and why.
QString failureLine(Transfer transfer, const QString &path, const fileoperation::Result &result);
// The user stopped a copy or move: how many files arrived, the file that
// was stopped under way (empty when none was; `replacing` when it was to
// take the place of a file, which stays as it was) and how many never
// began.
ui::Prompt stoppedPrompt(Transfer transfer, int arrived, const QString &stopped, bool replacing, int notBegun);

// The delete dialog's question.
QString deleteQuestion(const QStringList &paths);
// A file of the selection is gone: nothing is deleted.
ui::Prompt deleteMissingPrompt(const QString &path);
// Files whose file system has no trash: delete them for good? No is the
// default.
ui::Prompt noTrashPrompt(const QStringList &paths);
QString deleteFailureLine(const QString &path, const fileoperation::Result &result);

// The lines of failed files in one message under "错误"; long lists are
// cut after the first ten.
ui::Prompt failuresPrompt(const QStringList &lines);
// An error's description under "错误".
ui::Prompt errorPrompt(const QString &description);

} // namespace sketra::fileops
