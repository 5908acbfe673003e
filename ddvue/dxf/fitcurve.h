// SPDX-License-Identifier: MIT
#pragma once
// Curves through given points: a smooth curve, for SPLINE entities that
// carry only their fit points (no knots, no control points), drawn as a CAD
// program draws it, closely enough for the view; and the circle through
// three points, for arcs that come as their points.

#include <QPointF>

#include <optional>
#include <utility>
#include <vector>

namespace ddvue::dxf {

// Points along a centripetal Catmull–Rom curve through `fit`, `perSpan`
// points for each span between two fit points; closed when `closed`.
std::vector<QPointF> curveThrough(const std::vector<QPointF> &fit, bool closed, int perSpan = 16);

// The centre and radius of the circle through three points; nothing where
// they lie on one line.
std::optional<std::pair<QPointF, double>> circleThrough(QPointF a, QPointF b, QPointF c);

} // namespace ddvue::dxf
