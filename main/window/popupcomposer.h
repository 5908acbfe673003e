// SPDX-License-Identifier: MIT
#pragma once
// What the right-click menu shows: the file commands over an item, the
// view, filter, select and paste commands over empty space of the folder
// list, and only the view modes and select-all over empty space of the
// search list, as the command table places them (CommandPlace::shown).
// Entries the table places nowhere keep their state.

#include "main/app/appstate.h"

namespace controls {
class SmartUI;
}

namespace sketra {

enum class PopupPlace { Item, FolderSpace, SearchSpace };

// Shows and hides the entries for the place, and sets the enabled state of
// the two paste keys from the clipboards: "粘贴专业属性" over an item when the
// attribute clipboard holds something, "粘贴(&P)" over the folder list's
// empty space when the file clipboard does.
void composePopup(controls::SmartUI &popup, PopupPlace place, const AppState &state);

} // namespace sketra
