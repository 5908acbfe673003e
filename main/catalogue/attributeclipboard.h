// SPDX-License-Identifier: MIT
#pragma once
// The attribute clipboard: the title-block attributes of one catalogue
// record, copied from one file ("复制专业属性") and pasted onto the records
// of the selected files ("粘贴专业属性"). The properties dialog's copy
// button fills it too, with a chosen part of a record; a paste then changes
// only those attributes of files that have a record.
//
// An empty text at a position means the clipboard holds nothing for that
// attribute. Values are stored as they are, untrimmed: a value of blanks
// only is something.

#include "main/app/attributes.h"
#include "main/catalogue/catalogue.h"
#include "main/catalogue/record.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class QWidget;

namespace ui {
class Prompter;
}

namespace sketra {
struct AppState;
}

namespace sketra::catalogue {

// The clipboard as AppState keeps it: positions 0 to 10 hold attributes,
// the rest is emptied with them and never read.
using AttributeTexts = std::array<QString, 14>;

// Positions 0 to 10 hold the attributes in clipboard order (F1 to F8, F10,
// F11, F9: AttributeClipboardOrder).
inline constexpr int ClipboardPositions = AttributeCount;
// The position of the issue date.
inline constexpr int IssueDatePosition = attribute(IssueDateAttribute).clipboardPosition;

// True when any attribute position holds a text: the paste is offered.
bool holdsAttributes(const AttributeTexts &clipboard);

// The clipboard a copy leaves: the record's attributes, or nothing at all
// for a file without a record.
AttributeTexts clipboardOf(const std::optional<Record> &record);

// What a paste writes onto one file. A file without a record gets a new
// row with every attribute (empty positions as ""), Fid 1, its path and its
// folder; a record takes only the positions that hold a text.
struct PasteRow {
    QList<Assignment> newRow;
    QList<Assignment> existingRow;
};
PasteRow pasteRowFor(const AttributeTexts &clipboard, const QString &path);

// What a paste did.
struct PasteCounts {
    int added = 0;    // files that got a new record
    int changed = 0;  // records that took the clipboard's attributes
};

// Pastes onto every path in order, each row committed by itself: a failure
// leaves the rows written before it written. Throws Error.
PasteCounts pasteAttributes(Catalogue &catalogue, const AttributeTexts &clipboard, const QStringList &paths);

// ---- The main window's procedures -----------------------------------------

// CopyAttributes: the clipboard is emptied, then takes the attributes of the
// file's record. An empty path does nothing. A failure is shown with the
// title "错误" and leaves the clipboard empty.
void CopyAttributes(AppState &state, ui::Prompter &prompter, const QString &path, QWidget *parent = nullptr);

// PasteAttributes: onto the files of state.SelectedFiles (the caller has run
// GetSelFiles); none does nothing. A failure is shown with the title "错误"; the
// files done before it stay done.
void PasteAttributes(AppState &state, ui::Prompter &prompter, QWidget *parent = nullptr);

} // namespace sketra::catalogue
