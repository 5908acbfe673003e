// SPDX-License-Identifier: MIT
#pragma once
// GDAL knows nothing of proxy entities, nor of entities of kinds it does
// not draw (texts of add-on tools along an arc, say): the graphics such an
// entity carries (proxygraphics.h, groups 92 or 160 and 310 of its common
// part) go to it as the lines, arcs, fills and texts they draw, each with
// the entity's layer and with the colour the graphics give it (the entity's
// own where they say "by block"). A proxy without graphics is left out; an
// entity of another kind without them goes on as it is.

#include "drawingtables.h"
#include "entityrewrite.h"

namespace ddvue::dxf {

Rewrite rewriteProxy(std::vector<Group> entity, const DrawingTables &tables, Aim aim);

} // namespace ddvue::dxf
