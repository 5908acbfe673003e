// SPDX-License-Identifier: MIT
#include "unboundedrewrite.h"

#include <cmath>

namespace ddvue::dxf {

// Rewrites one entity as a LINE group list. The base point and direction are gathered first, and a
// direction without a usable length ends in leftOut(). Aim::Judge gets its answer before any
// groups are built. Otherwise the other groups are copied and the two end points appended under
// AcDbLine. The entity must not be empty, since its first group is read unchecked.
Rewrite rewriteUnbounded(std::vector<Group> entity, Aim aim)
{
    const bool ray = entity.front().value.trimmed() == "RAY";
    const QByteArray marker = ray ? "AcDbRay" : "AcDbXline";
    double base[3] = {0, 0, 0}, along[3] = {0, 0, 0};
    for (const Group &g : entity) {
        if (g.code == 10 || g.code == 20 || g.code == 30)
            base[g.code / 10 - 1] = number(g.value);
        else if (g.code == 11 || g.code == 21 || g.code == 31)
            along[g.code / 10 - 1] = number(g.value);
    }
    const double length = std::sqrt(along[0] * along[0] + along[1] * along[1] + along[2] * along[2]);
    // Written as a negation so that a NaN length is refused too.
    if (!(length > 0) || !std::isfinite(length))
        return leftOut();
    if (aim == Aim::Judge)
        return replaced();
    std::vector<Group> out{{0, "LINE"}};
    bool marked = false;
    for (std::size_t i = 1; i < entity.size(); ++i) {
        const Group &g = entity[i];
        if (g.code % 10 == 0 && g.code >= 10 && g.code <= 31)
            continue;
        if (g.code % 10 == 1 && g.code >= 11 && g.code <= 31)
            continue;
        marked = marked || (g.code == 100 && g.value.trimmed() == marker);
        out.push_back(g);
    }
    if (!marked)
        out.push_back({100, marker});
    out.push_back({100, "AcDbLine"});
    for (int k = 0; k < 3; ++k)
        out.push_back({10 + 10 * k, QByteArray::number(base[k], 'g', 17)});
    // Dividing by the length makes the line one unit long: base x 5 with direction (3, 4, 0) ends
    // at x 5.6.
    for (int k = 0; k < 3; ++k)
        out.push_back({11 + 10 * k, QByteArray::number(base[k] + along[k] / length, 'g', 17)});
    return replaced(std::move(out));
}

} // namespace ddvue::dxf
