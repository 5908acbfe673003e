// SPDX-License-Identifier: MIT
#pragma once
// A hatch for GDAL: its loops closed as CAD programs close them
// (hatchfill.h); a pattern hatch with the lines of its pattern, laid in
// the drawing's plane, in its note (GDAL draws only the boundary of a hatch
// that is not solid).

#include "entityrewrite.h"

namespace ddvue::dxf {

Rewrite rewriteHatch(std::vector<Group> entity);

} // namespace ddvue::dxf
