// SPDX-License-Identifier: MIT
#pragma once
// The file types of the previewable-file filter (FilterFile) as the options
// dialog lists and edits them: "*.dwg", "*.jpeg", … kept sorted.

#include "platform/ui/prompter.h"

#include <QString>
#include <QStringList>

namespace brantel {
class _qxString;
}

namespace sketra {

// FilterFile's ";"-separated patterns, in the order stored.
QStringList fileTypeEntries(const QString &filterFile);
// The patterns joined with ";"; no pattern gives the empty text.
QString filterFileText(const QStringList &entries);

// Where a pattern goes in the sorted list: after every entry that sorts
// before it or equal to it, letters compared without regard to case.
qsizetype sortedPosition(const QStringList &entries, const QString &pattern);

enum class FileTypeCheck {
    Fine,     // `pattern` is to be added
    Invalid,  // ";", a double-byte (Chinese) character or more than 6 characters
    Exists,   // the list holds the pattern already
};

struct NewFileType {
    FileTypeCheck check;
    QString pattern;  // "*." and the typed extension in lower case
};

// What "添加" makes of the typed text: lower-cased and trimmed, checked,
// then every "." and "*" removed and "*." put in front (".JPEG" gives
// "*.jpeg", the empty text "*."). `text` counts the double-byte
// characters.
NewFileType newFileType(const QString &typed, const QStringList &entries, brantel::_qxString &text);

// The message of a refused type.
ui::Prompt fileTypePrompt(FileTypeCheck check);

} // namespace sketra
