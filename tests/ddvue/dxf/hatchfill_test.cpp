// SPDX-License-Identifier: MIT
// A hatch's boundary loops closed as CAD programs close them, and its
// pattern's lines laid in its own plane.

#include "ddvue/dxf/hatchfill.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ddvue::dxf::Group;

// A hatch of one edge loop of lines through `corners`, and of one polyline
// loop through them, closed or not.
std::vector<Group> hatchOf(const std::vector<QPointF> &corners, bool polylineLoop, bool closedFlag)
{
    const auto n = [](double v) { return QByteArray::number(v, 'g', 17); };
    std::vector<Group> g{{0, "HATCH"}, {8, "0"}, {100, "AcDbEntity"}, {100, "AcDbHatch"}, {10, "0"}, {20, "0"},
                         {30, "0"},    {210, "0"}, {220, "0"},      {230, "1"},         {2, "SOLID"}, {70, "1"},
                         {71, "0"},    {91, "1"}};
    if (polylineLoop) {
        g.insert(g.end(), {{92, "2"}, {72, "0"}, {73, closedFlag ? "1" : "0"}, {93, n(corners.size())}});
        for (QPointF p : corners)
            g.insert(g.end(), {{10, n(p.x())}, {20, n(p.y())}});
    } else {
        g.insert(g.end(), {{92, "1"}, {93, n(corners.size() - 1)}});
        for (std::size_t k = 0; k + 1 < corners.size(); ++k)
            g.insert(g.end(), {{72, "1"}, {10, n(corners[k].x())}, {20, n(corners[k].y())},
                               {11, n(corners[k + 1].x())}, {21, n(corners[k + 1].y())}});
    }
    g.insert(g.end(), {{97, "0"}, {75, "0"}, {76, "1"}, {98, "0"}});
    return g;
}

TEST(HatchFill, ALoopThatStopsShortOfItsStartIsClosed)
{
    const std::vector<QPointF> gap{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0.675}};
    std::vector<Group> edges = hatchOf(gap, false, false);
    ASSERT_TRUE(ddvue::dxf::closeLoops(edges));
    // Five edges now, the last a line from the loop's end to its start.
    const auto count = std::find_if(edges.begin(), edges.end(), [](const Group &g) { return g.code == 93; });
    EXPECT_EQ(count->value, "5");
    const auto sources = std::find_if(edges.begin(), edges.end(), [](const Group &g) { return g.code == 97; });
    const std::vector<Group> closing(sources - 5, sources);
    ASSERT_EQ(closing.size(), 5u);
    EXPECT_EQ(closing[0].value, "1");
    EXPECT_EQ(ddvue::dxf::number(closing[2].value), 0.675);
    EXPECT_EQ(ddvue::dxf::number(closing[4].value), 0);

    std::vector<Group> polyline = hatchOf(gap, true, false);
    ASSERT_TRUE(ddvue::dxf::closeLoops(polyline));
    EXPECT_EQ(std::find_if(polyline.begin(), polyline.end(), [](const Group &g) { return g.code == 73; })->value, "1");

    // Loops that close, and edges out of their order, are left as they are.
    const std::vector<QPointF> square{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};
    for (std::vector<Group> same : {hatchOf(square, false, false), hatchOf(gap, true, true)}) {
        const std::vector<Group> before = same;
        EXPECT_FALSE(ddvue::dxf::closeLoops(same));
        EXPECT_EQ(same.size(), before.size());
    }
    std::vector<Group> shuffled = hatchOf({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0.675}}, false, false);
    // The second edge stored the wrong way round.
    auto second = std::find_if(shuffled.begin(), shuffled.end(), [](const Group &g) { return g.code == 72; });
    second = std::find_if(second + 1, shuffled.end(), [](const Group &g) { return g.code == 72; });
    std::swap(second[1].value, second[3].value);
    std::swap(second[2].value, second[4].value);
    EXPECT_FALSE(ddvue::dxf::closeLoops(shuffled));
}

// Arcs stored clockwise keep their angles as complements: a chain of a
// clockwise arc and lines is a chain.
TEST(HatchFill, AClockwiseArcChainsWithItsNeighbours)
{
    const auto n = [](double v) { return QByteArray::number(v, 'g', 17); };
    // From (10, 0) clockwise round (0, 0) to (0, -10), then a line back
    // short of (10, 0).
    std::vector<Group> g{{0, "HATCH"}, {100, "AcDbHatch"}, {70, "1"}, {91, "1"}, {92, "1"}, {93, "2"},
                         {72, "2"},    {10, "0"},          {20, "0"}, {40, "10"}, {50, n(360 - 0.0)},
                         {51, n(360 - 270.0)}, {73, "0"}, {72, "1"}, {10, "0"}, {20, "-10"}, {11, "9"}, {21, "0"},
                         {97, "0"}, {75, "0"}};
    ASSERT_TRUE(ddvue::dxf::closeLoops(g));
    const auto sources = std::find_if(g.begin(), g.end(), [](const Group &x) { return x.code == 97; });
    EXPECT_NEAR(ddvue::dxf::number((sources - 2)->value), 10, 1e-9); // closed to the arc's start
}

// A pattern drawn in a plane seen from below (extrusion 0, 0, -1) runs
// mirrored in x, as its boundary does.
TEST(HatchFill, APatternLiesInItsHatchsPlane)
{
    ddvue::HatchLine line;
    line.angle = 30;
    line.base = {2, 1};
    line.offset = {0.5, 3};
    const double below[3] = {0, 0, -1}, above[3] = {0, 0, 1};
    const std::vector<ddvue::HatchLine> mirrored = ddvue::dxf::inDrawingPlane({line}, below);
    ASSERT_EQ(mirrored.size(), 1u);
    EXPECT_NEAR(mirrored[0].angle, 150, 1e-9);
    EXPECT_EQ(mirrored[0].base, QPointF(-2, 1));
    EXPECT_EQ(mirrored[0].offset, QPointF(-0.5, 3));
    const std::vector<ddvue::HatchLine> same = ddvue::dxf::inDrawingPlane({line}, above);
    EXPECT_EQ(same[0].angle, 30);
    EXPECT_EQ(same[0].base, line.base);
}

} // namespace
