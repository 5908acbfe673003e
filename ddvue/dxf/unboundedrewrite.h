// SPDX-License-Identifier: MIT
#pragma once
// Construction lines (XLINE) and rays (RAY), which GDAL leaves out: they go
// to it as lines from their base point one unit along, marked by their own
// subclass, which GDAL hands back with each feature. One without a
// direction to draw it in is left out.

#include "entityrewrite.h"

namespace ddvue::dxf {

Rewrite rewriteUnbounded(std::vector<Group> entity, Aim aim);

} // namespace ddvue::dxf
