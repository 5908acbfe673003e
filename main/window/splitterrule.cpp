// SPDX-License-Identifier: MIT
#include "main/window/splitterrule.h"

#include "main/window/layout.h"

namespace sketra {

namespace {
// Bounds a pane size passed by value: the caller's own copy stays as it was, and the corrected
// size has to be taken from the return value.
constexpr int PreviewMax = 6000;
}

PaneSize clampPane(PaneSize pane, bool previewOn)
{
    if (pane.width < layout::LeftColumnMin)
        pane.width = layout::LeftColumnMin;
    else if (pane.width > layout::LeftColumnMax)
        pane.width = layout::LeftColumnMax;
    if (pane.height > PreviewMax)
        pane.height = PreviewMax;
    else if (!previewOn)
        pane.height = 0;
    return pane;
}

} // namespace sketra
