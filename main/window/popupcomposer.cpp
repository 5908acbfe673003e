// SPDX-License-Identifier: MIT
#include "main/window/popupcomposer.h"

#include "main/catalogue/attributeclipboard.h"
#include "main/window/commandtable.h"
#include "platform/controls/smartui.h"

namespace sketra {

namespace {

// Adapts one existing popup to the place that was clicked. The place becomes a bit, each command's
// mask is tested against it for visibility, and the paste keys are then enabled from the
// clipboards in the application state.
unsigned bitOf(PopupPlace place)
{
    switch (place) {
    case PopupPlace::Item:
        return OverItem;
    case PopupPlace::FolderSpace:
        return OverFolder;
    case PopupPlace::SearchSpace:
        break;
    }
    return OverSearch;
}

void enable(controls::SmartUI &popup, const char *key, bool on)
{
    // A key the popup does not have is skipped silently.
    if (controls::Tool *t = popup.tool(QLatin1String(key)))
        t->setEnabled(on);
}

} // namespace

void composePopup(controls::SmartUI &popup, PopupPlace place, const AppState &state)
{
    for (const Command &c : mainCommands()) {
        if (!c.popup.key || c.popup.shown == 0)
            continue;
        if (controls::Tool *t = popup.tool(QLatin1String(c.popup.key)))
            t->setVisible((c.popup.shown & bitOf(place)) != 0);
    }
    // Over the search list neither paste key is touched, so both keep their last enabled state.
    if (place == PopupPlace::Item) {
        enable(popup, "drpProPaste", catalogue::holdsAttributes(state.AttributeClipboard));
    } else if (place == PopupPlace::FolderSpace) {
        enable(popup, "drpPaste", !state.FileClipboard.isEmpty());
    }
}

} // namespace sketra
