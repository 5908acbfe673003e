// SPDX-License-Identifier: MIT
#include "main/catalogue/attributeclipboard.h"

#include "main/app/appstate.h"
#include "main/app/busypointer.h"
#include "main/app/folderpath.h"
#include "platform/com/error.h"
#include "platform/ui/prompter.h"

#include <exception>

namespace sketra::catalogue {

namespace {

// The column at each position of the clipboard.
Column columnAt(int position)
{
    // The array is indexed unchecked, so position must be from 0 to ClipboardPositions - 1.
    return attributeColumn(AttributeClipboardOrder[size_t(position)]);
}

const QString ErrorTitle = QStringLiteral("错误");

// The error branch of both procedures: the normal pointer, then the
// error's description.
void report(ui::Prompter &prompter, QWidget *parent, BusyPointer &busy, const QString &description)
{
    // The pointer is restored before the message opens, not when busy leaves the caller's scope,
    // which would be after it closes.
    busy.restore();
    prompter.inform(ui::Icon::Critical, ErrorTitle, description, parent);
}

} // namespace

bool holdsAttributes(const AttributeTexts &clipboard)
{
    // Text beyond ClipboardPositions does not count, since a paste would not write it.
    for (int i = 0; i < ClipboardPositions; ++i) {
        if (!clipboard[size_t(i)].isEmpty())
            return true;
    }
    return false;
}

AttributeTexts clipboardOf(const std::optional<Record> &record)
{
    // Starts with every text empty, so a missing record gives an empty clipboard and the positions
    // after the attributes stay empty.
    AttributeTexts clipboard;
    if (record) {
        for (int position = 0; position < ClipboardPositions; ++position)
            clipboard[size_t(position)] = (*record)[columnAt(position)];
    }
    return clipboard;
}

PasteRow pasteRowFor(const AttributeTexts &clipboard, const QString &path)
{
    PasteRow row;
    row.newRow = {{Column::Fid, 1}, {Column::Fname, path}, {Column::FPath, folderOf(path)}};
    for (int position = 0; position < ClipboardPositions; ++position) {
        const QString &value = clipboard[size_t(position)];
        row.newRow.append({columnAt(position), value});
        // With a text at position 2 only, newRow gets its three fixed columns and every attribute,
        // while existingRow gets one assignment, so the record's other attributes survive.
        if (!value.isEmpty())
            row.existingRow.append({columnAt(position), value});
    }
    return row;
}

PasteCounts pasteAttributes(Catalogue &catalogue, const AttributeTexts &clipboard, const QStringList &paths)
{
    PasteCounts counts;
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        const PasteRow row = pasteRowFor(clipboard, path);
        // Each call commits its own transaction, which is why earlier rows survive a later
        // failure. If the clipboard has no text, existingRow is empty: an existing record stays as
        // it was but still counts as changed.
        if (catalogue.writeRecord(path, row.newRow, row.existingRow))
            ++counts.added;
        else
            ++counts.changed;
    }
    return counts;
}

void CopyAttributes(AppState &state, ui::Prompter &prompter, const QString &path, QWidget *parent)
{
    if (path.isEmpty())
        return;
    // Emptied before the database is opened, so a failed copy cannot leave the previous file's
    // attributes ready to paste.
    state.AttributeClipboard = {};
    BusyPointer busy;
    try {
        Catalogue catalogue(state.ConnectionString, &state.LastSql);
        state.AttributeClipboard = clipboardOf(catalogue.find(path));
    } catch (const com::Error &e) {
        // Catalogue errors derive from com::Error and arrive here with their description; the
        // handler below has to work the text out.
        report(prompter, parent, busy, e.description);
    } catch (const std::exception &e) {
        report(prompter, parent, busy, com::errorText(e));
    }
}

void PasteAttributes(AppState &state, ui::Prompter &prompter, QWidget *parent)
{
    if (state.SelectedFiles.isEmpty())
        return;
    BusyPointer busy;
    try {
        // One connection serves all the selected files and closes when the try block ends.
        Catalogue catalogue(state.ConnectionString, &state.LastSql);
        pasteAttributes(catalogue, state.AttributeClipboard, state.SelectedFiles);
    } catch (const com::Error &e) {
        report(prompter, parent, busy, e.description);
    } catch (const std::exception &e) {
        report(prompter, parent, busy, com::errorText(e));
    }
}

} // namespace sketra::catalogue
