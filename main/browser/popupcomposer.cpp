/*
 * Drives the right-click menu from one table with a row per key and a yes or no for each place it
 * can open at. Composing first sets the visibility of every key in the table, then the enabled
 * state of the paste key that belongs to the place. The clipboards are read from the state passed
 * in at that moment, so composing has to be repeated before each showing of the menu.
 */
#include "main/browser/popupcomposer.h"

#include "main/catalogue/attributeclipboard.h"
#include "platform/controls/smartui.h"

namespace sketra {

namespace {

constexpr bool Y = true;
constexpr bool N = false;

// clang-format off
constexpr PopupRow Rows[] = {
    // key               item  folder space  search space
    {"drpOpenCAD",       Y,    N,            N},
    {"drpInsertBlock",   Y,    N,            N},
    {"drpS1",            Y,    N,            N},
    {"drpSee",           Y,    N,            N},
    {"drpOpenProc",      Y,    N,            N},
    {"drpChange",        Y,    N,            N},
    {"drpS2",            N,    N,            N},
    {"drpS3",            Y,    N,            N},
    {"drpCut",           Y,    N,            N},
    {"drpCopy",          Y,    N,            N},
    {"drpXcopy",         Y,    N,            N},
    {"drpProCopy",       Y,    N,            N},
    {"drpProPaste",      Y,    N,            N},
    {"drpS4",            Y,    N,            N},
    {"drpCopyTo",        Y,    N,            N},
    {"drpMoveTo",        Y,    N,            N},
    {"drpDelete",        Y,    N,            N},
    {"drpRename",        Y,    N,            N},
    {"drpPaste",         N,    Y,            N},
    {"drpS5",            N,    Y,            N},
    {"drpViewMode",      N,    Y,            Y},
    {"drpFilterMode",    N,    Y,            N},
    {"drpS6",            N,    Y,            Y},
    {"drpSelectAll",     N,    Y,            Y},
    {"drpRefresh",       N,    Y,            N},
    {"drpS7",            Y,    N,            N},
    {"drpProperty",      Y,    N,            N},
};
// clang-format on

bool shownAt(const PopupRow &row, PopupPlace place)
{
    switch (place) {
    case PopupPlace::Item:
        return row.item;
    case PopupPlace::FolderSpace:
        return row.folderSpace;
    case PopupPlace::SearchSpace:
        return row.searchSpace;
    }
    // Reached only for a value outside the enumeration; the row is then hidden.
    return false;
}

// A key the popup does not have is skipped, so the table may name more keys than a given menu
// holds.
void enable(controls::SmartUI &popup, const char *key, bool on)
{
    if (controls::Tool *t = popup.tool(QLatin1String(key)))
        t->setEnabled(on);
}

} // namespace

std::span<const PopupRow> popupRows()
{
    return Rows;
}

void composePopup(controls::SmartUI &popup, PopupPlace place, const AppState &state)
{
    for (const PopupRow &row : Rows)
        if (controls::Tool *t = popup.tool(QLatin1String(row.key)))
            t->setVisible(shownAt(row, place));
    // Each paste key is updated just where it is visible. Elsewhere it keeps its last enabled
    // state, which does not show because the table hides it there; search space has no paste key
    // to update.
    if (place == PopupPlace::Item) {
        enable(popup, "drpProPaste", catalogue::holdsAttributes(state.AttributeClipboard));
    } else if (place == PopupPlace::FolderSpace) {
        // The list is tested before its first entry is taken, because first() must not be called
        // on an empty list. A list that starts with an empty text counts as nothing to paste.
        enable(popup, "drpPaste", !state.FileClipboard.isEmpty() && !state.FileClipboard.first().isEmpty());
    }
}

} // namespace sketra
