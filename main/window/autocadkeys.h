#pragma once
// The main window's AutoCAD items by key, as the command table places them:
// the open and insert groups of the menu bar, the tool bar and the
// right-click menu, and each release's items in all three.

#include "main/cad/releasecheck.h"

namespace sketra {

const cad::AutoCadItemKeys &mainAutoCadKeys();

} // namespace sketra
