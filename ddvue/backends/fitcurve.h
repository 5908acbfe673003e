// SPDX-License-Identifier: MIT
#pragma once
// A smooth curve through given points, for SPLINE entities that carry only
// their fit points (no knots, no control points): what a CAD program draws
// through them, closely enough for the view.

#include <QPointF>

#include <vector>

namespace ddvue::dxf {

// Points along a centripetal Catmull–Rom curve through `fit`, `perSpan`
// points for each span between two fit points; closed when `closed`.
std::vector<QPointF> curveThrough(const std::vector<QPointF> &fit, bool closed, int perSpan = 16);

} // namespace ddvue::dxf
