// SPDX-License-Identifier: MIT
#pragma once
// Where the viewer window opens and what it remembers of its place: the
// per-user settings Maxb ("1": maximised) and Posb1 to Posb4 (left, top,
// width and height in twips; width and height are written and never read).

#include <QPoint>
#include <QRect>
#include <QSize>

namespace settings {
class Store;
}

namespace sketra {

// The viewer's designed client area, in twips.
inline constexpr int ViewerWidth = 10980;
inline constexpr int ViewerHeight = 7395;

struct ViewerPlace {
    bool maximised = false;
    QPoint topLeft;  // of the window's frame, pixels
    QSize size;      // of its client area, pixels
    bool stored = false;  // at the stored corner
};

// The place at load on a screen of `screen` pixels: maximised when Maxb is
// "1"; at Posb1, Posb2 with three quarters of the screen when both hold a
// number, moved back onto the screen where it would reach past its edge;
// else at a third of the screen from its top-left corner, at the designed
// size (also when either is empty or no number).
ViewerPlace viewerPlace(const settings::Store &store, const QSize &screen, double dpi);

// Where a window's frame goes so that it lies on the screen, as near to
// where it is as it can: moved left and up, never past the screen's
// top-left corner.
QPoint keptOnScreen(const QRect &frame, const QRect &screen);

// Writes the place at unload: Maxb "1" or "0", and the frame's left, top,
// width and height in twips.
void storeViewerPlace(settings::Store &store, bool maximised, const QRect &frame, double dpi);

} // namespace sketra
