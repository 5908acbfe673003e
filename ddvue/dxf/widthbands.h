// SPDX-License-Identifier: MIT
#pragma once
// The filled bands that a polyline with widths covers, as CAD programs
// draw it: each segment from its start width to its end width, straight
// segments meeting their straight neighbours at mitred corners, arc
// segments (bulges) as the band between two arcs, tapered where the widths
// differ.

#include <QPointF>

#include <vector>

namespace ddvue::dxf {

struct WideVertex {
    QPointF at;
    double startWidth = 0; // of the segment that starts here
    double endWidth = 0;
    double bulge = 0;      // of that segment: tan(sweep / 4), > 0 counter-clockwise
};

// The rings of one filled area (even-odd: a ring inside another is a hole).
using Area = std::vector<std::vector<QPointF>>;

// The areas in the polyline's own coordinates; none when every width is
// zero. Each run of straight segments with widths is one area (its outline;
// for a closed polyline wide all round, the outer and the inner edge), each
// arc segment with widths another. `closed`: a last segment runs from the
// last vertex back to the first.
std::vector<Area> widthBands(const std::vector<WideVertex> &vertices, bool closed);

} // namespace ddvue::dxf
