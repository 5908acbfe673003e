// SPDX-License-Identifier: MIT
#include "main/browser/selection.h"

#include "main/browser/pagemodel.h"
#include "platform/filenames/filetype.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace sketra {

namespace {

using Keys = std::initializer_list<const char *>;

// clang-format off
// One drawing: viewing and conversion are offered.
constexpr Keys drawingOn        {"tbrSee", "drpOpenProc", "drpSee", "drpChange", "mnuSee"};
// Anything else, and always several items: nothing that needs one drawing.
constexpr Keys drawingOff       {"tbrSee", "tbrOpenCAD", "tbrInsertBlock", "drpOpenCAD", "drpInsertBlock",
                                 "drpOpenProc", "drpSee", "drpChange", "mnuSee", "mnuOpenCAD", "mnuInsertBlock"};
// Any selection: the file operations.
constexpr Keys anySelectionOn   {"drpCut", "drpCopy", "drpXcopy", "drpProCopy", "drpProPaste", "drpCopyTo",
                                 "drpMoveTo", "drpDelete", "mnuCopyTo", "mnuMoveTo", "mnuDelete"};
// One item: the commands on one file.
constexpr Keys singleOn         {"tbrProperty", "drpRename", "drpProperty", "mnuProperty", "mnuRename"};
// Several items: no commands on one file.
constexpr Keys severalOff       {"tbrProperty", "drpProCopy", "drpProperty", "drpRename", "mnuProperty", "mnuRename"};
// Select all.
constexpr Keys selectAllOn      {"mnuCopyTo", "mnuMoveTo", "mnuDelete"};
constexpr Keys selectAllOff     {"mnuRename"};
// clang-format on

void set(std::vector<CommandState> &out, Keys keys, bool on)
{
    for (const char *key : keys)
        out.push_back({QString::fromLatin1(key), on});
}

} // namespace

ItemClickOutcome itemClickRules(const QStringList &selected, const QString &clickedPath, bool dwgProcExists,
                                bool previewOn)
{
    ItemClickOutcome out;
    const bool several = selected.size() > 1;
    out.single = !several;
    out.path = several ? QString() : clickedPath;

    if (filenames::isDwgName(out.path)) {
        out.checkAutoCad = true;
        set(out.commands, drawingOn, true);
        if (!dwgProcExists) {
            out.forgetDwgProc = true;
            out.commands.push_back({QStringLiteral("drpOpenProc"), false});
        }
    } else {
        set(out.commands, drawingOff, false);
    }
    set(out.commands, anySelectionOn, true);

    if (!several) {
        out.preview = previewOn ? PreviewAction::Show : PreviewAction::Leave;
        set(out.commands, singleOn, true);
    } else {
        out.preview = PreviewAction::Hide;
        set(out.commands, severalOff, false);
        // Conversion is offered for a selection of drawings only.
        const bool allDrawings = std::all_of(selected.begin(), selected.end(),
                                             [](const QString &p) { return filenames::isDwgName(p); });
        out.commands.push_back({QStringLiteral("drpChange"), allDrawings});
    }
    return out;
}

std::vector<CommandState> nothingSelectedCommands()
{
    std::vector<CommandState> out;
    for (const Keys &keys : {drawingOff, anySelectionOn, singleOn, severalOff})
        for (const char *key : keys) {
            const CommandState off{QString::fromLatin1(key), false};
            if (std::find(out.begin(), out.end(), off) == out.end())
                out.push_back(off);
        }
    return out;
}

std::vector<CommandState> selectAllCommands()
{
    std::vector<CommandState> out;
    set(out, selectAllOn, true);
    set(out, selectAllOff, false);
    return out;
}

QStringList selectedPaths(const PageModel &model, const QItemSelectionModel &selection)
{
    QStringList paths;
    for (int row = 0; row < model.rowCount(); ++row)
        if (selection.isSelected(model.index(row, 0)))
            paths << model.path(row);
    return paths;
}

void selectEverything(const PageModel &model, QItemSelectionModel &selection)
{
    if (model.rowCount() == 0)
        return;
    const QItemSelection all(model.index(0, 0), model.index(model.rowCount() - 1, model.columnCount() - 1));
    selection.select(all, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

OpenAction doubleClickAction(bool itemClickDone, bool fileExists, const QString &path)
{
    if (!itemClickDone || !fileExists || path.isEmpty())
        return OpenAction::None;
    return filenames::isDwgName(path) ? OpenAction::Viewer : OpenAction::Shell;
}

} // namespace sketra
