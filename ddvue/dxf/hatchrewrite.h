// SPDX-License-Identifier: MIT
#pragma once
// A pattern hatch for GDAL: as it is, with the lines of its pattern in its
// note (GDAL draws only the boundary of a hatch that is not solid).

#include "entityrewrite.h"

namespace ddvue::dxf {

Rewrite rewriteHatch(std::vector<Group> entity);

} // namespace ddvue::dxf
