// SPDX-License-Identifier: MIT
#pragma once
// A window's AutoCAD items by key, as its command table places them. The
// main window's: the open and insert groups of the menu bar, the tool bar
// and the right-click menu, and each release's items in all three.

#include "main/cad/releasecheck.h"

namespace sketra {

const cad::AutoCadItemKeys &mainAutoCadKeys();

// The viewer's: the open and insert groups of its menu bar and tool bar,
// and each release's items in both.
const cad::AutoCadItemKeys &viewerAutoCadKeys();

} // namespace sketra
