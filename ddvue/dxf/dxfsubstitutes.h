// SPDX-License-Identifier: MIT
#pragma once
// Entities that GDAL's reader drops or draws otherwise than CAD programs,
// written for it as entities it reads and draws right:
// - polylines with widths: the polyline as it is, then its bands as solid
//   hatches (each run of straight segments one outline, each arc one);
// - polygon meshes, polyface meshes and subdivision meshes: their wires as
//   light polylines (a polyface without faces draws nothing);
// - wipeouts: their area as a solid hatch, to be filled in the view's
//   ground colour;
// - tables: an insert of their anonymous block at their insertion point;
// - dimensions whose block GDAL has not met yet (inside blocks that come
//   before it): an insert of that block where the dimension stands.
//
// Each takes an entity's groups, from its group 0 on (a POLYLINE's with
// those of its VERTEX and SEQEND records), and says what to write instead.

#include "drawingtables.h"
#include "dxfgroups.h"
#include "widthbands.h"

#include <vector>

namespace ddvue::dxf {

struct Substitute {
    enum class Outcome {
        Same,     // the entity goes to GDAL as it is
        Replaced, // `groups` go in its place (none: it draws nothing)
        LeftOut,  // nothing to draw it by: left out, and counted
    };
    Outcome outcome = Outcome::Same;
    std::vector<Group> groups; // whole entities, each from its group 0
    bool ground = false;       // filled in the view's ground colour
};

Substitute polylineSubstitute(const std::vector<Group> &entity);

// A LWPOLYLINE's widths, taken from its groups as they go by to GDAL
// unchanged (a polyline can hold more vertices than are worth keeping as
// groups): the bands they draw, to be written after it.
class PolylineBands {
public:
    // From the entity's group 0 on. Only with `whole` are the vertices
    // kept: a first look that only asks whether there are widths reads no
    // coordinates.
    void start(bool whole = true);
    void take(int code, const QByteArray &value);
    bool wide() const { return m_wide; }
    // Solid hatches, each from its group 0; none without widths.
    std::vector<Group> bands() const;

private:
    std::vector<WideVertex> m_vertices;
    std::vector<Group> m_common;
    double m_constant = 0, m_elevation = 0;
    double m_extrusion[3] = {0, 0, 1};
    int m_flags = 0;
    bool m_wide = false;
    bool m_whole = true;
};
Substitute meshSubstitute(const std::vector<Group> &entity);
Substitute wipeoutSubstitute(const std::vector<Group> &entity);
// `blocks`: every block the drawing defines.
Substitute tableSubstitute(const std::vector<Group> &entity, const BlockNames &blocks);
// `defined`: the blocks before this point of the file.
Substitute dimensionSubstitute(const std::vector<Group> &entity, const BlockNames &blocks, const BlockNames &defined);

} // namespace ddvue::dxf
