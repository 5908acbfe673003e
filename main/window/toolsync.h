// SPDX-License-Identifier: MIT
#pragma once
// The check marks of the view modes and of the file filters stand in three
// places at once: the menu bar, the tool bar and the right-click menu. They
// are always set together, from the chosen row, with ToolSync raised so the
// tool bar's and popup's click handlers do not take the program's own marks
// for the user's clicks.

#include "main/app/appstate.h"
#include "main/window/commandtable.h"

#include <QString>

#include <span>

namespace controls {
class SmartUI;
}

namespace sketra {

// The groups of marks are the command table's option groups.
using MarkGroup = CommandGroup;

// One option in its three places.
struct MarkRow {
    const char *menu;
    const char *tool;
    const char *popup;
};

// The options of a group in table order: view thumbnails, list, report;
// filter previewable, DWG, all files (the order of FileFilter).
std::span<const MarkRow> markRows(MarkGroup group);

struct ToolPlaces {
    controls::SmartUI &menus;
    controls::SmartUI &toolbar;
    controls::SmartUI &popup;
};

// Checks row `index` of the group in all three places (the other options
// lose their marks). An index outside the group does nothing.
void setMarks(AppState &state, const ToolPlaces &places, MarkGroup group, int index);

} // namespace sketra
