// SPDX-License-Identifier: MIT
#pragma once
// A dimension for GDAL. One drawn by its block goes as it is (GDAL draws
// the block), or, inside a block that comes before its own, as an insert
// of that block (dxfsubstitutes.h). One whose block the drawing lacks, or
// that names none (as QCAD, LibreCAD and many small tools write them),
// GDAL would draw its own way, with a value of its own: it goes as its
// picture made from its definition points (dimensionpicture.h), its text
// laid out as every paragraph text is.

#include "drawingtables.h"
#include "entityrewrite.h"
#include "mtextrewrite.h"

#include <vector>

namespace ddvue::dxf {

// `defined`: the blocks before this point of the file; `inBlocks`: the
// dimension is part of a block's definition.
Rewrite rewriteDimension(std::vector<Group> entity, const DrawingTables &tables, const BlockNames &defined, bool inBlocks,
                         LinkedColumns &linked);

} // namespace ddvue::dxf
