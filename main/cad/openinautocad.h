// SPDX-License-Identifier: MIT
#pragma once
// Handing drawings to a chosen release of AutoCAD: opening one (through
// automation, or through a script typed into the AutoCAD that already runs)
// and inserting drawings as blocks into the active drawing. What AutoCAD
// answers is AutoCAD's: every step goes on past a failed one.

#include "main/cad/acadscriptroad.h"

#include "platform/com/dispatch.h"
#include "utility/core/ibrantel.h"

#include <QString>

#include <functional>
#include <memory>


namespace sketra::cad {

// The desktop as the script road meets it.
struct AcadDesktop {
    // The top-level windows of the display; made when the road is taken.
    std::function<std::unique_ptr<desktopwin::DesktopWindows>()> windows;
    // Window.ToTop.
    std::function<bool(quint32 window)> toTop;
    int focusTimeoutMs = 3000;
};

// The display's windows and the utility library's Window.ToTop.
AcadDesktop libraryDesktop(com::ComPtr<brantel::_Brantel> root);

// OpenInAutoCAD: R14 always through automation, in the running R14 or a new
// one; a later release through the script road when one of that release
// runs, else through automation in a new one. `appFolder` (ending in "/")
// holds temp.scr. A release outside the table does nothing.
ScriptRoadOutcome OpenInAutoCAD(const QString &path, int release, const QString &appFolder,
                                const AcadDesktop &desktop);

// InsertAsBlock: each piece of `paths` (split at every ",") into the running
// instance of the release, or a new one; always through automation. A
// release that takes no blocks (R14) or is outside the table does nothing.
void InsertAsBlock(const QString &paths, int release);

} // namespace sketra::cad
