// SPDX-License-Identifier: MIT
#pragma once
// FitToFrame: an image placed in a frame of the background colour, shrunk to
// fit but never enlarged, keeping its proportions up to whole pixels.
//
// All in integer arithmetic with quotients truncated toward zero, for an
// image of w × h in a frame of W × H:
//   w ≤ W and h ≤ H      unscaled, centred: ((W − w) ÷ 2, (H − h) ÷ 2)
//   else w ÷ h ≥ W ÷ H   full width: h' = h × W ÷ w at (0, (H − h') ÷ 2)
//   else                 full height: w' = w × H ÷ h at ((W − w') ÷ 2, 0)
// The quotients w ÷ h and W ÷ H are compared truncated, so a frame of
// 100 × 60 gives a 150 × 100 image full width: 100 × 66 at top −3, cut.

#include <QColor>
#include <QImage>
#include <QRect>

namespace thumbnail {

// Where an image of `size` lands in a frame of W × H (may reach outside it).
QRect placement(QSize size, int W, int H);

// The W × H frame (24 bits, blue, green, red: a bitmap file's order) with
// the image drawn into its place; an empty image gives a plain frame. A
// null image only when the frame cannot be made. `bottomUp`: the image's
// rows are the picture's from the bottom up (as a bitmap stores them).
QImage fitToFrame(const QImage &image, int W, int H, QColor ground, bool bottomUp = false);

} // namespace thumbnail
