// SPDX-License-Identifier: MIT
#pragma once
// The viewer window's commands, one row each, over the rows of
// commandrows.h as the main window's are: its menu bar ("文件", "查看"), its
// tool bar and its right-click menu "drpMenu", and the handler of FormBrowser
// each key runs. The per-release rows of AutoCAD come from the release
// table (the viewer offers every release, R14 to 2009). Tool keys and popup
// keys run the menu item's handler of the same role; `mnuZoomExtends` zooms
// to a dragged window and `mnuZoomWindow` to the extents, and so do the
// tool and popup keys of those names.

#include "main/window/commandrows.h"

#include "platform/controls/smartui.h"

#include <span>
#include <vector>

namespace sketra {

class FormBrowser;

using ViewerCommand = CommandRow<FormBrowser>;

// Every row in table order, one row per release where the table says so.
std::span<const ViewerCommand> viewerCommands();
// The row with this key in any bar; null when there is none.
const ViewerCommand *viewerCommandOf(const QString &key);

std::span<const controls::ToolSpec> viewerMenuTools();     // "mnu…"
std::span<const controls::ToolSpec> viewerToolbarTools();  // "tbr…"
std::span<const controls::ToolSpec> viewerPopupTools();    // root "drpMenu", "drp…"
std::span<const controls::ToolSpec> viewerStatusTools();   // the one panel "sbrPos"

} // namespace sketra
