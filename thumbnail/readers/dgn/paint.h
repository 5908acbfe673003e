// SPDX-License-Identifier: MIT
#pragma once
// A DGN drawing painted for a frame of W × H, as the mapping kit's map
// showed it: the drawing's extent fills the frame along its longer side
// and is centred along the other (a wide drawing spans the full width, a
// tall one the full height; a square frame shows all of it), on a plain
// white ground.
//
// Lines and shape outlines are one pixel wide, in the element's colour;
// shapes that the file fills are filled. Text is drawn at its height and
// angle (only when the application has fonts, and when it is at least two
// pixels high). The default colour of design files, white, would vanish on
// the white ground: colours that light are drawn black, and such fills are
// left out. Nothing is antialiased.

#include "elements.h"

#include <QImage>

namespace thumbnail::dgn {

QImage paintDrawing(const Drawing &drawing, int W, int H);

} // namespace thumbnail::dgn
