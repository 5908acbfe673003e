// SPDX-License-Identifier: MIT
#include "hatchrewrite.h"

#include "hatchfill.h"

namespace ddvue::dxf {

// Walks the hatch's groups once, after closeLoops has closed its open boundary loops, and gathers
// the pattern's lines and the extrusion. Those lines go through inDrawingPlane into a note that
// travels with the entity; a hatch that gives no lines to note comes back as replaced if a loop
// was closed, else as the same.
Rewrite rewriteHatch(std::vector<Group> entity)
{
    const bool closed = closeLoops(entity);
    bool solid = false, seenFlag = false, inPattern = false;
    std::vector<HatchLine> lines;
    double extrusion[3] = {0, 0, 1};
    for (const Group &g : entity) {
        if (g.code == 210 || g.code == 220 || g.code == 230) {
            // 210, 220 and 230 give indexes 0, 1 and 2: 220 / 10 - 21 is 1.
            extrusion[g.code / 10 - 21] = number(g.value);
        } else if (g.code == 70 && !seenFlag) {
            // The first 70 decides; a later one leaves the flag alone.
            solid = integer(g.value) == 1;
            seenFlag = true;
        } else if (g.code == 78) {
            inPattern = true;
        } else if (g.code == 47 || g.code == 98) {
            inPattern = false;
        } else if (inPattern) {
            switch (g.code) {
            case 53: lines.emplace_back().angle = number(g.value); break;
            case 43: if (!lines.empty()) lines.back().base.setX(number(g.value)); break;
            case 44: if (!lines.empty()) lines.back().base.setY(number(g.value)); break;
            case 45: if (!lines.empty()) lines.back().offset.setX(number(g.value)); break;
            case 46: if (!lines.empty()) lines.back().offset.setY(number(g.value)); break;
            case 49: if (!lines.empty() && lines.back().dashes.size() < 64) lines.back().dashes.push_back(number(g.value)); break;
            default: break;
            }
        }
    }
    // A pattern of more than 64 lines is left out whole, not cut to its first 64.
    if (solid || lines.empty() || lines.size() > 64)
        return closed ? replaced(std::move(entity)) : same(std::move(entity));
    Note note;
    note.hatch = inDrawingPlane(lines, extrusion);
    return noted(std::move(entity), std::move(note));
}

} // namespace ddvue::dxf
