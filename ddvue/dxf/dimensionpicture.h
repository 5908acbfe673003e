// SPDX-License-Identifier: MIT
#pragma once
// The picture of a dimension, made as CAD programs make it from the
// dimension's kind and definition points, for dimensions written without
// the block that holds their picture (QCAD, LibreCAD and many small tools
// write none): linear (rotated, with oblique extension lines), aligned,
// angular (two lines or three points), radial, diametric and ordinate.
//
// The picture is plain entities: extension lines and dimension lines as
// LINEs (an angular dimension's line an ARC), filled arrowheads as SOLIDs
// (other arrowheads as the lines they are drawn with, a block the style
// names as an INSERT of it), and the measured text as an MTEXT centred on
// its place, in the look of the dimension's style: the DIMSTYLE record
// over the header's DIM* variables, under the entity's own overrides
// (ACAD/DSTYLE extended data). The text is the override in group 1 where
// there is one (`<>` standing for the measurement, a lone space for no
// text), else the measurement with the style's decimals, zero suppression,
// rounding, decimal separator, suffix (DIMPOST) and the R or Ø prefix of
// radii and diameters.

#include "drawingtables.h"
#include "dxfgroups.h"

#include <vector>

namespace ddvue::dxf {

// The entities that draw a dimension (each from its group 0, in drawing
// order), from the dimension's groups (from its group 0 on) and the
// drawing's tables (its dimension styles, the blocks a style may name as
// its arrows, its code page and text styles, by which the text is
// measured); none when its points draw nothing (all in one place).
std::vector<Group> dimensionPicture(const std::vector<Group> &entity, const DrawingTables &tables);

} // namespace ddvue::dxf
