// SPDX-License-Identifier: MIT
#include "dimensionpicture.h"

#include "mtextlayout.h"

#include <QLineF>
#include <QtMath>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

namespace ddvue::dxf {

namespace {

// Turns the groups of one DIMENSION record into the groups of the plain entities that draw it. The
// entity is read into a Definition, and the drawing's header, the named style and the entity's own
// overrides are laid over each other into a Look. One function per kind of dimension then works
// out the geometry in the dimension's plane and hands it to Picture, which converts it to DXF
// coordinates and collects the output groups. Within those functions the order matters: the text
// must be set before its size is asked for, and the box to keep clear must be set before the lines
// that should stop at it.
constexpr double tiny = 1e-9;

// ---- The look of a dimension ----------------------------------------------

// The arrowheads CAD programs draw by name (the style's block name without
// its leading underscore); any other name is a block of the drawing's own.
enum class Arrow { ClosedFilled, Closed, ClosedBlank, Open, Open30, Open90, Oblique, Dot, DotSmall, DotBlank, Origin,
                   Box, BoxFilled, None, Block };

// arrowOf() compares these names after upper-casing and dropping one leading underscore, so an
// entry has to be in capitals and without the underscore to be found.
struct ArrowName {
    const char *name;
    Arrow arrow;
};
// clang-format off
constexpr ArrowName arrowNames[] = {
    {"", Arrow::ClosedFilled},       {"CLOSEDFILLED", Arrow::ClosedFilled}, {"CLOSED", Arrow::Closed},
    {"CLOSEDBLANK", Arrow::ClosedBlank}, {"OPEN", Arrow::Open},            {"OPEN30", Arrow::Open30},
    {"OPEN90", Arrow::Open90},        {"OBLIQUE", Arrow::Oblique},          {"ARCHTICK", Arrow::Oblique},
    {"DOT", Arrow::Dot},              {"DOTSMALL", Arrow::DotSmall},        {"SMALL", Arrow::DotSmall},
    {"DOTBLANK", Arrow::DotBlank},    {"ORIGIN", Arrow::Origin},            {"ORIGIN2", Arrow::Origin},
    {"BOXBLANK", Arrow::Box},         {"BOXFILLED", Arrow::BoxFilled},      {"NONE", Arrow::None},
    {"DATUMFILLED", Arrow::ClosedFilled}, {"DATUMBLANK", Arrow::ClosedBlank}, {"INTEGRAL", Arrow::Open},
};
// clang-format on

struct ArrowLook {
    // A default-constructed look is the filled arrow, which arrowOf() relies on for names it
    // cannot resolve.
    Arrow arrow = Arrow::ClosedFilled;
    QByteArray block; // Arrow::Block: the block's name
};

// Lengths in drawing units before DIMSCALE; AutoCAD's own defaults.
struct Look {
    double arrowSize = 0.18;        // DIMASZ
    double tickSize = 0;            // DIMTSZ: strokes in place of arrows
    double textHeight = 0.18;       // DIMTXT
    double extensionOffset = 0.0625; // DIMEXO
    double extensionBeyond = 0.18;  // DIMEXE
    double lineBeyond = 0;          // DIMDLE
    double gap = 0.09;              // DIMGAP
    // Keeps its sign through lookOf(), unlike the other sizes: a negative value asks
    // Picture::centreMark() for centre lines as well.
    double centreMark = 0.09;       // DIMCEN
    double scale = 1;               // DIMSCALE
    double lengthFactor = 1;        // DIMLFAC
    double rounding = 0;            // DIMRND
    double textShift = 0;           // DIMTVP, in text heights
    int decimals = 4;               // DIMDEC
    int angleDecimals = 0;          // DIMADEC; -1: DIMDEC
    // Bit 4 drops the leading zero and bit 8 the trailing ones; other bits are not read. DIMAZIN
    // below uses bits 1 and 2 for the same two choices.
    int zeros = 0;                  // DIMZIN
    int angleZeros = 0;             // DIMAZIN
    int textPlace = 0;              // DIMTAD: 0 centred, 1 above, 2 away from the points, 4 below
    bool insideHorizontal = true;   // DIMTIH
    bool outsideHorizontal = true;  // DIMTOH
    bool forceInside = false;       // DIMTIX
    // Not set by a group of its own: lookOf() derives it from the sign of the gap before that sign
    // is removed.
    bool framed = false;            // a negative DIMGAP: a frame round the text
    bool lineInside = false;        // DIMTOFL
    bool separateArrows = false;    // DIMSAH
    bool noExtension1 = false, noExtension2 = false; // DIMSE1, DIMSE2
    bool noLine1 = false, noLine2 = false;           // DIMSD1, DIMSD2
    // 0 leaves the dimension's own colour groups in place; any other value replaces them, see
    // Picture::start().
    int lineColour = 0, extensionColour = 0, textColour = 0; // DIMCLRD, DIMCLRE, DIMCLRT
    char separator = '.';           // DIMDSEP
    QByteArray suffix;              // DIMPOST
    QByteArray textStyle = "STANDARD";
    QByteArray arrow, arrow1, arrow2; // DIMBLK, DIMBLK1, DIMBLK2 by name
};

// Handles are compared as text, so case and padding have to be evened out; the keys of
// namesByHandle must be in the same form.
QByteArray handleKey(const QByteArray &handle) { return handle.trimmed().toUpper(); }

// Applies one setting over whatever the look already holds. The header, the style and the
// overrides all pass through here, so whichever is applied last wins, and a code without a case
// leaves the look as it was.
void set(Look &look, int code, const QByteArray &value, const DrawingTables &tables)
{
    const double v = number(value);
    const int i = integer(value);
    // A handle that is not listed gives an empty name. For an arrow that means the filled default;
    // for the text style the earlier value is kept.
    const auto named = [&](const QByteArray &handle) {
        const auto found = tables.dimensions.namesByHandle.find(handleKey(handle));
        return found == tables.dimensions.namesByHandle.end() ? QByteArray() : found->second;
    };
    switch (code) {
    // Not trimmed, since a space in it is part of the text: " mm" has to keep its distance from
    // the number.
    case 3: look.suffix = value; break;
    case 5: look.arrow = value.trimmed(); break;
    case 6: look.arrow1 = value.trimmed(); break;
    case 7: look.arrow2 = value.trimmed(); break;
    case 40: look.scale = v; break;
    case 41: look.arrowSize = v; break;
    case 42: look.extensionOffset = v; break;
    case 44: look.extensionBeyond = v; break;
    case 45: look.rounding = v; break;
    case 46: look.lineBeyond = v; break;
    case 73: look.insideHorizontal = i != 0; break;
    case 74: look.outsideHorizontal = i != 0; break;
    case 75: look.noExtension1 = i != 0; break;
    case 76: look.noExtension2 = i != 0; break;
    case 77: look.textPlace = i; break;
    case 78: look.zeros = i; break;
    case 79: look.angleZeros = i; break;
    case 140: look.textHeight = v; break;
    case 141: look.centreMark = v; break;
    case 142: look.tickSize = v; break;
    case 144: look.lengthFactor = v; break;
    case 145: look.textShift = v; break;
    case 147: look.gap = v; break;
    case 172: look.lineInside = i != 0; break;
    case 173: look.separateArrows = i != 0; break;
    case 174: look.forceInside = i != 0; break;
    case 176: look.lineColour = i; break;
    case 177: look.extensionColour = i; break;
    case 178: look.textColour = i; break;
    case 179: look.angleDecimals = i; break;
    case 271: look.decimals = i; break;
    // The value is a character code. 44 gives a comma; a code outside 33 to 126, such as 0 or a
    // space, falls back to the point.
    case 278: look.separator = i > 32 && i < 127 ? char(i) : '.'; break;
    case 281: look.noLine1 = i != 0; break;
    case 282: look.noLine2 = i != 0; break;
    case 340: if (const QByteArray n = named(value); !n.isEmpty()) look.textStyle = n; break;
    case dimensionTextStyleName: if (!value.trimmed().isEmpty()) look.textStyle = value.trimmed(); break;
    // Arrow blocks by handle; a handle of no block is the default arrow.
    case 342: look.arrow = named(value); break;
    case 343: look.arrow1 = named(value); break;
    case 344: look.arrow2 = named(value); break;
    default: break;
    }
}

// Resolves a name in three steps: the built-in arrowheads, then the drawing's blocks, then the
// filled arrow. "_Oblique" becomes "OBLIQUE" and is found in the table. An empty name matches the
// table's first entry, and a block that shares a built-in name is not reached.
ArrowLook arrowOf(const QByteArray &name, const DrawingTables &tables)
{
    QByteArray key = name.trimmed().toUpper();
    if (key.startsWith('_'))
        key = key.mid(1);
    for (const ArrowName &a : arrowNames)
        if (key == a.name)
            return {a.arrow, {}};
    // Looked up by the name as given, underscore included, because the INSERT written later has to
    // name the block itself and not the shortened key.
    if (tables.blocks.contains(blockKey(name)))
        return {Arrow::Block, name.trimmed()};
    return {};
}

// ---- Plane geometry -------------------------------------------------------

double dot(QPointF a, QPointF b) { return a.x() * b.x() + a.y() * b.y(); }
// Positive where b lies counter-clockwise of a, zero where they are parallel.
double cross(QPointF a, QPointF b) { return a.x() * b.y() - a.y() * b.x(); }
double length(QPointF a) { return std::hypot(a.x(), a.y()); }
// A vector too short to have a direction yields `otherwise`, which avoids dividing by zero and
// lets callers choose a sensible direction for coinciding points.
QPointF unit(QPointF a, QPointF otherwise = {1, 0})
{
    const double l = length(a);
    return l > tiny ? a / l : otherwise;
}
QPointF along(double angle) { return {std::cos(angle), std::sin(angle)}; }
// A quarter turn counter-clockwise, same length.
QPointF left(QPointF a) { return {-a.y(), a.x()}; }
double angleOf(QPointF a) { return std::atan2(a.y(), a.x()); }
double normalised(double angle) // into [0, 2π)
{
    // fmod keeps the sign of its argument, so a negative remainder needs one more full turn: -90°
    // becomes 270°.
    angle = std::fmod(angle, 2 * M_PI);
    return angle < 0 ? angle + 2 * M_PI : angle;
}

// Where the line through `a` along `u` meets the line through `b` along `v`.
std::optional<QPointF> meet(QPointF a, QPointF u, QPointF b, QPointF v)
{
    // With unit vectors, as the callers pass them, this is the sine of the angle between the
    // lines, so the limit is one of angle and not of length. The quotient below is the distance
    // along `u`: from (0,0) along (1,0), meeting the upright line through (3,5), it is 3 and the
    // point is (3,0).
    const double d = cross(u, v);
    if (std::abs(d) < tiny)
        return std::nullopt;
    return a + u * (cross(b - a, v) / d);
}

// A text's angle turned to read from left to right or from the bottom up.
double readable(double angle)
{
    // Angles past 90° up to 270° are turned by half a circle, and the result lies between -90° and
    // 90°: 180° gives 0°, 270° gives 90°, 300° gives -60°. The small tolerance keeps a vertical
    // line whose angle comes out a hair over 90° reading from the bottom up.
    angle = normalised(angle);
    if (angle > M_PI / 2 + 1e-9 && angle <= 3 * M_PI / 2 + 1e-9)
        angle -= M_PI;
    return angle > M_PI ? angle - 2 * M_PI : angle;
}

// A text's box: its centre, angle and half sizes.
struct Box {
    QPointF centre;
    double angle = 0, halfWidth = 0, halfHeight = 0;

    // Half the box's extent along `direction`.
    double reach(QPointF direction) const
    {
        // Both half sides are projected on the direction and added, which needs a direction of
        // unit length. A level box of half sizes 3 and 1 reaches 1 straight up and about 2.83 at
        // 45°.
        const QPointF x = along(angle), y = left(x);
        return std::abs(dot(x, direction)) * halfWidth + std::abs(dot(y, direction)) * halfHeight;
    }
    bool holds(QPointF p) const
    {
        // A point exactly on the edge counts as outside.
        const QPointF d = p - centre, x = along(angle);
        return std::abs(dot(d, x)) < halfWidth && std::abs(dot(d, left(x))) < halfHeight;
    }
    // The parts of the segment from a to b between which it runs inside
    // the box, as fractions of it; none when it misses the box.
    std::optional<std::pair<double, double>> inside(QPointF a, QPointF b) const
    {
        // The segment is moved into the box's own axes and clipped against one side after another.
        // Each side gives a condition q·t <= r: a negative q raises the entry t0, a positive one
        // lowers the exit t1. For a box of half sizes 1 round the origin and a segment from (-2,0)
        // to (2,0), the result is 0.25 and 0.75.
        const QPointF x = along(angle), y = left(x);
        const QPointF p(dot(a - centre, x), dot(a - centre, y)), d(dot(b - a, x), dot(b - a, y));
        double t0 = 0, t1 = 1;
        const std::array<std::pair<double, double>, 4> sides{
            {{-d.x(), p.x() + halfWidth}, {d.x(), halfWidth - p.x()}, {-d.y(), p.y() + halfHeight}, {d.y(), halfHeight - p.y()}}};
        for (const auto &[q, r] : sides) {
            // Parallel to this side: it lies wholly beyond it or the side sets no limit, and
            // dividing by q would be meaningless.
            if (std::abs(q) < tiny) {
                if (r < 0)
                    return std::nullopt;
                continue;
            }
            const double t = r / q;
            if (q < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        // Touching a corner counts as a miss too, as nothing of the segment would lie inside.
        if (t0 >= t1)
            return std::nullopt;
        return std::pair{t0, t1};
    }
};

// ---- The dimension's coordinate system ------------------------------------

struct Point3 {
    double x = 0, y = 0, z = 0;
};

Point3 crossed(const Point3 &a, const Point3 &b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Point3 normal(const Point3 &a)
{
    // A vector of no length, such as an extrusion of zeros, becomes the z axis.
    const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > tiny ? Point3{a.x / l, a.y / l, a.z / l} : Point3{0, 0, 1};
}

// The plane of the dimension (its extrusion), by the arbitrary axis rule.
struct Plane {
    Point3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // True when the plane is parallel to the world's xy plane and faces up. Its axes are then the
    // world's, and no extrusion needs to be written.
    bool upright = true;

    explicit Plane(Point3 extrusion)
    {
        // Only +z counts as upright. An extrusion of (0,0,-1) goes through the axis rule and gets
        // x = (-1,0,0) and y = (0,1,0), so the world point (5,2,0) has the plane coordinates
        // (-5,2).
        z = normal(extrusion);
        upright = std::abs(z.x) < tiny && std::abs(z.y) < tiny && z.z > 0;
        if (upright) {
            z = {0, 0, 1};
            return;
        }
        // The helper axis must not be nearly parallel to the normal, or their cross product would
        // have no reliable direction: close to the z axis, y is used in place of z. The limit of
        // 1/64 belongs to the DXF rule and has to stay, because a reader of the extrusion derives
        // the same axes from it.
        const Point3 axis = std::abs(z.x) < 1.0 / 64 && std::abs(z.y) < 1.0 / 64 ? Point3{0, 1, 0} : Point3{0, 0, 1};
        x = normal(crossed(axis, z));
        y = normal(crossed(z, x));
    }
    // Drops the part of the point along the normal. Who needs the way back through world() has to
    // ask for that part by `height`.
    QPointF of(const Point3 &w, double *height = nullptr) const
    {
        if (height)
            *height = w.x * z.x + w.y * z.y + w.z * z.z;
        return {w.x * x.x + w.y * x.y + w.z * x.z, w.x * y.x + w.y * y.y + w.z * y.z};
    }
    Point3 world(QPointF p, double height) const
    {
        return {p.x() * x.x + p.y() * y.x + height * z.x, p.x() * x.y + p.y() * y.y + height * z.y,
                p.x() * x.z + p.y() * y.z + height * z.z};
    }
};

// ---- The dimension's own groups --------------------------------------------

struct Definition {
    // The low three bits are the kind of dimension; 64 marks an ordinate along x and 128 a text
    // moved from its usual place.
    int flags = 0;
    // Indexed by the last digit of the group code. A point the entity lacks reads as the origin,
    // so where its absence matters `has` must be asked.
    Point3 points[7]; // 10 … 16
    bool has[7] = {};
    double rotation = 0;       // 50, degrees
    double oblique = 0;        // 52, degrees
    double textRotation = 0;   // 53, degrees
    double horizontal = 0;     // 51, degrees
    double leaderLength = 0;   // 40
    Point3 extrusion{0, 0, 1};
    QByteArray text, style = "STANDARD";
    bool hasText = false;
    std::vector<Group> common;     // layer, colour … of the entity
    // In file order, so that a code given twice ends with its later value once lookOf() has
    // applied them.
    std::vector<std::pair<int, Group>> overrides; // ACAD/DSTYLE: each code and its value

    int kind() const { return flags & 7; }
    bool has_(int code) const { return has[code - 10]; }
    const Point3 &at(int code) const { return points[code - 10]; }
};

// The dimension's groups that every entity of its picture carries: those
// every entity has (layer, colour, space …) but its own handle and owner,
// which name the dimension alone, and its layout.
bool sharedCode(int code)
{
    return (isCommonGroup(code) && code != 5 && code != 330) || code == 410;
}

// Reads the entity in two stretches with one running index: its own groups up to the first
// extended data, then the extended data from that same place. Reading starts at 1 because the
// first group is the record's group 0.
Definition definitionOf(const std::vector<Group> &entity)
{
    Definition d;
    std::size_t i = 1;
    int nested = 0;
    for (; i < entity.size(); ++i) {
        const Group &g = entity[i];
        if (g.code == 0 || g.code >= 1000)
            break;
        // Groups between a 102 that opens with a brace and its closing 102 belong to applications
        // or dictionaries. They reuse ordinary codes, so they must not be taken for the
        // dimension's own.
        if (g.code == 102) {
            nested += g.value.trimmed().startsWith('{') ? 1 : -1;
            continue;
        }
        if (nested > 0)
            continue;
        if (sharedCode(g.code)) {
            // The first group of a code wins. A repeated one would otherwise be written twice into
            // each entity of the picture.
            if (std::none_of(d.common.begin(), d.common.end(), [&](const Group &c) { return c.code == g.code; }))
                d.common.push_back(g);
            continue;
        }
        // The last digit picks the point and the tens pick the coordinate: 13, 23 and 33 are x, y
        // and z of point 13.
        const int k = g.code % 10;
        if (g.code >= 10 && g.code <= 36 && k <= 6) {
            Point3 &p = d.points[k];
            (g.code < 20 ? p.x : g.code < 30 ? p.y : p.z) = number(g.value);
            // Only the x group marks a point as present; a stray y or z is stored but does not
            // make one.
            d.has[k] = d.has[k] || g.code < 20;
            continue;
        }
        switch (g.code) {
        case 1: d.text = g.value; d.hasText = true; break;
        case 3: if (!g.value.trimmed().isEmpty()) d.style = g.value.trimmed(); break;
        case 40: d.leaderLength = number(g.value); break;
        case 50: d.rotation = number(g.value); break;
        case 51: d.horizontal = number(g.value); break;
        case 52: d.oblique = number(g.value); break;
        case 53: d.textRotation = number(g.value); break;
        case 70: d.flags = integer(g.value); break;
        case 210: d.extrusion.x = number(g.value); break;
        case 220: d.extrusion.y = number(g.value); break;
        case 230: d.extrusion.z = number(g.value); break;
        default: break;
        }
    }
    // Extended data: the overrides of the style, under ACAD's DSTYLE, as
    // pairs of a 1070 code and its value.
    bool acad = false, dstyle = false;
    // A code waits here until the group after it brings its value. The pair 1070/40 and 1040/2.5
    // becomes an override of code 40 with the value 2.5, which set() takes as the scale.
    int code = 0;
    bool expectValue = false;
    for (; i < entity.size(); ++i) {
        const Group &g = entity[i];
        if (g.code == 0)
            break;
        // Starts the data of another application, which also ends a DSTYLE list left open.
        if (g.code == 1001) {
            acad = g.value.trimmed() == "ACAD";
            dstyle = false;
            continue;
        }
        if (!acad)
            continue;
        // Strings are searched for the list's name only while outside of it; inside, a 1000 group
        // can be the value of a pair, such as a suffix.
        if (g.code == 1000 && !dstyle && !expectValue) {
            dstyle = g.value.trimmed() == "DSTYLE";
            continue;
        }
        if (!dstyle || g.code == 1002) {
            // The opening brace is skipped and the closing one ends the list, so later ACAD data
            // is not read as overrides.
            if (g.code == 1002 && g.value.trimmed() == "}")
                dstyle = false;
            continue;
        }
        if (!expectValue && g.code == 1070) {
            code = integer(g.value);
            expectValue = true;
        } else if (expectValue) {
            // The group keeps its extended data code, 1040 for example; the code that counts is
            // the one stored beside it.
            d.overrides.emplace_back(code, g);
            expectValue = false;
        }
    }
    return d;
}

// Lays the header, the style and the entity's overrides over the built-in defaults, in that order,
// and then brings the result into a usable range. After that the sizes include DIMSCALE, so the
// drawing functions must not scale them again.
Look lookOf(const Definition &d, const DrawingTables &tables)
{
    Look look;
    for (const Group &g : tables.dimensions.header)
        set(look, g.code, g.value, tables);
    const auto style = tables.dimensions.styles.find(d.style.toUpper());
    // A style record leaves out its texts and arrow blocks where they are
    // the defaults (no suffix, filled arrows): the header's are another
    // style's.
    if (style != tables.dimensions.styles.end()) {
        look.suffix.clear();
        look.arrow.clear();
        look.arrow1.clear();
        look.arrow2.clear();
    }
    if (style != tables.dimensions.styles.end())
        for (const Group &g : style->second)
            if (g.code != 2 && g.code != 70 && g.code != 100 && g.code != 105 && g.code != 330)
                set(look, g.code, g.value, tables);
    // Last, so that what the dimension says itself beats its style.
    for (const auto &[code, g] : d.overrides)
        set(look, code, g.value, tables);
    // Has to come before the sizes are made positive below, which would lose the sign.
    look.framed = look.gap < 0;
    // A scale of 0 (fitted to paper space) and sizes that are no sizes.
    if (!(look.scale > 0) || !std::isfinite(look.scale))
        look.scale = 1;
    // With DIMSCALE 50 an arrow of 0.18 becomes 9. A value that is not finite becomes 0, and the
    // sign is dropped. The scale must have been checked by now.
    const auto size = [&](double &v) { v = std::isfinite(v) ? std::abs(v) * look.scale : 0; };
    for (double *v : {&look.arrowSize, &look.tickSize, &look.textHeight, &look.extensionOffset, &look.extensionBeyond,
                      &look.lineBeyond, &look.gap})
        size(*v);
    // Scaled apart from the others to keep its sign.
    look.centreMark = std::isfinite(look.centreMark) ? look.centreMark * look.scale : 0;
    // Runs after scaling, so the fallback has to bring the scale in by itself.
    if (!(look.textHeight > 0))
        look.textHeight = 0.18 * look.scale;
    // A factor of 0 would make each measurement read 0.
    if (!std::isfinite(look.lengthFactor) || look.lengthFactor == 0)
        look.lengthFactor = 1;
    look.lengthFactor = std::abs(look.lengthFactor);
    look.decimals = std::clamp(look.decimals, 0, 8);
    // A negative value borrows the length's decimals, which are already clamped at this point.
    look.angleDecimals = look.angleDecimals < 0 ? look.decimals : std::clamp(look.angleDecimals, 0, 8);
    return look;
}

// ---- The measured text ------------------------------------------------------

// A number as the style writes it: rounded, to its decimals, with or
// without its leading and trailing zeros (`leading`, `trailing`).
QByteArray numberText(double value, double rounding, int decimals, bool leading, bool trailing, char separator)
{
    // To the nearest multiple: 12.37 with a rounding of 0.25 is 49.48 steps, hence 49, hence
    // 12.25. The decimals are applied afterwards.
    if (rounding > 0 && std::isfinite(rounding))
        value = std::round(value / rounding) * rounding;
    QByteArray text = QByteArray::number(value, 'f', decimals);
    // The text consists of a minus, zeros and at most a point: in "-0.00" three zeros and one
    // point make up all but one of the five characters.
    if (text.startsWith('-') && text.count('0') + text.count('.') == text.size() - 1)
        text = text.mid(1); // no "-0.00"
    // "12.500" becomes "12.5" and "12.000" becomes "12". Without a point nothing is cut, so the
    // zeros of "100" stay.
    if (trailing && text.contains('.')) {
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith('.'))
            text.chop(1);
    }
    // "0.5" becomes ".5" and "-0.5" becomes "-.5". A bare "0" has no point after it and is kept,
    // so a measurement of nothing still shows a digit.
    if (leading) {
        if (text.startsWith("0."))
            text = text.mid(1);
        else if (text.startsWith("-0."))
            text = "-" + text.mid(2);
    }
    // The separator goes in last because the steps above look for a point.
    text.replace('.', separator);
    return text;
}

// The characters that %%c, %%d and %%p stand for, as paragraph text codes.
QByteArray withSymbols(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Needs a third character, so "%%" at the end of the text is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size() && text[i + 1] == '%') {
            switch (QChar::toLower(char16_t(uchar(text[i + 2])))) {
            case u'c': out += "\\U+00D8"; i += 2; continue;
            case u'd': out += "\\U+00B0"; i += 2; continue;
            case u'p': out += "\\U+00B1"; i += 2; continue;
            case u'%': out += '%'; i += 2; continue;
            // Other codes are copied through unchanged, one character at a time.
            default: break;
            }
        }
        out += text[i];
    }
    return out;
}

// Decides the unit and the sign put to the number: R for a radius, the diameter sign, degrees for
// an angle, nothing for a plain length.
enum class Measure { Length, Radius, Diameter, Angle };

// The text the dimension shows: the override in group 1 where there is
// one (`<>` the measurement, a lone space none), else the measurement.
QByteArray textOf(const Definition &d, const Look &look, double value, Measure measure)
{
    QByteArray measured;
    if (measure == Measure::Angle) {
        // The value comes in radians. Neither the length factor, nor the rounding, nor the suffix
        // applies to an angle.
        measured = numberText(qRadiansToDegrees(value), 0, look.angleDecimals, look.angleZeros & 1, look.angleZeros & 2,
                              look.separator)
                   + "%%d";
    } else {
        measured = numberText(value * look.lengthFactor, look.rounding, look.decimals, look.zeros & 4, look.zeros & 8,
                              look.separator);
        // A suffix, or a prefix and a suffix round "<>"; a prefix of the
        // style's own takes the place of R and Ø.
        const qsizetype slot = look.suffix.indexOf("<>");
        // Three cases for a radius of 5 shown without decimals: "<> mm" starts with the slot and
        // gives "R5 mm", "ca. <>" has text before it and gives "ca. 5", and " mm" has no slot and
        // is appended to give "R5 mm".
        const bool ownPrefix = slot > 0;
        if (!ownPrefix)
            measured.prepend(measure == Measure::Radius ? "R" : measure == Measure::Diameter ? "%%c" : "");
        if (slot >= 0)
            measured = QByteArray(look.suffix).replace(slot, 2, measured);
        else
            measured += look.suffix;
    }
    QByteArray text = measured;
    if (d.hasText && !d.text.isEmpty()) {
        // An empty result makes Picture::hasText() false, and the layout then reserves no room for
        // a text.
        if (d.text == " ")
            return {};
        text = d.text;
        text.replace("<>", measured);
    }
    // Done at the very end, so that the codes in the measurement, in the style's suffix and in the
    // override are all converted by the same step.
    return withSymbols(text);
}

// ---- Writing the picture ------------------------------------------------------

QByteArray num(double v) { return QByteArray::number(std::isfinite(v) ? v : 0.0, 'g', 17); }

// Selects one of the style's three colours. It also decides what gives way to the text: line() and
// arc() leave a gap for Part::Line alone.
enum class Part { Line, Extension, Text };

// Collects the picture's groups. Points come in as coordinates in the dimension's plane, and the
// private writers turn them into what each entity type expects. It keeps references to the
// definition, the look and the tables, which have to outlive it. Call setText() before asking for
// text sizes, and clearAround() before the lines and arcs it should interrupt.
class Picture {
public:
    Picture(const Definition &d, const Look &look, const DrawingTables &tables)
        : m_d(d), m_look(look), m_tables(tables), m_plane(d.extrusion)
    {
        // The whole picture is drawn at the height of point 10 along the extrusion, so points that
        // lie at other heights are flattened onto one plane.
        m_plane.of(d.at(10), &m_height);
    }

    // For points stored in world coordinates; their height above the plane is dropped.
    QPointF point(int code) const { return m_plane.of(m_d.at(code)); }
    // Points 11, 12 and 16 are in the dimension's own plane already.
    QPointF planePoint(int code) const { return {m_d.at(code).x, m_d.at(code).y}; }

    // The text and its size; nothing to measure without text.
    void setText(const QByteArray &content)
    {
        // Without text both sizes stay 0, so boxes built from them have no extent.
        m_text = content;
        if (content.isEmpty())
            return;
        MTextFrame frame;
        frame.height = m_look.textHeight;
        // Middle centre, the same attachment that text() writes as group 71, so the measured frame
        // and the written one agree.
        frame.attachment = 5;
        frame.face = m_tables.faceOf(m_look.textStyle);
        const QString characters = m_tables.decode(content);
        const MTextLayout layout = layoutMText(characters, frame);
        if (!layout.columns.empty()) {
            m_width = std::abs(layout.columns.front().width());
            // At least one text height, so that low characters alone do not bring the text nearer
            // to the line.
            m_textHeight = std::max(std::abs(layout.columns.front().height()), m_look.textHeight);
        }
    }
    bool hasText() const { return !m_text.isEmpty(); }
    double textWidth() const { return m_width; }
    double textHeight() const { return m_textHeight; }

    // Dimension lines stop short of a text centred on them.
    void clearAround(const Box &box) { m_clear = box; }

    void line(QPointF a, QPointF b, Part part = Part::Line)
    {
        if (length(b - a) < tiny)
            return;
        if (part == Part::Line && m_clear) {
            const Box grown{m_clear->centre, m_clear->angle, m_clear->halfWidth + m_look.gap,
                            m_clear->halfHeight + m_look.gap};
            if (const auto in = grown.inside(a, b)) {
                if (in->first > tiny)
                    put(a, a + (b - a) * in->first, part);
                if (in->second < 1 - tiny)
                    put(a + (b - a) * in->second, b, part);
                return;
            }
        }
        put(a, b, part);
    }

    // An arc counter-clockwise from `from` to `to` (radians).
    void arc(QPointF centre, double radius, double from, double to, Part part = Part::Line)
    {
        if (!(radius > tiny))
            return;
        // Equal angles mean a full circle here, not an empty arc. From 350° to 10° the sweep is
        // 20°.
        double sweep = normalised(to - from);
        if (sweep < tiny)
            sweep = 2 * M_PI;
        if (part == Part::Line && m_clear) {
            // Pieces of the arc outside the text's box, found step by step.
            const Box grown{m_clear->centre, m_clear->angle, m_clear->halfWidth + m_look.gap,
                            m_clear->halfHeight + m_look.gap};
            // The steps divide the sweep, so a cut is found to half a degree on a full circle and
            // to an eighth of a degree on a quarter.
            const int steps = 720;
            double start = from;
            bool open = !grown.holds(centre + along(from) * radius);
            for (int k = 1; k <= steps; ++k) {
                const double a = from + sweep * k / steps;
                const bool out = !grown.holds(centre + along(a) * radius);
                // The arc leaves the box: a new piece starts at this step.
                if (out && !open) {
                    start = a;
                    open = true;
                } else if (!out && open) {
                    // The piece ends at the last step that was still outside. If that is also
                    // where it began, putArc() drops it.
                    putArc(centre, radius, start, a - sweep / steps, part);
                    open = false;
                }
            }
            if (open)
                putArc(centre, radius, start, from + sweep, part);
            return;
        }
        putArc(centre, radius, from, from + sweep, part);
    }

    // An arrowhead whose tip is at `tip`, pointing along `direction`.
    void arrow(QPointF tip, QPointF direction, const ArrowLook &look)
    {
        // The size already includes DIMSCALE. A size of 0 draws no arrowhead at all, blocks
        // included.
        const double s = m_look.arrowSize;
        if (!(s > tiny))
            return;
        // `direction` may have any length. The tail lies one arrow length behind the tip.
        const QPointF d = unit(direction), n = left(d), tail = tip - d * s;
        switch (look.arrow) {
        case Arrow::ClosedFilled:
            solid({tip, tail + n * (s / 6), tail - n * (s / 6)});
            break;
        case Arrow::Closed:
        case Arrow::ClosedBlank:
            // Drawn as Part::Extension, so line() does not cut the strokes where they meet the
            // text's box; they take the extension lines' colour with it.
            line(tip, tail + n * (s / 6), Part::Extension);
            line(tail + n * (s / 6), tail - n * (s / 6), Part::Extension);
            line(tail - n * (s / 6), tip, Part::Extension);
            break;
        case Arrow::Open:
        case Arrow::Open30:
        case Arrow::Open90: {
            // Half the width at the back end. The tangent of 15° on each side opens the arrow by
            // 30°; for 90° the back lies half a size behind the tip and the half width is the
            // same, 45° on each side.
            const double half = look.arrow == Arrow::Open ? s / 6 : look.arrow == Arrow::Open30 ? s * std::tan(M_PI / 12) : s / 2;
            const QPointF back = look.arrow == Arrow::Open90 ? tip - d * (s / 2) : tail;
            line(tip, back + n * half, Part::Extension);
            line(tip, back - n * half, Part::Extension);
            break;
        }
        case Arrow::Oblique:
            tick(tip, d, s / 2);
            break;
        case Arrow::Dot:
        case Arrow::DotSmall: {
            // The disc is approximated by a polygon of 24 corners, as fill() takes straight edges.
            const double r = look.arrow == Arrow::Dot ? s / 2 : s / 10;
            std::vector<QPointF> ring;
            for (int k = 0; k < 24; ++k)
                ring.push_back(tip + along(2 * M_PI * k / 24) * r);
            fill(ring);
            break;
        }
        case Arrow::DotBlank:
        case Arrow::Origin:
            circle(tip, s / 2);
            break;
        case Arrow::Box:
        case Arrow::BoxFilled: {
            // Going round the square the corners are a, b, c, e. The filled one is passed as a, b,
            // e, c, because a SOLID wants its last two the other way round.
            const QPointF a = tip + (d + n) * (s / 2), b = tip + (n - d) * (s / 2), c = tip - (d + n) * (s / 2),
                          e = tip + (d - n) * (s / 2);
            if (look.arrow == Arrow::BoxFilled) {
                solid({a, b, e, c});
            } else {
                line(a, b, Part::Extension);
                line(b, c, Part::Extension);
                line(c, e, Part::Extension);
                line(e, a, Part::Extension);
            }
            break;
        }
        case Arrow::None:
            break;
        case Arrow::Block:
            // The block is scaled by the arrow size, so it comes out at that size if it is drawn
            // one unit long, with its insertion point at the tip.
            insert(look.block, tip, s, angleOf(d));
            break;
        }
    }

    // An oblique stroke through `at`, reaching `half` along and across the
    // dimension line.
    void tick(QPointF at, QPointF direction, double half)
    {
        const QPointF d = unit(direction), n = left(d);
        // The sum of the two unit vectors is a diagonal at 45° to the line. It is written
        // directly, past the clearing done by line(), so a text close by does not break the
        // stroke.
        put(at - (d + n) * half, at + (d + n) * half, Part::Line);
    }

    // Writes the text centred on `middle`, with its frame if the style has one. Nothing is drawn
    // for an empty text, the frame included.
    void text(QPointF middle, double angle)
    {
        if (m_text.isEmpty())
            return;
        if (m_look.framed) {
            // The half sides of the frame, the gap added all round; the corners follow from adding
            // and subtracting them.
            const QPointF x = along(angle) * (m_width / 2 + m_look.gap), y = left(along(angle)) * (m_textHeight / 2 + m_look.gap);
            const QPointF corners[] = {middle - x - y, middle + x - y, middle + x + y, middle - x + y};
            for (int k = 0; k < 4; ++k)
                put(corners[k], corners[(k + 1) % 4], Part::Line);
        }
        start("MTEXT", Part::Text, "AcDbMText");
        // The insertion point of an MTEXT is in world coordinates even where an extrusion is
        // given, so the plane point has to be converted.
        const Point3 at = m_plane.world(middle, m_height);
        putPoint(10, at);
        m_out.push_back({40, num(m_look.textHeight)});
        m_out.push_back({71, "5"});
        m_out.push_back({72, "1"});
        m_out.push_back({1, m_text});
        m_out.push_back({7, m_look.textStyle});
        putExtrusion();
        const QPointF x = along(angle);
        // The text's direction as a world vector in place of a rotation angle. Being a direction,
        // it is built from the plane's axes alone, without the height.
        const Point3 direction{x.x() * m_plane.x.x + x.y() * m_plane.y.x, x.x() * m_plane.x.y + x.y() * m_plane.y.y,
                               x.x() * m_plane.x.z + x.y() * m_plane.y.z};
        putPoint(11, direction);
    }

    // The definition points, as CAD programs keep them in a dimension's
    // picture: points on layer Defpoints, never plotted.
    void definitionPoints(std::initializer_list<int> codes)
    {
        for (const int code : codes) {
            // A point the entity lacks would otherwise be drawn at the origin.
            if (!m_d.has_(code))
                continue;
            m_out.push_back({0, "POINT"});
            m_out.push_back({8, "Defpoints"});
            m_out.push_back({100, "AcDbEntity"});
            m_out.push_back({100, "AcDbPoint"});
            // Written with the coordinates of the record as they are, without passing through the
            // plane.
            putPoint(10, m_d.at(code));
        }
    }

    void centreMark(QPointF centre, double radius)
    {
        // 0 means no mark at all. With a size of -1 and a radius of 10, the cross reaches 1 from
        // the centre and each centre line runs from 2 to 11.
        const double mark = std::abs(m_look.centreMark);
        if (!(mark > tiny))
            return;
        for (const QPointF d : {QPointF(1, 0), QPointF(0, 1)})
            put(centre - d * mark, centre + d * mark, Part::Line);
        // A negative size: centre lines out past the circle too.
        if (m_look.centreMark < 0 && radius > mark)
            for (const QPointF d : {QPointF(1, 0), QPointF(0, 1), QPointF(-1, 0), QPointF(0, -1)})
                put(centre + d * (2 * mark), centre + d * (radius + mark), Part::Line);
    }

    // Moves the groups out, so it belongs at the very end.
    std::vector<Group> take() { return std::move(m_out); }

private:
    // Begins an entity with what it inherits from the dimension, its colour and its subclass
    // markers; the caller adds the geometry after it.
    void start(const char *type, Part part, const char *subclass)
    {
        m_out.push_back({0, type});
        const int colour = part == Part::Line ? m_look.lineColour : part == Part::Extension ? m_look.extensionColour
                                                                                             : m_look.textColour;
        for (const Group &g : m_d.common) {
            // A dashed line type is meant for the lines and is not passed on to the text.
            if (g.code == 6 && part == Part::Text)
                continue;
            // The part's own colour: by block (0) the dimension's.
            if ((g.code == 62 || g.code == 420 || g.code == 430) && colour != 0)
                continue;
            m_out.push_back(g);
        }
        if (colour != 0)
            m_out.push_back({62, QByteArray::number(colour)});
        m_out.push_back({100, "AcDbEntity"});
        m_out.push_back({100, subclass});
    }
    // For coordinates of the world, or for vectors: the y and z codes follow from the x code by
    // adding 10 and 20.
    void putPoint(int code, const Point3 &p)
    {
        m_out.push_back({code, num(p.x)});
        m_out.push_back({code + 10, num(p.y)});
        m_out.push_back({code + 20, num(p.z)});
    }
    // For entities whose points are in their own plane, such as ARC, CIRCLE, SOLID and INSERT: the
    // height takes the place of z. It belongs together with putExtrusion(), which tells the reader
    // the plane.
    void putPlanePoint(int code, QPointF p)
    {
        m_out.push_back({code, num(p.x())});
        m_out.push_back({code + 10, num(p.y())});
        m_out.push_back({code + 20, num(m_height)});
    }
    void putExtrusion()
    {
        // A reader assumes (0,0,1) where the group is missing.
        if (m_plane.upright)
            return;
        putPoint(210, m_plane.z);
    }
    void put(QPointF a, QPointF b, Part part)
    {
        start("LINE", part, "AcDbLine");
        // The ends of a LINE are in world coordinates, so unlike an arc it needs no extrusion.
        putPoint(10, m_plane.world(a, m_height));
        putPoint(11, m_plane.world(b, m_height));
    }
    void putArc(QPointF centre, double radius, double from, double to, Part part)
    {
        // Drops the empty pieces that arise where a text's box begins right at the start of an
        // arc.
        if (to - from < tiny)
            return;
        start("ARC", part, "AcDbCircle");
        putPlanePoint(10, centre);
        m_out.push_back({40, num(radius)});
        putExtrusion();
        m_out.push_back({100, "AcDbArc"});
        // Both angles are brought into one turn, so the end can be the smaller number: 350° to
        // 370° is written as 350 and 10, which an ARC reads counter-clockwise.
        m_out.push_back({50, num(qRadiansToDegrees(normalised(from)))});
        m_out.push_back({51, num(qRadiansToDegrees(normalised(to)))});
    }
    void circle(QPointF centre, double radius)
    {
        start("CIRCLE", Part::Line, "AcDbCircle");
        putPlanePoint(10, centre);
        m_out.push_back({40, num(radius)});
        putExtrusion();
    }
    // A SOLID of three or four corners (a SOLID's last two corners go the
    // other way round).
    void solid(std::vector<QPointF> corners)
    {
        // A triangle repeats its third corner, since a SOLID has four.
        if (corners.size() == 3)
            corners.push_back(corners.back());
        start("SOLID", Part::Line, "AcDbTrace");
        for (int k = 0; k < 4; ++k)
            putPlanePoint(10 + k, corners[std::size_t(k)]);
        putExtrusion();
    }
    void fill(const std::vector<QPointF> &ring)
    {
        start("HATCH", Part::Line, "AcDbHatch");
        putPlanePoint(10, {0, 0});
        putExtrusion();
        // The order counts in a HATCH: code 10 is used for the elevation point above and again for
        // the boundary's corners below, told apart by where they stand. Group 93 has to equal the
        // number of corners that follow.
        m_out.insert(m_out.end(), {{2, "SOLID"}, {70, "1"}, {71, "0"}, {91, "1"}, {92, "3"}, {72, "0"}, {73, "1"},
                                   {93, QByteArray::number(qsizetype(ring.size()))}});
        for (const QPointF &p : ring) {
            m_out.push_back({10, num(p.x())});
            m_out.push_back({20, num(p.y())});
        }
        m_out.insert(m_out.end(), {{97, "0"}, {75, "0"}, {76, "1"}, {98, "0"}});
    }
    void insert(const QByteArray &block, QPointF at, double scale, double angle)
    {
        start("INSERT", Part::Line, "AcDbBlockReference");
        m_out.push_back({2, block});
        putPlanePoint(10, at);
        // The same factor on all three axes keeps the arrow block's proportions.
        m_out.insert(m_out.end(), {{41, num(scale)}, {42, num(scale)}, {43, num(scale)}});
        m_out.push_back({50, num(qRadiansToDegrees(angle))});
        putExtrusion();
    }

    const Definition &m_d;
    const Look &m_look;
    const DrawingTables &m_tables;
    Plane m_plane;
    double m_height = 0;
    QByteArray m_text;
    double m_width = 0, m_textHeight = 0;
    // Empty until clearAround() is called; lines written before that are not interrupted.
    std::optional<Box> m_clear;
    std::vector<Group> m_out;
};

// ---- Each kind ----------------------------------------------------------------

struct Arrows {
    ArrowLook first, second;
};

Arrows arrowsOf(const Look &look, const DrawingTables &tables)
{
    // With DIMSAH the two ends have arrows of their own, otherwise both use the common one and the
    // separate names are ignored.
    if (look.separateArrows)
        return {arrowOf(look.arrow1, tables), arrowOf(look.arrow2, tables)};
    return {arrowOf(look.arrow, tables), arrowOf(look.arrow, tables)};
}

// How far from the dimension line the text's middle stands, in the text's
// upward direction: centred (moved by DIMTVP), above or below.
double textLift(const Look &look, double textHeight, bool centred)
{
    // The shift counts for centred text alone. Otherwise the text clears the line by the gap: 0.09
    // plus half of a height of 0.18 is 0.18, downward for place 4.
    if (centred)
        return look.textShift * look.textHeight;
    const double lift = look.gap + textHeight / 2;
    return look.textPlace == 4 ? -lift : lift;
}

// The text's own place where the file says it was moved there.
std::optional<QPointF> movedText(const Definition &d, const Picture &p)
{
    // Both are needed: without the flag, point 11 is not used, and the place is worked out from
    // the style.
    if ((d.flags & 128) && d.has_(11))
        return p.planePoint(11);
    return std::nullopt;
}

// Linear (rotated, horizontal, vertical) and aligned dimensions.
void linear(const Definition &d, const Look &look, const Arrows &arrows, Picture &p)
{
    const QPointF first = p.point(13), second = p.point(14), onLine = p.point(10);
    // An aligned dimension follows its two points; the others take the angle of group 50, whatever
    // the direction between the points.
    const double angle = d.kind() == 1 ? angleOf(second - first) : qDegreesToRadians(d.rotation);
    const QPointF u = along(angle);
    QPointF e = along(angle + (std::abs(d.oblique) > tiny ? qDegreesToRadians(d.oblique) : M_PI / 2));
    // Extension lines parallel to the dimension line would not meet it, so they are set square
    // instead.
    if (std::abs(cross(u, e)) < 1e-6)
        e = left(u);
    // The feet of the extension lines on the dimension line, between which is measured. For the
    // points (0,0) and (10,4), a line through (5,8) and an angle of 0, they are (0,8) and (10,8),
    // and the measurement is 10; aligned, the same points measure about 10.77.
    const QPointF d1 = meet(onLine, u, first, e).value_or(first), d2 = meet(onLine, u, second, e).value_or(second);
    const double measured = length(d2 - d1);
    // From the first foot to the second, which can be opposite to `u`. The arrows and the text
    // beside the line depend on this sense.
    const QPointF v = unit(d2 - d1, u);
    p.setText(textOf(d, look, measured, Measure::Length));

    // Extension lines, from just off the points to just past the line.
    const auto extension = [&](QPointF from, QPointF to) {
        // If the point lies on the dimension line itself, the extension direction is used, so the
        // line still gets a direction.
        const QPointF dir = unit(to - from, e);
        p.line(from + dir * look.extensionOffset, to + dir * look.extensionBeyond, Part::Extension);
    };
    if (!look.noExtension1)
        extension(first, d1);
    if (!look.noExtension2)
        extension(second, d2);

    const bool ticks = look.tickSize > 0;
    const double lineAngle = readable(angleOf(v));
    const bool level = std::abs(std::sin(lineAngle)) < 1e-9;
    // Where the text and the arrows go: inside the extension lines where
    // they fit, else outside.
    const double arrowRoom = ticks ? 0 : 2 * look.arrowSize;
    // Two arrows of 0.18 need 0.36 between the extension lines. Ticks need no room, so they count
    // as fitting.
    const bool arrowsInside = measured + tiny >= arrowRoom;
    bool textInside = true;
    double textAngle = lineAngle;
    bool centred = look.textPlace == 0;
    if (p.hasText()) {
        const auto fits = [&](bool horizontal) {
            const Box box{{}, horizontal ? 0 : lineAngle, p.textWidth() / 2, p.textHeight() / 2};
            // A text standing in the line has to share it with the arrows; one above or below does
            // not. A text 1 wide with a gap of 0.09 and arrows of 0.18 needs 1.54 in the line but
            // 1.18 above it.
            const bool middle = look.textPlace == 0 || (horizontal && !level);
            return look.forceInside || measured + tiny >= 2 * (box.reach(v) + look.gap) + (middle ? arrowRoom : 0);
        };
        // Tried with the direction for inside text; if that does not fit, the direction for
        // outside text is used, which may differ.
        textInside = fits(look.insideHorizontal);
        const bool horizontal = textInside ? look.insideHorizontal : look.outsideHorizontal;
        textAngle = horizontal ? 0 : lineAngle;
        // Horizontal text on a line that is not: centred on it.
        centred = look.textPlace == 0 || (horizontal && !level);
    }
    // Comes after the fitting, so a rotation of the text's own changes how it stands but not
    // whether it goes inside.
    if (std::abs(d.textRotation) > tiny)
        textAngle = qDegreesToRadians(d.textRotation);
    QPointF up = left(along(textAngle));
    const QPointF middle = (d1 + d2) / 2;
    // Away from the measured points.
    if (look.textPlace == 2 && dot(up, (first + second) / 2 - middle) > 0)
        up = -up;
    const double lift = textLift(look, p.textHeight(), centred);
    QPointF at;
    const Box probe{{}, textAngle, p.textWidth() / 2, p.textHeight() / 2};
    if (const auto moved = movedText(d, p)) {
        at = *moved;
    } else if (textInside) {
        at = middle + up * lift;
    } else {
        // Beside the second extension line, past its arrow.
        const double beyond = (arrowsInside ? 0 : 2 * look.arrowSize) + look.gap + probe.reach(v);
        at = d2 + v * beyond + up * lift;
    }
    const Box box{at, textAngle, p.textWidth() / 2, p.textHeight() / 2};
    // Must be set before the dimension line below is written, or the line would run through the
    // text.
    if (p.hasText() && centred)
        p.clearAround(box);

    // The dimension line: between the extension lines where the arrows or
    // the text stand inside (or the style always wants it), past them by
    // DIMDLE with ticks; with arrows outside, a short line behind each.
    const double past = ticks ? look.lineBeyond : 0;
    const QPointF a = d1 - v * past, b = d2 + v * past;
    if (arrowsInside || look.lineInside || ticks) {
        // Each half ends at the middle, so that one can be left out without the other.
        if (look.noLine1 || look.noLine2) {
            if (!look.noLine1)
                p.line(a, middle);
            if (!look.noLine2)
                p.line(middle, b);
        } else {
            p.line(a, b);
        }
    }
    if (!arrowsInside && !ticks) {
        if (!look.noLine1)
            p.line(d1 - v * (2 * look.arrowSize), d1);
        if (!look.noLine2)
            p.line(d2, d2 + v * (2 * look.arrowSize));
    }
    // Under text outside the extension lines, the line reaches it.
    if (p.hasText() && !textInside && !movedText(d, p)) {
        // A centred text has the line stop a gap before it; a text above or below has it run along
        // its full width.
        const QPointF end = centred ? at - v * (probe.reach(v) + look.gap) : at + v * probe.reach(v);
        p.line(d2 + v * (arrowsInside ? 0 : 2 * look.arrowSize), end);
    }
    if (ticks) {
        if (!look.noLine1)
            p.tick(d1, v, look.tickSize);
        if (!look.noLine2)
            p.tick(d2, v, look.tickSize);
    } else {
        // Inside, the arrows point outward at the extension lines with their tails between them;
        // outside, they are turned round and point at each other.
        const double toward = arrowsInside ? 1 : -1;
        if (!look.noLine1)
            p.arrow(d1, -v * toward, arrows.first);
        if (!look.noLine2)
            p.arrow(d2, v * toward, arrows.second);
    }
    p.text(at, textAngle);
}

// Angular dimensions: the angle between two lines, or at a vertex between
// two points, on the side of the arc's point.
void angular(const Definition &d, const Look &look, const Arrows &arrows, Picture &p)
{
    QPointF centre, arcPoint;
    double from = 0, to = 0;
    // Each leg's stretch along its ray from the centre: where the drawn
    // geometry lies, which extension lines need not cover.
    std::pair<double, double> legs[2];
    // Three points and a vertex: 15 is the vertex, 13 and 14 lie on the legs and 10 on the arc. In
    // the other kind the lines are 13 to 14 and 10 to 15, and the arc's point is 16.
    if (d.kind() == 5) {
        centre = p.point(15);
        arcPoint = p.point(10);
        const QPointF a = p.point(13), b = p.point(14);
        const double angleA = angleOf(a - centre), angleB = angleOf(b - centre);
        // Counted counter-clockwise from the first leg. With legs at 0° and 90°, an arc point at
        // 45° comes before the second leg and the sweep is 90°; one at 180° comes after it, the
        // legs change places and the sweep is 270°.
        const double where = normalised(angleOf(arcPoint - centre) - angleA);
        const bool forward = where <= normalised(angleB - angleA) + 1e-12;
        from = forward ? angleA : angleB;
        to = forward ? angleB : angleA;
        const double la = length(a - centre), lb = length(b - centre);
        // Stored in the order of `from` and `to`, not of the points. A leg is known by a single
        // point here, so its near and far ends coincide.
        legs[0] = forward ? std::pair{la, la} : std::pair{lb, lb};
        legs[1] = forward ? std::pair{lb, lb} : std::pair{la, la};
    } else {
        const QPointF a1 = p.point(13), a2 = p.point(14), b1 = p.point(10), b2 = p.point(15);
        arcPoint = p.planePoint(16);
        const auto at = meet(a1, unit(a2 - a1), b1, unit(b2 - b1));
        // Parallel lines have no vertex. Nothing has been drawn so far, and dimensionPicture()
        // then returns no picture.
        if (!at)
            return;
        centre = *at;
        // The four rays from the centre; the arc's point lies between two
        // neighbours, one of each line.
        const double da = angleOf(a2 - a1), db = angleOf(b2 - b1);
        std::array<std::pair<double, int>, 4> rays{
            {{normalised(da), 0}, {normalised(da + M_PI), 0}, {normalised(db), 1}, {normalised(db + M_PI), 1}}};
        std::sort(rays.begin(), rays.end());
        const double where = normalised(angleOf(arcPoint - centre));
        // A point before the first ray lies between the last and the first. With rays at 30°,
        // 120°, 210° and 300° and a point at 10°, the arc runs from 300° to 30°.
        std::size_t k = 3;
        for (std::size_t i = 0; i < 4; ++i)
            if (rays[i].first <= where)
                k = i;
        const auto &start = rays[k], &end = rays[(k + 1) % 4];
        from = start.first;
        to = end.first;
        const auto stretch = [&](double ray, int line) {
            const QPointF dir = along(ray);
            const QPointF s = line == 0 ? a1 : b1, t = line == 0 ? a2 : b2;
            // Distances of the line's ends along this ray. An end on the other side of the centre
            // counts as 0, since the ray begins there.
            const double ds = dot(s - centre, dir), dt = dot(t - centre, dir);
            return std::pair{std::max(0.0, std::min(ds, dt)), std::max(0.0, std::max(ds, dt))};
        };
        legs[0] = stretch(from, start.second);
        legs[1] = stretch(to, end.second);
    }
    const double radius = length(arcPoint - centre);
    const double sweep = normalised(to - from);
    if (!(radius > tiny) || !(sweep > tiny))
        return;
    p.setText(textOf(d, look, sweep, Measure::Angle));

    // Extension lines from each leg out (or in) to the arc.
    const double rays[2] = {from, to};
    for (int k = 0; k < 2; ++k) {
        if (k == 0 ? look.noExtension1 : look.noExtension2)
            continue;
        const QPointF dir = along(rays[k]);
        const auto [near, far] = legs[k];
        // An arc beyond the leg is reached outward, one short of it inward, and one that crosses
        // the leg needs no extension line. With the leg ending at 5, an offset of 0.0625, a radius
        // of 8 and an overshoot of 0.18, the line runs from 5.0625 to 8.18.
        if (radius > far + look.extensionOffset)
            p.line(centre + dir * (far + look.extensionOffset), centre + dir * (radius + look.extensionBeyond),
                   Part::Extension);
        else if (radius < near - look.extensionOffset)
            p.line(centre + dir * (near - look.extensionOffset), centre + dir * std::max(0.0, radius - look.extensionBeyond),
                   Part::Extension);
    }

    // The room is measured along the arc, so a small angle can still hold its text at a large
    // radius.
    const double arc = radius * sweep;
    const bool ticks = look.tickSize > 0;
    const double arrowRoom = ticks ? 0 : 2 * look.arrowSize;
    const bool arrowsInside = arc + tiny >= arrowRoom;
    const double middle = from + sweep / 2;
    // The direction of the arc at its middle, made readable: at the top of a circle it is 0°.
    const double tangent = readable(middle - M_PI / 2);
    const bool textInside = !p.hasText() || look.forceInside || arc >= p.textWidth() + 2 * look.gap + arrowRoom;
    // Along the arc, or horizontal as the style says; horizontal text on
    // an arc that is not level there stands centred on it.
    const bool horizontal = textInside ? look.insideHorizontal : look.outsideHorizontal;
    double textAngle = horizontal ? 0 : tangent;
    const bool level = std::abs(std::sin(tangent)) < 1e-9;
    // Unlike in linear(), a text that does not fit is not centred; it is moved outward below.
    const bool centred = (look.textPlace == 0 || (horizontal && !level)) && textInside;
    if (std::abs(d.textRotation) > tiny)
        textAngle = qDegreesToRadians(d.textRotation);
    QPointF at;
    if (const auto moved = movedText(d, p)) {
        at = *moved;
    } else {
        // Above the arc is outward from its centre; a text too wide for
        // the arc stands above the extension lines' ends.
        const double reach = Box{{}, textAngle, p.textWidth() / 2, p.textHeight() / 2}.reach(along(middle));
        double lift = centred ? textLift(look, p.textHeight(), true) : (look.textPlace == 4 ? -1 : 1) * (look.gap + reach);
        if (!textInside)
            lift = look.extensionBeyond + look.gap + reach;
        at = centre + along(middle) * (radius + lift);
    }
    if (p.hasText() && centred)
        p.clearAround({at, textAngle, p.textWidth() / 2, p.textHeight() / 2});
    p.arc(centre, radius, from, to);
    const QPointF start = centre + along(from) * radius, end = centre + along(to) * radius;
    if (ticks) {
        p.tick(start, left(along(from)), look.tickSize);
        p.tick(end, left(along(to)), look.tickSize);
    } else if (arrowsInside) {
        // Each arrow along the chord of its own length of the arc.
        const double turn = std::min(sweep / 2, look.arrowSize / radius);
        p.arrow(start, start - (centre + along(from + turn) * radius), arrows.first);
        p.arrow(end, end - (centre + along(to - turn) * radius), arrows.second);
    } else {
        // Outside, a stretch of arc two arrows long leads up to each end, and the arrow's
        // direction is taken one arrow length away.
        const double turn = 2 * look.arrowSize / radius;
        p.arc(centre, radius, from - turn, from);
        p.arc(centre, radius, to, to + turn);
        p.arrow(start, start - (centre + along(from - turn / 2) * radius), arrows.first);
        p.arrow(end, end - (centre + along(to + turn / 2) * radius), arrows.second);
    }
    p.text(at, textAngle);
}

// Radial and diametric dimensions.
void radial(const Definition &d, const Look &look, const Arrows &arrows, Picture &p)
{
    const bool diameter = d.kind() == 3;
    const QPointF onCurve = p.point(15);
    const QPointF opposite = diameter ? p.point(10) : QPointF();
    // For a diameter the points 10 and 15 are opposite ends and the centre lies between them; for
    // a radius point 10 is the centre itself.
    const QPointF centre = diameter ? (onCurve + opposite) / 2 : p.point(10);
    const double radius = length(onCurve - centre);
    if (!(radius > tiny))
        return;
    const QPointF v = unit(onCurve - centre);
    p.setText(textOf(d, look, diameter ? 2 * radius : radius, diameter ? Measure::Diameter : Measure::Radius));
    // Radial text goes inside when DIMTIX asks for it; no fitting is tried as in linear().
    const bool inside = look.forceInside;
    const bool horizontal = inside ? look.insideHorizontal : look.outsideHorizontal;
    const double lineAngle = readable(angleOf(v));
    double textAngle = horizontal ? 0 : lineAngle;
    if (std::abs(d.textRotation) > tiny)
        textAngle = qDegreesToRadians(d.textRotation);
    const bool level = std::abs(std::sin(lineAngle)) < 1e-9;
    const bool centred = look.textPlace == 0 || (inside && horizontal && !level);
    const QPointF up = left(along(textAngle));
    const double lift = textLift(look, p.textHeight(), centred);
    const double w = p.textWidth();
    const auto moved = movedText(d, p);
    // The second arrow is the one at point 15; the first is used at the far end of a diameter.
    const ArrowLook &tipArrow = arrows.second, &otherArrow = arrows.first;

    if (inside) {
        // For a radius, halfway between the centre and the arrow's tail: at a radius of 5 and an
        // arrow of 0.2 that is 2.4 from the centre. For a diameter it is the centre.
        const QPointF at = moved ? *moved : diameter ? centre + up * lift : centre + v * ((radius - look.arrowSize) / 2) + up * lift;
        if (p.hasText() && centred)
            p.clearAround({at, textAngle, w / 2, p.textHeight() / 2});
        p.line(diameter ? opposite : centre, onCurve);
        p.arrow(onCurve, v, tipArrow);
        if (diameter)
            p.arrow(opposite, -v, otherArrow);
        p.text(at, textAngle);
        return;
    }
    // Outside: the arrow meets the curve from outside, its line runs on
    // to the text; the line across the circle only where the style says.
    const double side = v.x() < -1e-9 ? -1 : 1;
    // The length in the file gives way to a moved text, whose place then becomes the end of the
    // line.
    const double reach = d.leaderLength > tiny && !moved ? d.leaderLength : 2 * look.arrowSize;
    const QPointF knee = moved ? *moved : onCurve + v * reach;
    QPointF at;
    if (horizontal) {
        // Centred text stands after a short level stroke one arrow long; otherwise the stroke runs
        // under the whole text, which begins at the knee.
        const double shift = w / 2 + (centred ? look.arrowSize : 0);
        at = moved ? *moved : knee + QPointF(side * shift, 0) + QPointF(0, centred ? 0 : lift);
        p.line(onCurve, knee);
        p.line(knee, knee + QPointF(side * (centred ? look.arrowSize : w), 0));
    } else {
        at = moved ? *moved : onCurve + v * (w / 2 + look.arrowSize + look.gap) + up * lift;
        if (p.hasText() && centred)
            p.clearAround({at, textAngle, w / 2, p.textHeight() / 2});
        // Long enough to pass the text by a gap. Where the text is centred without a shift, the
        // box takes all of it out except the first arrow length.
        p.line(onCurve, onCurve + v * (look.arrowSize + 2 * look.gap + w));
    }
    p.arrow(onCurve, -v, tipArrow);
    if (look.lineInside) {
        p.line(diameter ? opposite : centre, onCurve);
        if (diameter)
            p.arrow(opposite, -v, otherArrow);
    } else {
        // A line through the centre makes a mark there needless, so the mark is drawn only without
        // one.
        p.centreMark(centre, radius);
    }
    p.text(at, textAngle);
}

// Ordinate dimensions: a feature's distance from the origin along x or y,
// with a leader from the feature to the text.
void ordinate(const Definition &d, const Look &look, Picture &p)
{
    const QPointF origin = p.point(10), feature = p.point(13), end = p.point(14);
    // Group 51 is subtracted, so the axes along which is measured turn against its sign.
    const double turn = -qDegreesToRadians(d.horizontal);
    const QPointF xAxis = along(turn), yAxis = left(xAxis);
    const bool xType = d.flags & 64;
    const QPointF measured = xType ? xAxis : yAxis;
    QPointF leader = xType ? yAxis : xAxis;
    // The leader runs at right angles to the measured axis, to whichever side its end lies on.
    if (dot(end - feature, leader) < 0)
        leader = -leader;
    // The distance is shown without a sign, also for a feature on the negative side of the origin.
    p.setText(textOf(d, look, std::abs(dot(feature - origin, measured)), Measure::Length));
    const double run = dot(end - feature, leader), leg = 2 * look.arrowSize;
    const QPointF start = feature + leader * look.extensionOffset;
    if (std::abs(dot(end - feature, measured)) > tiny) {
        // A jog: out from the feature, across, and on to the end.
        const QPointF knee = feature + leader * std::max(leg, run - 2 * leg), back = end - leader * leg;
        p.line(start, knee, Part::Extension);
        p.line(knee, back, Part::Extension);
        p.line(back, end, Part::Extension);
    } else {
        p.line(start, end, Part::Extension);
    }
    // The text runs along the leader: upright for an x ordinate, level for a y ordinate when the
    // axes are not turned.
    double textAngle = readable(turn + (xType ? M_PI / 2 : 0));
    if (std::abs(d.textRotation) > tiny)
        textAngle = qDegreesToRadians(d.textRotation);
    const bool centred = look.textPlace == 0;
    const double w = p.textWidth();
    QPointF at;
    if (const auto moved = movedText(d, p)) {
        at = *moved;
    } else if (centred) {
        at = end + leader * (look.gap + w / 2);
    } else {
        // Above the leader's end, with the leader drawn on under the full width of the text.
        at = end + leader * (w / 2) + left(along(textAngle)) * textLift(look, p.textHeight(), false);
        if (p.hasText())
            p.line(end, end + leader * w, Part::Extension);
    }
    p.text(at, textAngle);
}

} // namespace

// The entity's first group must be its group 0. The result is empty where there is nothing to
// draw: no groups, an unknown kind, or geometry that collapses, such as a radius of 0 or parallel
// lines in an angular dimension.
std::vector<Group> dimensionPicture(const std::vector<Group> &entity, const DrawingTables &tables)
{
    if (entity.empty())
        return {};
    const Definition d = definitionOf(entity);
    const Look look = lookOf(d, tables);
    const Arrows arrows = arrowsOf(look, tables);
    // Refers to the definition and the look above, so these have to stay alive until the picture
    // is taken.
    Picture p(d, look, tables);
    switch (d.kind()) {
    case 0: case 1: linear(d, look, arrows, p); p.definitionPoints({10, 13, 14}); break;
    case 2: case 5: angular(d, look, arrows, p); p.definitionPoints({10, 13, 14, 15}); break;
    case 3: case 4: radial(d, look, arrows, p); p.definitionPoints({10, 15}); break;
    case 6: ordinate(d, look, p); p.definitionPoints({10, 13, 14}); break;
    default: break;
    }
    std::vector<Group> picture = p.take();
    // Points alone draw nothing of the dimension.
    const bool drawn = std::any_of(picture.begin(), picture.end(),
                                   [](const Group &g) { return g.code == 0 && g.value != "POINT"; });
    return drawn ? picture : std::vector<Group>();
}

} // namespace ddvue::dxf
