#pragma once
// What the right-click menu shows: the file commands over an item, the
// view, filter, select and paste commands over empty space of the folder
// list, and only the view modes and select-all over empty space of the
// search list. Keys the table does not name keep their state.

#include "main/app/appstate.h"

#include <span>

namespace controls {
class SmartUI;
}

namespace sketra {

enum class PopupPlace { Item, FolderSpace, SearchSpace };

struct PopupRow {
    const char *key;
    bool item;         // shown over an item of either list
    bool folderSpace;  // shown over empty space of the folder list
    bool searchSpace;  // shown over empty space of the search list
};

std::span<const PopupRow> popupRows();

// Shows and hides the keys for the place, and sets the enabled state of the
// two paste keys from the clipboards: "粘贴专业属性" over an item when the
// attribute clipboard holds something, "粘贴(&P)" over the folder list's
// empty space when the file clipboard does.
void composePopup(controls::SmartUI &popup, PopupPlace place, const AppState &state);

} // namespace sketra
