// SPDX-License-Identifier: MIT
#pragma once
// The lines of a text box, as the user sees them, for the text widgets of
// this process. Other programs' text boxes cannot be read on this desktop.

#include <QStringList>

#include <optional>

namespace textbox {

// The lines of the text widget whose native window id is `windowId`, each
// without its line break; a wrapped paragraph gives one line per row on
// screen. nullopt when no text widget of this process has that id.
std::optional<QStringList> lines(quint64 windowId);

} // namespace textbox
