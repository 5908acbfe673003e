// SPDX-License-Identifier: MIT
#pragma once
// A one-line text (TEXT, ATTRIB, ATTDEF) for GDAL: as it is where GDAL
// places it right; noted where only its slant or how its style draws CJK
// characters is lost; else as its frame (textplacement.h), which GDAL
// carries through every insert around it. An invisible attribute draws
// nothing; a block's attribute definitions are templates that inserts show
// as their attributes, and go to GDAL as they are.

#include "drawingtables.h"
#include "entityrewrite.h"

namespace ddvue::dxf {

// `inBlock`: the text is part of a block's definition, which any insert
// may mirror.
Rewrite rewriteText(std::vector<Group> entity, const DrawingTables &tables, bool inBlock, Aim aim);

} // namespace ddvue::dxf
