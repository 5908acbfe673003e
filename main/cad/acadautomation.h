// SPDX-License-Identifier: MIT
#pragma once
// AutoCAD driven through automation: the application reached by its class
// name ("AutoCAD.Application.16"), running or new, and the members called
// by name at run time. AutoCAD's own model stays outside: nothing here knows
// more of it than the names it calls.
//
// Every step goes on past a failed one, as AutoCAD's answers are not the
// program's to judge; nothing is reported.

#include "platform/com/dispatch.h"

#include <QString>

namespace sketra::cad {

// The running application of the class, or empty when none runs.
com::ComPtr<com::IDispatch> runningAcad(const QString &className);
// A new application of the class, or empty when it cannot be created.
com::ComPtr<com::IDispatch> newAcad(const QString &className);

// Opens the drawing in the application: object snaps off (OSMODE 0) and
// several drawings at once (SDI 0) on its active document, `Open` unless
// that document is the drawing already (its full name, exact text), then
// the application is shown.
void openByAutomation(com::IDispatch *app, const QString &path);

// Inserts each piece of `paths` (split at every ",") into the active
// drawing's model space at (0, 0, 0), scale 1, rotation 0, after adding it
// as a block; then shows the application and zooms to everything.
void insertBlocks(com::IDispatch *app, const QString &paths);

} // namespace sketra::cad
