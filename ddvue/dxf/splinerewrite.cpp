// SPDX-License-Identifier: MIT
#include "splinerewrite.h"

#include "fitcurve.h"

namespace ddvue::dxf {

// Sorts a spline in one pass over its groups, counting knots and control points and collecting fit
// points, and then either passes it on, drops it or writes an LWPOLYLINE along the curve that
// curveThrough() returns.
Rewrite rewriteSpline(std::vector<Group> entity, Aim aim)
{
    std::vector<QPointF> fit;
    int knots = 0, controls = 0, flags = 0;
    for (const Group &g : entity) {
        switch (g.code) {
        case 40: ++knots; break;
        case 10: ++controls; break;
        case 11: fit.emplace_back(number(g.value), 0); break;
        // A 11 opens a fit point with y at 0 and the 21 after it fills that in; a 21 before any 11
        // is ignored.
        case 21: if (!fit.empty()) fit.back().setY(number(g.value)); break;
        case 70: flags = integer(g.value); break;
        default: break;
        }
    }
    if (knots > 0 && controls > 0)
        return same(std::move(entity));
    if (fit.size() < 2)
        return leftOut(); // nothing to draw it by
    if (aim == Aim::Judge)
        return replaced();
    // Only the lowest bit counts: flags 11 is closed, 8 is open.
    const bool closed = flags & 1;
    const std::vector<QPointF> points = curveThrough(fit, closed);
    std::vector<Group> out{{0, "LWPOLYLINE"}};
    for (const Group &g : entity)
        if (isCommonGroup(g.code))
            out.push_back(g);
    out.push_back({100, "AcDbEntity"});
    out.push_back({100, "AcDbPolyline"});
    // Counts the points of the computed curve, not the fit points, and must match the pairs
    // written below.
    out.push_back({90, QByteArray::number(qsizetype(points.size()))});
    out.push_back({70, closed ? "1" : "0"});
    for (const QPointF &p : points) {
        out.push_back({10, QByteArray::number(p.x(), 'g', 17)});
        out.push_back({20, QByteArray::number(p.y(), 'g', 17)});
    }
    return replaced(std::move(out));
}

} // namespace ddvue::dxf
