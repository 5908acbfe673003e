// SPDX-License-Identifier: MIT
// Geometry that CAD programs draw in their own way and GDAL's reader drops
// or draws otherwise: polylines with widths, tables, colours by layer
// inside blocks, dimensions whose block comes later, wipeouts and meshes.
// The shapes themselves first, then each as the reader hands it to the
// view.

#include "ddvue/dxf/dxfreader.h"
#include "ddvue/dxf/meshwires.h"
#include "ddvue/dxf/widthbands.h"
#include "ddvue/view/scenepainter.h"

#include "dxfmaker.h"
#include "testenv.h"

#include <QFile>
#include <QLineF>
#include <QPainter>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <initializer_list>
#include <map>
#include <tuple>

namespace {

using ddvue::EntityKind;
using ddvue::dxf::WideVertex;
namespace dxf = sketra::test::dxf;

constexpr double tolerance = 1e-9;

void expectNear(QPointF actual, QPointF expected, double within = tolerance)
{
    EXPECT_NEAR(actual.x(), expected.x(), within) << "y " << actual.y();
    EXPECT_NEAR(actual.y(), expected.y(), within) << "x " << actual.x();
}

void expectRing(const std::vector<QPointF> &ring, std::initializer_list<QPointF> expected, double within = tolerance)
{
    ASSERT_EQ(ring.size(), expected.size());
    std::size_t i = 0;
    for (const QPointF &p : expected)
        expectNear(ring[i++], p, within);
}

TEST(WidthBands, AWallOfConstantWidthHasMitredCorners)
{
    const std::vector<WideVertex> room{{{0, 0}, 2, 2}, {{10, 0}, 2, 2}, {{10, 5}, 2, 2}, {{0, 5}, 2, 2}};
    const auto bands = ddvue::dxf::widthBands(room, true);
    // One area: the inner edge (left of the way round) and the outer one.
    ASSERT_EQ(bands.size(), 1u);
    ASSERT_EQ(bands[0].size(), 2u);
    expectRing(bands[0][0], {{1, 1}, {9, 1}, {9, 4}, {1, 4}});
    expectRing(bands[0][1], {{-1, -1}, {11, -1}, {11, 6}, {-1, 6}});
    // Open, the same walls end square at the first and last vertex: one
    // outline, out along the left edge and back along the right.
    const auto open = ddvue::dxf::widthBands(room, false);
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(open[0].size(), 1u);
    expectRing(open[0][0], {{0, 1}, {9, 1}, {9, 4}, {0, 4}, {0, 6}, {11, 6}, {11, -1}, {0, -1}});
}

TEST(WidthBands, TaperedArcsAndPlainSegments)
{
    struct Case {
        const char *what;
        std::vector<WideVertex> vertices;
        std::size_t bands;
    };
    const std::vector<Case> cases{
        {"no widths", {{{0, 0}}, {{10, 0}}, {{10, 10}}}, 0},
        {"one wide segment of two", {{{0, 0}, 0, 0}, {{10, 0}, 1, 1}, {{10, 10}}}, 1},
        {"a point where two vertices coincide", {{{0, 0}, 1, 1}, {{0, 0}, 1, 1}, {{10, 0}}}, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ddvue::dxf::widthBands(c.vertices, false).size(), c.bands) << c.what;

    // An arrow: from 4 wide to a point.
    const auto arrow = ddvue::dxf::widthBands({{{0, 0}, 4, 0}, {{10, 0}}}, false);
    ASSERT_EQ(arrow.size(), 1u);
    expectRing(arrow[0][0], {{0, 2}, {10, 0}, {10, 0}, {0, -2}});

    // A half circle counter-clockwise from (0, 0) to (10, 0), through
    // (5, -5), from 2 wide to 4 wide.
    const auto arc = ddvue::dxf::widthBands({{{0, 0}, 2, 4, 1}, {{10, 0}}}, false);
    ASSERT_EQ(arc.size(), 1u);
    ASSERT_EQ(arc[0].size(), 1u);
    const std::vector<QPointF> &band = arc[0][0];
    ASSERT_GE(band.size(), 10u);
    const std::size_t half = band.size() / 2;
    expectNear(band.front(), {-1, 0});         // outer edge, start: radius 5 + 1
    expectNear(band[half - 1], {12, 0});       // outer edge, end: radius 5 + 2
    expectNear(band[half], {8, 0});            // inner edge, end: radius 5 - 2
    expectNear(band.back(), {1, 0});           // inner edge, start
    for (std::size_t i = 0; i < half; ++i) {
        // Below the chord all the way, the width growing evenly.
        const double outer = QLineF({5, 0}, band[i]).length(), inner = QLineF({5, 0}, band[band.size() - 1 - i]).length();
        EXPECT_NEAR(outer - inner, 2 + 2.0 * double(i) / double(half - 1), 1e-9);
        EXPECT_LE(band[i].y(), 1e-9);
    }
}

TEST(WidthBands, APathThatTurnsBackHasNoSpike)
{
    const auto bands = ddvue::dxf::widthBands({{{0, 0}, 1, 1}, {{10, 0}, 1, 1}, {{0, 0.001}, 1, 1}}, false);
    ASSERT_EQ(bands.size(), 1u);
    for (const auto &band : bands[0])
        for (const QPointF &p : band)
            EXPECT_LT(QLineF(p, {5, 0}).length(), 6) << p.x() << "," << p.y();
}

TEST(MeshWires, RowsAndColumnsOfAPolygonMesh)
{
    // 2 rows of 3.
    const std::vector<QPointF> grid{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
    const auto open = ddvue::dxf::polygonMeshWires(grid, 2, 3, false, false);
    ASSERT_EQ(open.size(), 5u);
    EXPECT_EQ(open[1].points, (std::vector<QPointF>{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(open[4].points, (std::vector<QPointF>{{2, 0}, {2, 1}}));
    EXPECT_FALSE(open[0].closed);
    const auto closed = ddvue::dxf::polygonMeshWires(grid, 2, 3, true, true);
    EXPECT_TRUE(closed[0].closed);  // rows of three close
    EXPECT_FALSE(closed[2].closed); // a column of two is one edge
    EXPECT_TRUE(ddvue::dxf::polygonMeshWires(grid, 3, 3, false, false).empty()) << "fewer vertices than rows × columns";
}

TEST(MeshWires, APolyfaceShowsItsVisibleEdges)
{
    const std::vector<QPointF> v{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const auto whole = ddvue::dxf::polyfaceWires(v, {{1, 2, 3, 4}});
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_TRUE(whole[0].closed);
    EXPECT_EQ(whole[0].points.size(), 4u);
    // The edge from vertex 3 to vertex 4 is hidden.
    const auto broken = ddvue::dxf::polyfaceWires(v, {{1, 2, -3, 4}});
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_FALSE(broken[0].closed);
    EXPECT_EQ(broken[0].points, (std::vector<QPointF>{{0, 1}, {0, 0}, {1, 0}, {1, 1}}));
    // A triangle; a face naming vertices the mesh does not have draws only
    // what lies between those it has.
    const auto triangle = ddvue::dxf::polyfaceWires(v, {{1, 2, 3, 0}, {7, 8, 9, 0}, {INT_MIN, 1, 2, 0}});
    ASSERT_EQ(triangle.size(), 2u);
    EXPECT_EQ(triangle[0].points.size(), 3u);
    EXPECT_EQ(triangle[1].points, (std::vector<QPointF>{{0, 0}, {1, 0}}));
    EXPECT_TRUE(ddvue::dxf::polyfaceWires(v, {}).empty());
}

// Groups as an ASCII DXF writes them.
QByteArray groups(std::initializer_list<std::pair<int, const char *>> list)
{
    QByteArray out;
    for (const auto &[code, value] : list)
        out += QByteArray::number(code).rightJustified(3) + "\r\n" + value + "\r\n";
    return out;
}

ddvue::DxfRead read(const QByteArray &bytes)
{
    sketra::test::TestDir dir;
    return ddvue::readDxf(QFile::encodeName(dir.write("d.dxf", bytes)));
}

std::vector<const ddvue::Entity *> ofKind(const ddvue::Drawing &d, EntityKind kind)
{
    std::vector<const ddvue::Entity *> out;
    for (const ddvue::Entity &e : d.entities())
        if (e.kind == kind)
            out.push_back(&e);
    return out;
}

std::vector<QPointF> ringOf(const ddvue::Drawing &d, const ddvue::Entity &e)
{
    const auto points = d.pointsOf(d.ringsOf(e)[0]);
    std::vector<QPointF> ring(points.begin(), points.end());
    // Without the closing point that GDAL repeats.
    if (ring.size() > 1 && ring.front() == ring.back())
        ring.pop_back();
    return ring;
}

// Whether `ring` has a corner at `p`.
bool hasCorner(const std::vector<QPointF> &ring, QPointF p)
{
    return std::any_of(ring.begin(), ring.end(), [&](QPointF q) { return QLineF(p, q).length() < 1e-6; });
}

TEST(DrawnGeometry, PolylineWidthsAreFilledBands)
{
    dxf::Maker m;
    // A wall 2 wide; an arrow from 4 wide to a point; a POLYLINE whose
    // vertices take its default widths but one; the wall again in a block,
    // inserted twice as large and turned a quarter.
    const QByteArray wall = groups({{0, "LWPOLYLINE"}, {8, "0"}, {62, "1"}, {100, "AcDbPolyline"}, {90, "2"}, {70, "0"},
                                    {43, "2.0"}, {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"}});
    // Plain polylines among them keep theirs plain.
    dxf::Maker inside;
    inside.polyline({{0, -5}, {10, -5}}, false).raw(wall);
    m.polyline({{0, -10}, {10, -10}}, false)
        .raw(wall)
        .raw(groups({{0, "LWPOLYLINE"}, {8, "0"}, {100, "AcDbPolyline"}, {90, "2"}, {70, "0"}, {10, "0"}, {20, "20"},
                     {40, "4"}, {41, "0"}, {10, "10"}, {20, "20"}}))
        .raw(groups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "0"}, {40, "1"}, {41, "1"},
                     {0, "VERTEX"}, {8, "0"}, {10, "0"}, {20, "40"}, {0, "VERTEX"}, {8, "0"}, {10, "10"}, {20, "40"}, {40, "3"},
                     {41, "3"}, {0, "VERTEX"}, {8, "0"}, {10, "20"}, {20, "40"}, {0, "SEQEND"}, {8, "0"}}))
        .block("WALL", inside)
        .insert("WALL", {100, 0}, 2, 90);
    const ddvue::DxfRead r = read(m.bytes());
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    const ddvue::Drawing &d = *r.drawing;
    EXPECT_EQ(r.skipped, 0);
    const auto fills = ofKind(d, EntityKind::Polygon);
    ASSERT_EQ(fills.size(), 4u);
    // Each band follows the polyline it belongs to, in its colour.
    expectRing(ringOf(d, *fills[0]), {{0, 1}, {10, 1}, {10, -1}, {0, -1}});
    EXPECT_EQ(fills[0]->colour, qRgb(255, 0, 0));
    expectRing(ringOf(d, *fills[1]), {{0, 22}, {10, 20}, {10, 20}, {0, 18}});
    // Two segments, 1 and 3 wide, one outline stepping where they meet.
    expectRing(ringOf(d, *fills[2]), {{0, 40.5}, {10, 40.5}, {10, 41.5}, {20, 41.5}, {20, 38.5}, {10, 38.5}, {10, 39.5},
                                      {0, 39.5}});
    // Turned a quarter and twice as large: 4 wide, from (100, 0) up to (100, 20).
    const std::vector<QPointF> turned = ringOf(d, *fills[3]);
    for (const QPointF corner : {QPointF(98, 0), QPointF(98, 20), QPointF(102, 20), QPointF(102, 0)})
        EXPECT_TRUE(hasCorner(turned, corner)) << corner.x() << "," << corner.y();
    // The middle lines stay, for views too far out to show the bands.
    EXPECT_EQ(ofKind(d, EntityKind::Polyline).size(), 6u);
}

// An ACAD_TABLE as CAD programs write it, drawn by the block `block`.
QByteArray table(const char *block)
{
    return groups({{0, "ACAD_TABLE"}, {5, "2A"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockReference"}, {2, block},
                   {10, "50"}, {20, "30"}, {30, "0"}, {100, "AcDbTable"}, {280, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
                   {90, "22"}, {91, "2"}, {92, "2"}, {10, "999"}, {20, "999"}});
}

TEST(DrawnGeometry, ATableIsDrawnAsItsBlockAtItsInsertionPoint)
{
    dxf::Maker cells;
    cells.line({0, 0}, {20, 0}).line({0, -6}, {20, -6}).text({1, -5}, 2.5, QStringLiteral("Cell"));
    dxf::Maker m;
    m.block("*T1", cells).raw(table("*T1"));
    const ddvue::DxfRead r = read(m.bytes());
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    EXPECT_EQ(r.skipped, 0);
    const auto lines = ofKind(*r.drawing, EntityKind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(r.drawing->pointsOf(*lines[0])[0], QPointF(50, 30));
    EXPECT_EQ(r.drawing->pointsOf(*lines[1])[1], QPointF(70, 24));
    const auto texts = ofKind(*r.drawing, EntityKind::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(r.drawing->textOf(*texts[0]).position, QPointF(51, 25));

    // Without its block a table has nothing to be drawn by: it is left out
    // and counted, never dropped unsaid.
    for (const char *block : {"*T9", ""}) {
        dxf::Maker lone;
        lone.line({0, 0}, {1, 1}).raw(table(block));
        const ddvue::DxfRead without = read(lone.bytes());
        ASSERT_TRUE(without.drawing) << without.error.toStdString();
        EXPECT_EQ(without.skipped, 1) << block;
        EXPECT_EQ(without.drawing->size(), 1u);
    }
}

TEST(DrawnGeometry, InsideABlockAnEntityByLayerTakesItsOwnLayersColour)
{
    dxf::Maker part;
    part.onLayer(QStringLiteral("GREEN")).line({0, 0}, {10, 0});          // its own layer's
    part.onLayer(QStringLiteral("GREEN")).line({0, 1}, {10, 1}, 0);       // by block: the insert's
    part.onLayer(QStringLiteral("GREEN")).line({0, 2}, {10, 2}, 4);       // its own colour
    part.onLayer(QStringLiteral("0")).line({0, 3}, {10, 3});              // layer 0: the insert's layer's
    part.onLayer(QStringLiteral("ORANGE")).raw(groups({{0, "LINE"}, {8, "ORANGE"}, {10, "0"}, {20, "4"}, {11, "10"}, {21, "4"}}));
    dxf::Maker m;
    m.layer(QStringLiteral("RED"), 1).layer(QStringLiteral("GREEN"), 3).layer(QStringLiteral("BLUE"), 5)
        .layer(QStringLiteral("ORANGE"), 30)
        .block("PART", part);
    m.onLayer(QStringLiteral("RED")).insert("PART", {0, 0});
    m.onLayer(QStringLiteral("BLUE")).insert("PART", {0, 10});
    const ddvue::DxfRead r = read(m.bytes());
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    const auto lines = ofKind(*r.drawing, EntityKind::Polyline);
    ASSERT_EQ(lines.size(), 10u);
    const QRgb green = qRgb(0, 255, 0), red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), cyan = qRgb(0, 255, 255),
               orange = qRgb(255, 127, 0);
    const QRgb expected[] = {green, red, cyan, red, orange, green, blue, cyan, blue, orange};
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]->colour, expected[i]) << "line " << i;
}

TEST(DrawnGeometry, ADimensionInABlockIsDrawnByItsBlockThatComesLater)
{
    // The dimension's own block holds one line; GDAL's own drawing of the
    // dimension would stand at its definition points far from it.
    dxf::Maker dimension;
    dimension.line({0, 0}, {7, 0});
    dxf::Maker plan;
    plan.raw(groups({{0, "DIMENSION"}, {8, "0"}, {100, "AcDbDimension"}, {2, "*D1"}, {10, "500"}, {20, "500"}, {30, "0"},
                     {11, "520"}, {21, "510"}, {31, "0"}, {70, "32"}, {100, "AcDbAlignedDimension"}, {13, "400"},
                     {23, "400"}, {33, "0"}, {14, "600"}, {24, "400"}, {34, "0"}}));
    dxf::Maker m;
    m.block("PLAN", plan).block("*D1", dimension).insert("PLAN", {100, 0});
    const ddvue::DxfRead r = read(m.bytes());
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    EXPECT_EQ(r.drawing->extents(), QRectF(QPointF(100, 0), QPointF(107, 0)));
    ASSERT_EQ(r.drawing->size(), 1u);
}

// A drawing as programs that write no dimension blocks write it (release
// 12 groups, no subclass markers): a metric look in the header, and each
// kind of dimension without group 2 (one naming a block the drawing does
// not have, one inside a block that model space inserts).
QByteArray dimensionsWithoutBlocks()
{
    QByteArray header = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n" + groups({{9, "$ACADVER"}, {1, "AC1009"}});
    for (const auto &[name, code, value] :
         std::initializer_list<std::tuple<const char *, const char *, const char *>>{
             {"$DIMASZ", "40", "2.5"}, {"$DIMTXT", "40", "2.5"}, {"$DIMEXO", "40", "0.625"}, {"$DIMEXE", "40", "1.25"},
             {"$DIMGAP", "40", "0.625"}, {"$DIMDEC", "70", "2"}, {"$DIMZIN", "70", "8"}, {"$DIMTAD", "70", "1"},
             {"$DIMTIH", "70", "0"}, {"$DIMTOH", "70", "0"}, {"$DIMTOFL", "70", "1"}, {"$DIMCEN", "40", "0"}})
        header += groups({{9, name}, {std::atoi(code), value}});
    header += "  0\r\nENDSEC\r\n";
    const QByteArray entities =
        groups({{0, "DIMENSION"}, {8, "DIMS"}, {2, "*D9"}, {10, "0"}, {20, "-10"}, {30, "0"}, {70, "0"}, {1, ""}, {13, "0"},
                {23, "0"}, {33, "0"}, {14, "60"}, {24, "0"}, {34, "0"}, {50, "0"}})
        + groups({{0, "DIMENSION"}, {8, "DIMS"}, {10, "-10"}, {20, "0"}, {30, "0"}, {70, "0"}, {13, "0"}, {23, "0"},
                  {33, "0"}, {14, "0"}, {24, "42"}, {34, "0"}, {50, "90"}})
        + groups({{0, "INSERT"}, {8, "0"}, {2, "CORNER"}, {10, "0"}, {20, "0"}, {30, "0"}})
        + groups({{0, "DIMENSION"}, {8, "DIMS"}, {10, "16"}, {20, "21"}, {30, "0"}, {70, "3"}, {15, "44"}, {25, "21"},
                  {35, "0"}})
        + groups({{0, "DIMENSION"}, {8, "DIMS"}, {10, "50"}, {20, "30"}, {30, "0"}, {70, "5"}, {13, "40"}, {23, "42"},
                  {33, "0"}, {14, "60"}, {24, "32"}, {34, "0"}, {15, "50"}, {25, "42"}, {35, "0"}})
        + groups({{0, "DIMENSION"}, {8, "DIMS"}, {10, "0"}, {20, "0"}, {30, "0"}, {70, "70"}, {13, "30"}, {23, "21"},
                  {33, "0"}, {14, "30"}, {24, "51"}, {34, "0"}, {1, "<>mm"}});
    const QByteArray blocks =
        groups({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "CORNER"}, {70, "0"}, {10, "0"}, {20, "0"},
                {30, "0"}, {3, "CORNER"}})
        + groups({{0, "DIMENSION"}, {8, "DIMS"}, {10, "5"}, {20, "37"}, {30, "0"}, {70, "4"}, {15, "2"}, {25, "41"},
                  {35, "0"}})
        + groups({{0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}});
    return header + blocks + "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + entities + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}

TEST(DrawnGeometry, ADimensionWithoutItsBlockIsDrawnFromItsPoints)
{
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ASCII");
        const QByteArray ascii = dimensionsWithoutBlocks();
        const ddvue::DxfRead r = read(binary ? dxf::binaryDxf(ascii, true) : ascii);
        ASSERT_TRUE(r.drawing) << r.error.toStdString();
        const ddvue::Drawing &d = *r.drawing;
        EXPECT_EQ(r.skipped, 0);
        // The values the points give, in the header's look.
        // Each text's middle across and its baseline.
        std::map<QString, QPointF> texts;
        for (const ddvue::Entity *e : ofKind(d, EntityKind::Text))
            texts[d.textOf(*e).text] = {e->bounds.center().x(), d.textOf(*e).position.y()};
        EXPECT_EQ(texts.size(), 6u);
        for (const char *value : {"60", "42", "R5", "\u00d828", "135\u00b0", "30mm"})
            EXPECT_TRUE(texts.contains(QString::fromUtf8(value))) << value;
        // 60: above the middle of its line, by the gap.
        ASSERT_TRUE(texts.contains("60"));
        expectNear(texts["60"], {30, -10 + 0.625}, 0.2);
        // Its dimension line and its extension lines where the points say.
        const auto lines = ofKind(d, EntityKind::Polyline);
        const auto hasLine = [&](QPointF a, QPointF b) {
            return std::any_of(lines.begin(), lines.end(), [&](const ddvue::Entity *e) {
                const auto p = d.pointsOf(*e);
                return p.size() == 2 && QLineF(p[0], a).length() < 1e-6 && QLineF(p[1], b).length() < 1e-6;
            });
        };
        EXPECT_TRUE(hasLine({0, -10}, {60, -10}));
        EXPECT_TRUE(hasLine({0, -0.625}, {0, -11.25}));
        EXPECT_TRUE(hasLine({60, -0.625}, {60, -11.25}));
        // Its arrows, filled.
        EXPECT_GE(ofKind(d, EntityKind::Polygon).size(), 2u);
    }
}

QByteArray wipeout(QPointF at, double size)
{
    // A square wipeout: the image of 1 × 1 pixel stretched to `size`, its
    // boundary from corner to corner round the pixel.
    const QByteArray s = QByteArray::number(size), x = QByteArray::number(at.x()), y = QByteArray::number(at.y());
    return groups({{0, "WIPEOUT"}, {8, "0"}, {100, "AcDbWipeout"}, {90, "0"}, {10, x.constData()}, {20, y.constData()},
                   {30, "0"}, {11, s.constData()}, {21, "0"}, {31, "0"}, {12, "0"}, {22, s.constData()}, {32, "0"},
                   {13, "1"}, {23, "1"}, {70, "7"}, {280, "1"}, {281, "50"}, {282, "50"}, {283, "0"}, {71, "1"},
                   {91, "2"}, {14, "-0.5"}, {24, "-0.5"}, {14, "0.5"}, {24, "0.5"}});
}

TEST(DrawnGeometry, AWipeoutHidesWhatWasDrawnBeforeIt)
{
    dxf::Maker m;
    m.line({0, 5}, {20, 5}, 1).raw(wipeout({5, 0}, 10)).line({10, 0}, {10, 20}, 5);
    const ddvue::DxfRead r = read(m.bytes());
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    const ddvue::Drawing &d = *r.drawing;
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d.entities()[1].kind, EntityKind::Mask);
    EXPECT_EQ(d.entities()[1].bounds, QRectF(QPointF(5, 0), QPointF(15, 10)));

    QImage image(200, 200, QImage::Format_RGB32);
    ddvue::Viewport view(image.size(), {}, 1);
    view.fit(d.extents());
    {
        QPainter painter(&image);
        ddvue::ScenePainter().paint(painter, d, view);
    }
    const auto at = [&](QPointF p) { return image.pixel(view.toPixel(p).toPoint()); };
    EXPECT_EQ(at({2, 5}), qRgb(255, 0, 0));     // the red line beside the wipeout
    EXPECT_EQ(at({7, 5}), qRgb(255, 255, 255)); // under it: hidden
    EXPECT_EQ(at({10, 7}), qRgb(0, 0, 255));    // the blue line drawn after it
}

TEST(DrawnGeometry, MeshesAreDrawnAsWires)
{
    dxf::Maker m;
    // A 2 × 3 polygon mesh, a polyface of two faces with one hidden edge, a
    // polyface without faces, a subdivision mesh of one triangle.
    m.raw(groups({{0, "POLYLINE"}, {8, "0"}, {100, "AcDbPolygonMesh"}, {66, "1"}, {70, "16"}, {71, "2"}, {72, "3"},
                  {0, "VERTEX"}, {10, "0"}, {20, "0"}, {30, "1"}, {70, "64"}, {0, "VERTEX"}, {10, "1"}, {20, "0"}, {70, "64"},
                  {0, "VERTEX"}, {10, "2"}, {20, "0"}, {70, "64"}, {0, "VERTEX"}, {10, "0"}, {20, "1"}, {70, "64"},
                  {0, "VERTEX"}, {10, "1"}, {20, "1"}, {70, "64"}, {0, "VERTEX"}, {10, "2"}, {20, "1"}, {70, "64"},
                  {0, "SEQEND"}}));
    m.raw(groups({{0, "POLYLINE"}, {8, "0"}, {62, "3"}, {100, "AcDbPolyFaceMesh"}, {66, "1"}, {70, "64"}, {71, "4"}, {72, "2"},
                  {0, "VERTEX"}, {10, "10"}, {20, "0"}, {70, "192"}, {0, "VERTEX"}, {10, "11"}, {20, "0"}, {70, "192"},
                  {0, "VERTEX"}, {10, "11"}, {20, "1"}, {70, "192"}, {0, "VERTEX"}, {10, "10"}, {20, "1"}, {70, "192"},
                  {0, "VERTEX"}, {10, "0"}, {20, "0"}, {70, "128"}, {71, "1"}, {72, "2"}, {73, "-3"},
                  {0, "VERTEX"}, {10, "0"}, {20, "0"}, {70, "128"}, {71, "1"}, {72, "3"}, {73, "4"},
                  {0, "SEQEND"}}));
    m.raw(groups({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, "64"}, {71, "2"}, {72, "0"}, {0, "VERTEX"}, {10, "30"},
                  {20, "30"}, {70, "192"}, {0, "VERTEX"}, {10, "40"}, {20, "40"}, {70, "192"}, {0, "SEQEND"}}));
    m.raw(groups({{0, "MESH"}, {8, "0"}, {100, "AcDbEntity"}, {92, "0"}, {100, "AcDbSubDMesh"}, {71, "2"}, {72, "0"}, {91, "0"},
                  {92, "3"}, {10, "20"}, {20, "0"}, {30, "0"}, {10, "21"}, {20, "0"}, {30, "0"}, {10, "20"}, {20, "1"},
                  {30, "0"}, {93, "4"}, {90, "3"}, {90, "0"}, {90, "1"}, {90, "2"}, {94, "0"}, {95, "0"}}));
    const ddvue::DxfRead r = read(m.bytes());
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    const ddvue::Drawing &d = *r.drawing;
    EXPECT_EQ(r.skipped, 0);
    EXPECT_TRUE(ofKind(d, EntityKind::Polygon).empty()) << "no mesh is filled";
    const auto wires = ofKind(d, EntityKind::Polyline);
    // 2 rows and 3 columns; the first face's visible edges, the second face
    // closed; the triangle.
    ASSERT_EQ(wires.size(), 8u);
    const auto points = [&](std::size_t i) {
        const auto p = d.pointsOf(*wires[i]);
        return std::vector<QPointF>(p.begin(), p.end());
    };
    EXPECT_EQ(points(1), (std::vector<QPointF>{{0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(points(4), (std::vector<QPointF>{{2, 0}, {2, 1}}));
    EXPECT_EQ(points(5), (std::vector<QPointF>{{10, 0}, {11, 0}, {11, 1}}));
    EXPECT_EQ(wires[5]->colour, qRgb(0, 255, 0));
    EXPECT_EQ(points(6).size(), 4u); // closed: back to its start
    EXPECT_EQ(points(7), (std::vector<QPointF>{{20, 0}, {21, 0}, {20, 1}, {20, 0}}));
    EXPECT_FALSE(d.extents().contains(QPointF(35, 35))) << "the polyface without faces draws nothing";
}

} // namespace
