// SPDX-License-Identifier: MIT
#pragma once
// A SPLINE for GDAL: as it is where it has knots and control points; one
// that carries only fit points (as the DWG converter writes them) as a
// polyline through those points (fitcurve.h); one without any usable points
// left out.

#include "entityrewrite.h"

namespace ddvue::dxf {

Rewrite rewriteSpline(std::vector<Group> entity, Aim aim);

} // namespace ddvue::dxf
