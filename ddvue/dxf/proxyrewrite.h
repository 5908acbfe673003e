// SPDX-License-Identifier: MIT
#pragma once
// GDAL knows nothing of proxy entities: the graphics a proxy carries
// (proxygraphics.h) go to it as the lines, arcs, fills and texts they draw,
// each with the proxy's layer and with the colour the graphics give it (the
// proxy's own where they say "by block"). A proxy without graphics is left
// out.

#include "drawingtables.h"
#include "entityrewrite.h"

namespace ddvue::dxf {

Rewrite rewriteProxy(std::vector<Group> entity, const DrawingTables &tables, Aim aim);

} // namespace ddvue::dxf
