// SPDX-License-Identifier: MIT
#pragma once
// What the selection of a file list turns on and off.
//
// An item click works out the selection (one item or several, drawings or
// not) and from it the state of every command that depends on it; the window
// applies the states in order, fills the status bar and shows the preview.
// Which command needs what is a column of the window's command table; the
// window hands its commands down with their needs, and the rules here turn
// a selection into their states, so that they can be checked without a
// window.

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

class QItemSelectionModel;

namespace sketra {

class PageModel;

// What a command needs of the selection of the list on the current tab to
// be on.
enum class SelectionNeed {
    Nothing,               // the selection leaves it as it is
    AnyItem,               // one item or several
    OneItem,               // exactly one item
    OneDrawing,            // one item, a drawing
    OneDrawingAndProgram,  // one drawing, and the chosen drawing program still exists
    OneDrawingAndAutoCad,  // one drawing; CheckAutoCAD then sets it by the releases installed
    DrawingsOnly,          // one item or several, every one a drawing
};

// A key of a command that follows the selection, with what it needs.
struct SelectionCommand {
    QString key;
    SelectionNeed need;
};
using SelectionCommands = std::span<const SelectionCommand>;

struct CommandState {
    QString key;
    bool on;
    friend bool operator==(const CommandState &, const CommandState &) = default;
};

enum class PreviewAction { Leave, Show, Hide };

struct ItemClickOutcome {
    std::vector<CommandState> commands;  // to be applied in this order
    bool checkAutoCad = false;           // one drawing: the AutoCAD entries follow CheckAutoCAD
    bool forgetDwgProc = false;          // the chosen drawing program has gone
    bool single = false;                 // one item: the status bar is filled for `path`
    QString path;                        // the clicked path; empty for several items
    PreviewAction preview = PreviewAction::Leave;
};

// LV_ItemClick over `commands`, in their order. `selected` is what
// selectedPaths() gives; `dwgProcExists` tells whether the chosen drawing
// program still exists; `previewOn` is the preview switch.
ItemClickOutcome itemClickRules(SelectionCommands commands, const QStringList &selected, const QString &clickedPath,
                                bool dwgProcExists, bool previewOn);

// No item selected (the list emptied, its selected files gone, a page built
// afresh): every command of `commands` that needs a selection is off,
// whichever selection turned it on.
std::vector<CommandState> nothingSelectedCommands(SelectionCommands commands);

// SelectAll's changes to `commands`: what any selection allows is on, what
// needs one item is off; what depends on the items' types is left for the
// next item click.
std::vector<CommandState> selectAllCommands(SelectionCommands commands);

// GetSelFiles: the full paths of the selected items in list order; empty
// when nothing is selected.
QStringList selectedPaths(const PageModel &model, const QItemSelectionModel &selection);

// Marks every item of the list as selected.
void selectEverything(const PageModel &model, QItemSelectionModel &selection);

enum class OpenAction { None, Viewer, Shell };

// A double-click acts only after an item click has been handled on the page
// now shown, and only on a file that still exists.
OpenAction doubleClickAction(bool itemClickDone, bool fileExists, const QString &path);

} // namespace sketra
