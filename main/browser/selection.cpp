// SPDX-License-Identifier: MIT
#include "main/browser/selection.h"

#include "main/browser/pagemodel.h"
#include "platform/filenames/filetype.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace sketra {

// Turns the selection of a file list into command states, a preview action and the way a
// double-click opens a file. The functions keep no state of their own: paths are gathered from the
// model, the rules map them to on or off per command, and the caller applies the result. A command
// left out of a result keeps the state it had, which differs from being listed as off.
ItemClickOutcome itemClickRules(SelectionCommands commands, const QStringList &selected, const QString &clickedPath,
                                bool dwgProcExists, bool previewOn)
{
    ItemClickOutcome out;
    const bool several = selected.size() > 1;
    out.single = !several;
    // The drawing test below works on this path, which is empty for several items; a mixed or
    // multiple selection is judged by drawingsOnly instead.
    out.path = several ? QString() : clickedPath;
    const bool oneDrawing = filenames::isDwgName(out.path);
    out.checkAutoCad = oneDrawing;
    out.forgetDwgProc = oneDrawing && !dwgProcExists;
    // Conversion is offered for a selection of drawings only.
    const bool drawingsOnly = several ? std::all_of(selected.begin(), selected.end(),
                                                    [](const QString &p) { return filenames::isDwgName(p); })
                                      : oneDrawing;

    for (const SelectionCommand &c : commands) {
        bool on = false;
        switch (c.need) {
        case SelectionNeed::Nothing:
            continue;
        case SelectionNeed::AnyItem:
            on = true;
            break;
        case SelectionNeed::OneItem:
            on = !several;
            break;
        case SelectionNeed::OneDrawing:
            on = oneDrawing;
            break;
        case SelectionNeed::OneDrawingAndProgram:
            on = oneDrawing && dwgProcExists;
            break;
        case SelectionNeed::OneDrawingAndAutoCad:
            // CheckAutoCAD has the say for one drawing.
            if (oneDrawing)
                continue;
            // Anything but one drawing turns the entry off here, because checkAutoCad is then
            // false and no later check would do it.
            break;
        case SelectionNeed::DrawingsOnly:
            on = drawingsOnly;
            break;
        }
        out.commands.push_back({c.key, on});
    }
    // Several items hide the preview even when the switch is off; one item with the switch off
    // leaves it as it is.
    out.preview = several ? PreviewAction::Hide : previewOn ? PreviewAction::Show : PreviewAction::Leave;
    return out;
}

std::vector<CommandState> nothingSelectedCommands(SelectionCommands commands)
{
    std::vector<CommandState> out;
    for (const SelectionCommand &c : commands)
        if (c.need != SelectionNeed::Nothing)
            out.push_back({c.key, false});
    return out;
}

std::vector<CommandState> selectAllCommands(SelectionCommands commands)
{
    std::vector<CommandState> out;
    // DrawingsOnly is skipped, not switched off, because the paths are not looked at here.
    for (const SelectionCommand &c : commands)
        if (c.need != SelectionNeed::Nothing && c.need != SelectionNeed::DrawingsOnly)
            out.push_back({c.key, c.need == SelectionNeed::AnyItem});
    return out;
}

QStringList selectedPaths(const PageModel &model, const QItemSelectionModel &selection)
{
    // Walking the rows, not the selection's ranges, gives list order whatever order the items were
    // clicked in. Only column 0 is asked, so rows must be selected whole.
    QStringList paths;
    for (int row = 0; row < model.rowCount(); ++row)
        if (selection.isSelected(model.index(row, 0)))
            paths << model.path(row);
    return paths;
}

void selectEverything(const PageModel &model, QItemSelectionModel &selection)
{
    // An empty list has no last row: rowCount() - 1 would be -1 and give an invalid index.
    if (model.rowCount() == 0)
        return;
    const QItemSelection all(model.index(0, 0), model.index(model.rowCount() - 1, model.columnCount() - 1));
    selection.select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

OpenAction doubleClickAction(bool itemClickDone, bool fileExists, const QString &path)
{
    // The flag is false after a search page has been built, so a double-click cannot act on a path
    // clicked on the page before.
    if (!itemClickDone || !fileExists || path.isEmpty())
        return OpenAction::None;
    return filenames::isDwgName(path) ? OpenAction::Viewer : OpenAction::Shell;
}

} // namespace sketra
