// SPDX-License-Identifier: MIT
#pragma once
// The tools of the main window, designed once as data: the menu bar, the
// tool bar, the right-click menu and the status bar, each a table of keyed
// tools for the SmartUI registry, plus the picture of each image key and
// which command each tool key runs.

#include "main/window/commandrows.h"
#include "platform/controls/smartui.h"

#include <QIcon>
#include <QString>

#include <span>

namespace sketra {

std::span<const controls::ToolSpec> menuTools();     // FormMain's menu bar ("mnu…")
std::span<const controls::ToolSpec> toolbarTools();  // SmartUIToolbar ("tbr…")
std::span<const controls::ToolSpec> popupTools();    // SmartUIPopup, root "drpMenu" ("drp…")
std::span<const controls::ToolSpec> statusTools();   // SmartUIStatusbar ("sbr…")

// The picture of an image key ("imgRefresh", …) from the icon theme; an
// empty icon for a key that has none.
QIcon toolImage(const QString &imageKey);

// Which command a tool-bar or popup key runs: the key of the menu item whose
// Click handler it calls ("tbrSee" → "mnuSee"), or the key itself for the
// popup keys that have an action of their own ("drpCut"). Empty for a key
// that does nothing (separators, holders, the CorelDraw keys, unknown keys).
QString commandOfTool(const QString &toolKey);

} // namespace sketra
