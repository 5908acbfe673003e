// SPDX-License-Identifier: MIT
#pragma once
// The bounds of pane 1 of the main splitter (the left column with the
// preview at its foot), in twips.

namespace sketra {

struct PaneSize {
    int width = 0;   // the left column
    int height = 0;  // the preview pane
};

// The left column stays within 2200 … 6000; the preview is never higher
// than 6000 and, while the preview is switched off, closes again when it is
// dragged open.
PaneSize clampPane(PaneSize pane, bool previewOn);

} // namespace sketra
