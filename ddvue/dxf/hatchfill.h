// SPDX-License-Identifier: MIT
#pragma once
// A hatch as CAD programs fill it, where GDAL's reader does otherwise:
// - each stored boundary loop is a chain of its edges in their stored
//   order, closed: a loop whose last edge stops short of its first (drawn
//   by a program that left a gap of a fraction of a unit) is filled as if
//   a line closed it, and a polyline loop without its closed flag is
//   closed all the same. GDAL leaves such a loop as lines, and the area
//   unfilled;
// - a pattern's lines lie in the hatch's own plane (its extrusion's
//   coordinate system), as its boundary does: they go to the drawing's
//   plane as the boundary goes.

#include "dxfgroups.h"
#include "ddvue/document/drawing.h"

#include <vector>

namespace ddvue::dxf {

// The groups of a HATCH (from its group 0 on) with each loop that does not
// close closed; false, and the groups left as they are, where every loop
// closes or the boundary is not one to be read so (its edges out of their
// order).
bool closeLoops(std::vector<Group> &hatch);

// The pattern's lines, given in the plane of a hatch whose extrusion is
// `extrusion` (x, y, z), as they lie in the drawing (seen from above).
std::vector<HatchLine> inDrawingPlane(const std::vector<HatchLine> &lines, const double (&extrusion)[3]);

} // namespace ddvue::dxf
