// SPDX-License-Identifier: MIT
#include "dxfsubstitutes.h"

#include "meshwires.h"
#include "widthbands.h"

#include <array>
#include <cmath>

namespace ddvue::dxf {

namespace {

// Seventeen significant digits bring back the same double when read again, so substitutes lie
// exactly where the entity did.
QByteArray text(double v) { return QByteArray::number(v, 'g', 17); }

// Holds points as well as directions, as takePoint reads them from groups.
struct Vector3 {
    double x = 0, y = 0, z = 0;
};

// The extrusion that holds when an entity gives none; putExtrusion leaves it out for that reason.
constexpr Vector3 up{0, 0, 1};

// Sets x, y or z of `v` from a group of the point coded `first` (10, 20,
// 30 for 10); false for other codes.
bool takePoint(Vector3 &v, int first, const Group &g)
{
    // For a point coded 11 the codes are 11, 21 and 31. The result tells whether the group was
    // used, so calls can be chained with || and the first match ends the chain.
    if (g.code == first)
        v.x = number(g.value);
    else if (g.code == first + 10)
        v.y = number(g.value);
    else if (g.code == first + 20)
        v.z = number(g.value);
    else
        return false;
    return true;
}

// Groups of an entity that every entity written in its place takes
// (layer, colour, visibility …): not its handle and owner, which belong to
// it alone, nor its linetype, which fills have no use for.
bool sharedGroup(int code) { return isCommonGroup(code) && code != 5 && code != 330 && code != 6; }

// Those of the entity's first record, with its linetype for `linetype`.
std::vector<Group> commonOf(const std::vector<Group> &entity, bool linetype)
{
    std::vector<Group> common;
    // Starts after the entity's own 0 group and stops at the next, so that the vertices of a
    // POLYLINE add nothing.
    for (std::size_t i = 1; i < entity.size() && entity[i].code != 0; ++i) {
        const int code = entity[i].code;
        if (sharedGroup(code) || (linetype && code == 6))
            common.push_back(entity[i]);
    }
    return common;
}

// Begins a new entity: its type, the shared groups, then the subclass names. Callers append the
// groups of `subclass` after it.
void putStart(std::vector<Group> &out, const char *type, const std::vector<Group> &common, const char *subclass)
{
    out.push_back({0, type});
    out.insert(out.end(), common.begin(), common.end());
    out.push_back({100, "AcDbEntity"});
    out.push_back({100, subclass});
}

void putExtrusion(std::vector<Group> &out, const Vector3 &e)
{
    if (e.x == up.x && e.y == up.y && e.z == up.z)
        return;
    out.push_back({210, text(e.x)});
    out.push_back({220, text(e.y)});
    out.push_back({230, text(e.z)});
}

// A solid fill of an area's rings, in the coordinates of `extrusion` at
// `elevation`.
void putFill(std::vector<Group> &out, const std::vector<Group> &common, const Area &area, double elevation,
             const Vector3 &extrusion)
{
    // The rings are flat, so z is given once, as the elevation. The number of rings has to be
    // written before them.
    putStart(out, "HATCH", common, "AcDbHatch");
    out.insert(out.end(), {{10, "0"}, {20, "0"}, {30, text(elevation)}});
    putExtrusion(out, extrusion);
    out.insert(out.end(), {{2, "SOLID"}, {70, "1"}, {71, "0"}, {91, QByteArray::number(qsizetype(area.size()))}});
    for (const std::vector<QPointF> &ring : area) {
        // Each ring is a closed polyline without bulges, so plain 10/20 pairs follow, exactly as
        // many as group 93 says. Curved edges must have been cut into points before.
        out.insert(out.end(), {{92, "3"}, {72, "0"}, {73, "1"}, {93, QByteArray::number(qsizetype(ring.size()))}});
        for (const QPointF &p : ring) {
            out.push_back({10, text(p.x())});
            out.push_back({20, text(p.y())});
        }
        out.push_back({97, "0"});
    }
    out.insert(out.end(), {{75, "0"}, {76, "1"}, {98, "0"}});
}

// Writes a wire as a thin polyline in plan: no z, no extrusion and no width. The point count goes
// before the points.
void putWire(std::vector<Group> &out, const std::vector<Group> &common, const Wire &wire)
{
    putStart(out, "LWPOLYLINE", common, "AcDbPolyline");
    out.push_back({90, QByteArray::number(qsizetype(wire.points.size()))});
    out.push_back({70, wire.closed ? "1" : "0"});
    for (const QPointF &p : wire.points) {
        out.push_back({10, text(p.x())});
        out.push_back({20, text(p.y())});
    }
}

// Puts wires in place of a mesh. They are lines, so they keep the entity's linetype. Wires of
// fewer than two points are passed over; when none is left the outcome is still Replaced, with no
// groups.
Substitute wires(const std::vector<Group> &entity, const std::vector<Wire> &wires)
{
    Substitute s;
    s.outcome = Substitute::Outcome::Replaced;
    const std::vector<Group> common = commonOf(entity, true);
    for (const Wire &wire : wires)
        if (wire.points.size() >= 2)
            putWire(s.groups, common, wire);
    return s;
}

// The entity as it is, then the bands of its widths.
Substitute withBands(const std::vector<Group> &entity, const std::vector<WideVertex> &vertices, bool closed,
                     double elevation, const Vector3 &extrusion)
{
    const std::vector<Area> bands = widthBands(vertices, closed);
    Substitute s;
    // Without bands the substitute goes back as constructed, with no groups.
    if (bands.empty())
        return s;
    s.outcome = Substitute::Outcome::Replaced;
    // The entity comes first and whole, and the fills follow with its layer and colour but not its
    // linetype.
    s.groups = entity;
    const std::vector<Group> common = commonOf(entity, false);
    for (const Area &band : bands)
        putFill(s.groups, common, band, elevation, extrusion);
    return s;
}

// POLYLINE flags.
constexpr int closedM = 1, splineFit = 4, threeD = 8, polygonMesh = 16, closedN = 32, polyface = 64;
// VERTEX flags.
constexpr int frameControl = 16, faceRecord = 128, meshVertex = 64;

// Walks a POLYLINE with its VERTEX records up to SEQEND, then goes by the flags: polyface and
// polygon meshes become wires, a 3D polyline gets nothing, any other gets bands where it has
// widths. The header's widths are the defaults for vertices that give none.
Substitute heavyPolyline(const std::vector<Group> &entity)
{
    struct Vertex {
        Vector3 at;
        double startWidth = 0, endWidth = 0, bulge = 0;
        bool startSet = false, endSet = false;
        int flags = 0;
        // Corners of a face record; those the file leaves out stay 0.
        std::array<int, 4> face{0, 0, 0, 0};
    };
    std::vector<Vertex> vertices;
    int flags = 0, m = 0, n = 0;
    double startWidth = 0, endWidth = 0;
    Vector3 base, extrusion = up;
    bool header = true, sequenceEnded = false;
    for (std::size_t i = 1; i < entity.size(); ++i) {
        const Group &g = entity[i];
        // A 0 group starts the next record, so the header ends at the first one. After SEQEND
        // nothing more is taken in.
        if (g.code == 0) {
            header = false;
            sequenceEnded = sequenceEnded || g.value.trimmed() == "SEQEND";
            if (!sequenceEnded && g.value.trimmed() == "VERTEX")
                vertices.emplace_back();
            continue;
        }
        if (sequenceEnded)
            continue;
        if (header) {
            switch (g.code) {
            case 70: flags = integer(g.value); break;
            case 71: m = integer(g.value); break;
            case 72: n = integer(g.value); break;
            case 40: startWidth = number(g.value); break;
            case 41: endWidth = number(g.value); break;
            // The header's point is used only for its z, the elevation of the bands.
            default: takePoint(base, 10, g) || takePoint(extrusion, 210, g); break;
            }
            continue;
        }
        if (vertices.empty())
            continue;
        Vertex &v = vertices.back();
        switch (g.code) {
        // Remembering that the width was given keeps an explicit 0 apart from a missing one, which
        // takes the header's width.
        case 40: v.startWidth = number(g.value); v.startSet = true; break;
        case 41: v.endWidth = number(g.value); v.endSet = true; break;
        case 42: v.bulge = number(g.value); break;
        case 70: v.flags = integer(g.value); break;
        // Codes 71 to 74 fill corners 0 to 3.
        case 71: case 72: case 73: case 74: v.face[std::size_t(g.code - 71)] = integer(g.value); break;
        default: takePoint(v.at, 10, g); break;
        }
    }
    // Drops z: meshes are drawn as seen from above.
    const auto plan = [](const Vector3 &p) { return QPointF(p.x, p.y); };
    if (flags & polyface) {
        std::vector<QPointF> points;
        std::vector<std::array<int, 4>> faces;
        for (const Vertex &v : vertices) {
            // Points of a polyface carry the mesh bit beside the face bit, faces do not: flags of
            // 192 make a point, 128 alone a face. The two lists are kept apart, so each stays in
            // file order.
            if ((v.flags & faceRecord) && !(v.flags & meshVertex))
                faces.push_back(v.face);
            else
                points.push_back(plan(v.at));
        }
        return wires(entity, polyfaceWires(points, faces));
    }
    if (flags & polygonMesh) {
        std::vector<QPointF> points;
        for (const Vertex &v : vertices)
            points.push_back(plan(v.at));
        // The points are passed in file order, with the header's m and n as the size of the grid.
        return wires(entity, polygonMeshWires(points, m, n, flags & closedM, flags & closedN));
    }
    // A 3D polyline gets no bands, whatever its width groups say.
    if (flags & threeD)
        return {};
    std::vector<WideVertex> wide;
    for (const Vertex &v : vertices) {
        // A spline-fit polyline is drawn through its fitted vertices alone.
        if ((flags & splineFit) && (v.flags & frameControl))
            continue;
        // With a header width of 2, a vertex without group 40 starts 2 wide, while one that gives
        // 40 as 0 starts at a point.
        wide.push_back({plan(v.at), v.startSet ? v.startWidth : startWidth, v.endSet ? v.endWidth : endWidth, v.bulge});
    }
    return withBands(entity, wide, flags & closedM, base.z, extrusion);
}

// The groups of one subclass of an entity (those after its 100 group, to
// the next); all the entity's groups when it names no subclasses.
std::vector<Group> subclassOf(const std::vector<Group> &entity, const char *name)
{
    // `any` tells an entity without subclass names, which is taken whole, from one that has names
    // but not this one, which gives an empty list.
    std::vector<Group> part;
    bool inside = false, any = false;
    for (std::size_t i = 1; i < entity.size(); ++i) {
        const Group &g = entity[i];
        if (g.code == 100) {
            any = true;
            inside = g.value.trimmed() == name;
            continue;
        }
        if (inside)
            part.push_back(g);
    }
    // The first group, the entity's type, is left off; the test for an empty entity keeps the
    // start from passing the end.
    if (!any)
        part.assign(entity.begin() + (entity.empty() ? 0 : 1), entity.end());
    return part;
}

// Writes an INSERT of the block in place of the entity, with its shared groups and linetype.
// `placement` is copied as it is and has to hold whatever point, scale and turn the insert needs.
Substitute insertOf(const std::vector<Group> &entity, const QByteArray &block, const std::vector<Group> &placement)
{
    Substitute s;
    s.outcome = Substitute::Outcome::Replaced;
    putStart(s.groups, "INSERT", commonOf(entity, true), "AcDbBlockReference");
    s.groups.push_back({2, block});
    s.groups.insert(s.groups.end(), placement.begin(), placement.end());
    return s;
}

} // namespace

// An LWPOLYLINE is fed through PolylineBands one group at a time; any other entity given here is
// read as a POLYLINE with its vertices. Either way the entity is kept and its bands follow it.
Substitute polylineSubstitute(const std::vector<Group> &entity)
{
    if (entity.empty())
        return {};
    if (entity.front().value.trimmed() != "LWPOLYLINE")
        return heavyPolyline(entity);
    PolylineBands watch;
    watch.start();
    // Starts after the entity's type, which is no group of the polyline's own.
    for (std::size_t i = 1; i < entity.size(); ++i)
        watch.take(entity[i].code, entity[i].value);
    Substitute s;
    std::vector<Group> bands = watch.bands();
    if (bands.empty())
        return s;
    s.outcome = Substitute::Outcome::Replaced;
    s.groups = entity;
    s.groups.insert(s.groups.end(), bands.begin(), bands.end());
    return s;
}

// Clears all that the last polyline left, so one object can serve many in turn. It has to be
// called before the first take of each.
void PolylineBands::start(bool whole)
{
    m_whole = whole;
    m_vertices.clear();
    m_common.clear();
    m_constant = m_elevation = 0;
    m_extrusion[0] = m_extrusion[1] = 0;
    m_extrusion[2] = 1;
    m_flags = 0;
    m_wide = false;
}

void PolylineBands::take(int code, const QByteArray &value)
{
    if (!m_whole) {
        // When not `whole`, only the question whether any width is not zero is followed: codes 40,
        // 41 and 43, with 42, the bulge, passed over. Nothing is stored, and bands() then gives
        // nothing.
        if (code >= 40 && code <= 43 && code != 42)
            m_wide = m_wide || number(value) != 0;
        return;
    }
    switch (code) {
    // Group 10 opens a vertex, and the 20, 40, 41 and 42 after it belong to that one. Any that
    // come before the first 10 find no vertex and are dropped.
    case 10: m_vertices.push_back({QPointF(number(value), 0)}); return;
    case 20: if (!m_vertices.empty()) m_vertices.back().at.setY(number(value)); return;
    case 40: if (!m_vertices.empty()) m_vertices.back().startWidth = number(value); break;
    case 41: if (!m_vertices.empty()) m_vertices.back().endWidth = number(value); break;
    case 42: if (!m_vertices.empty()) m_vertices.back().bulge = number(value); return;
    case 43: m_constant = number(value); break;
    case 38: m_elevation = number(value); return;
    case 70: m_flags = integer(value); return;
    // 210, 220 and 230 give 0, 1 and 2.
    case 210: case 220: case 230: m_extrusion[code / 10 - 21] = number(value); return;
    default:
        if (sharedGroup(code))
            m_common.push_back({code, value});
        return;
    }
    // Reached only by the width codes 40, 41 and 43, since the other cases return. One width that
    // is not zero is enough.
    m_wide = m_wide || number(value) != 0;
}

std::vector<Group> PolylineBands::bands() const
{
    std::vector<Group> out;
    // A polyline without widths needs no fills, so the geometry is not worked out for it.
    if (!m_wide || !m_whole)
        return out;
    // A copy, because the constant width below overwrites the vertices' own and this method leaves
    // the object as it was.
    std::vector<WideVertex> vertices = m_vertices;
    // As AutoCAD draws it, a constant width holds for every segment.
    if (m_constant != 0)
        for (WideVertex &v : vertices)
            v.startWidth = v.endWidth = m_constant;
    const Vector3 extrusion{m_extrusion[0], m_extrusion[1], m_extrusion[2]};
    for (const Area &band : widthBands(vertices, m_flags & 1))
        putFill(out, m_common, band, m_elevation, extrusion);
    return out;
}

// Reads the mesh by position: code 92 opens the vertices, 93 the face list, 94 or 95 ends both.
// The order matters because the codes inside these parts mean other things elsewhere in the
// entity.
Substitute meshSubstitute(const std::vector<Group> &entity)
{
    std::vector<QPointF> vertices;
    std::vector<int> list;
    enum { Before, Vertices, Faces, After } part = Before;
    qsizetype faceItems = 0;
    for (const Group &g : subclassOf(entity, "AcDbSubDMesh")) {
        // Only the first 92 opens the vertices; a later one does not start them again.
        if (g.code == 92 && part == Before) {
            part = Vertices;
        } else if (g.code == 93 && part <= Vertices) {
            // The comparison above relies on the order of the enum: the faces may follow the
            // vertices or come without them, but do not open twice.
            part = Faces;
            // This counts the numbers in the list, corner counts included, not the faces. Groups
            // coded 90 beyond it are not taken.
            faceItems = integer(g.value);
        } else if (g.code == 94 || g.code == 95) {
            part = After;
        } else if (part == Vertices && g.code == 10) {
            vertices.emplace_back(number(g.value), 0);
        } else if (part == Vertices && g.code == 20 && !vertices.empty()) {
            vertices.back().setY(number(g.value));
        } else if (part == Faces && g.code == 90 && qsizetype(list.size()) < faceItems) {
            list.push_back(integer(g.value));
        }
    }
    // The list is a corner count followed by that many vertex indices, over and over: 4 0 1 2 3 3
    // 0 1 2 gives a face of four corners and one of three, with i going from 0 to 5 to 9.
    std::vector<std::vector<int>> faces;
    for (std::size_t i = 0; i < list.size();) {
        // A negative count is raised to 0 first, as it would become a huge number when made
        // unsigned.
        const std::size_t count = std::size_t(std::max(list[i], 0));
        // After a bad count or a face that runs past the end there is no telling where the next
        // begins, so reading stops; the faces before it are kept.
        if (count == 0 || i + 1 + count > list.size())
            break;
        faces.emplace_back(list.begin() + qsizetype(i) + 1, list.begin() + qsizetype(i + 1 + count));
        i += 1 + count;
    }
    return wires(entity, faceWires(vertices, faces));
}

// Turns a wipeout into a solid fill over its outline, marked as ground. The outline is given in
// pixels and is brought to drawing coordinates by the image's corner `at`, its pixel steps u and
// v, and its size.
Substitute wipeoutSubstitute(const std::vector<Group> &entity)
{
    Vector3 at, u, v, size;
    std::vector<QPointF> boundary;
    for (const Group &g : entity) {
        // The outline's points repeat codes 14 and 24, a 14 opening each point. The other vectors
        // occur once, so takePoint can fill them.
        if (g.code == 14)
            boundary.emplace_back(number(g.value), 0);
        else if (g.code == 24 && !boundary.empty())
            boundary.back().setY(number(g.value));
        else
            takePoint(at, 10, g) || takePoint(u, 11, g) || takePoint(v, 12, g) || takePoint(size, 13, g);
    }
    Substitute s;
    // Stays the outcome unless an outline of at least three points is found.
    s.outcome = Substitute::Outcome::LeftOut;
    // Two points are opposite corners of a rectangle: (0, 0) and (4, 2) become (0, 0), (4, 0), (4,
    // 2), (0, 2).
    if (boundary.size() == 2) {
        const QPointF a = boundary[0], b = boundary[1];
        boundary = {a, QPointF(b.x(), a.y()), b, QPointF(a.x(), b.y())};
    }
    // putFill marks its rings as closed, so a repeated first point is taken off, and does not
    // count towards the three needed.
    if (boundary.size() >= 2 && boundary.front() == boundary.back())
        boundary.pop_back();
    if (boundary.size() < 3)
        return s;
    // The boundary is in pixels of the image the wipeout stands for, from
    // its top left corner's centre: u along a row, v up a column.
    std::vector<QPointF> ring;
    for (const QPointF &p : boundary) {
        // Half a pixel leads from a pixel's centre to its edge, and y is turned over because rows
        // count downwards. For 100 rows, (-0.5, -0.5) gives across 0 and upwards 100, the top left
        // corner, and (-0.5, 99.5) gives `at` itself.
        const double across = p.x() + 0.5, upwards = size.y - p.y() - 0.5;
        ring.emplace_back(at.x + u.x * across + v.x * upwards, at.y + u.y * across + v.y * upwards);
    }
    s.outcome = Substitute::Outcome::Replaced;
    // Marks the fill as one that hides what lies under it instead of being painted.
    s.ground = true;
    // The ring is in drawing coordinates already, so the fill takes the plain upward extrusion.
    putFill(s.groups, commonOf(entity, false), {ring}, at.z, up);
    return s;
}

// A table is also a reference to a block that holds its picture. Name and placement are taken from
// that subclass alone, so that the same codes among the cells do not get in.
Substitute tableSubstitute(const std::vector<Group> &entity, const BlockNames &blocks)
{
    QByteArray block;
    std::vector<Group> placement;
    for (const Group &g : subclassOf(entity, "AcDbBlockReference")) {
        // The first name that is not empty counts; later groups coded 2 do not replace it.
        if (g.code == 2 && block.isEmpty())
            block = g.value;
        else if ((g.code >= 10 && g.code <= 30 && g.code % 10 == 0) || (g.code >= 41 && g.code <= 43) || g.code == 50
                 || g.code == 210 || g.code == 220 || g.code == 230)
            placement.push_back(g);
    }
    // An insert of a block the drawing does not have would show nothing, so the table is reported
    // as left out. Names are compared by blockKey, not as spelt.
    if (block.trimmed().isEmpty() || !blocks.contains(blockKey(block))) {
        Substitute s;
        s.outcome = Substitute::Outcome::LeftOut;
        return s;
    }
    return insertOf(entity, block, placement);
}

// Gives an INSERT of the dimension's block where that block exists but is not among `defined`. In
// all other cases the substitute comes back empty, without groups.
Substitute dimensionSubstitute(const std::vector<Group> &entity, const BlockNames &blocks, const BlockNames &defined)
{
    QByteArray block;
    // Takes the first group coded 2 that is not empty, whichever subclass it stands in.
    for (std::size_t i = 1; i < entity.size() && block.isEmpty(); ++i)
        if (entity[i].code == 2)
            block = entity[i].value;
    const QByteArray key = blockKey(block);
    // All three tests use the key, so differences that blockKey evens out do not matter; the
    // insert itself gets the name as the entity spells it.
    if (key.isEmpty() || !blocks.contains(key) || defined.contains(key))
        return {};
    // The block holds the dimension drawn where it stands.
    return insertOf(entity, block, {{10, "0"}, {20, "0"}, {30, "0"}});
}

} // namespace ddvue::dxf
