// SPDX-License-Identifier: MIT
// The picture of a dimension written without its block, made from its
// kind and definition points as CAD programs make it: the measured value
// in the style's format, and where the lines, arrows and text stand.

#include "ddvue/dxf/dimensionpicture.h"

#include <QLineF>
#include <QtMath>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {

using ddvue::dxf::Group;
using ddvue::dxf::DrawingTables;
using Groups = std::vector<Group>;

// A metric style as drawings of Chinese offices carry it (ISO-25's sizes):
// arrows and text 2.5, the text above the line and along it, two
// decimals without trailing zeros.
const Groups iso{{2, "ISO"},  {41, "2.5"},   {140, "2.5"}, {42, "0.625"}, {44, "1.25"}, {147, "0.625"},
                 {271, "2"}, {78, "8"},     {77, "1"},    {73, "0"},     {74, "0"}};

DrawingTables tablesWith(const Groups &style, const Groups &header = {})
{
    DrawingTables t;
    if (!style.empty())
        t.dimensions.styles["ISO"] = style;
    t.dimensions.header = header;
    return t;
}

// A DIMENSION of style ISO as a program that writes no block writes it.
Groups dimension(int type, const Groups &points, const Groups &more = {})
{
    Groups g{{0, "DIMENSION"}, {8, "DIMS"}, {62, "3"}, {100, "AcDbEntity"}, {100, "AcDbDimension"}, {3, "ISO"},
             {70, QByteArray::number(type)}};
    g.insert(g.end(), points.begin(), points.end());
    g.insert(g.end(), more.begin(), more.end());
    return g;
}

// The picture's entities, each as its type and groups.
struct Entity {
    QByteArray type;
    std::multimap<int, QByteArray> groups;
    double at(int code, std::size_t i = 0) const
    {
        auto [from, to] = groups.equal_range(code);
        for (; from != to && i > 0; --i)
            ++from;
        return from == to ? std::nan("") : from->second.toDouble();
    }
    QByteArray text(int code) const
    {
        const auto found = groups.find(code);
        return found == groups.end() ? QByteArray() : found->second;
    }
    QPointF point(int code) const { return {at(code), at(code + 10)}; }
};

std::vector<Entity> entitiesOf(const Groups &groups)
{
    std::vector<Entity> out;
    for (const Group &g : groups) {
        if (g.code == 0)
            out.push_back({g.value, {}});
        else if (!out.empty())
            out.back().groups.emplace(g.code, g.value);
    }
    return out;
}

std::vector<Entity> ofType(const std::vector<Entity> &all, const char *type)
{
    std::vector<Entity> out;
    for (const Entity &e : all)
        if (e.type == type)
            out.push_back(e);
    return out;
}

std::vector<Entity> picture(const Groups &dimension, const DrawingTables &tables = tablesWith(iso))
{
    return entitiesOf(ddvue::dxf::dimensionPicture(dimension, tables));
}

// The one text of a picture; empty when it has none.
QByteArray textOf(const std::vector<Entity> &all)
{
    const auto texts = ofType(all, "MTEXT");
    EXPECT_LE(texts.size(), 1u);
    return texts.empty() ? QByteArray() : texts.front().text(1);
}

bool hasLine(const std::vector<Entity> &all, QPointF a, QPointF b)
{
    for (const Entity &e : ofType(all, "LINE")) {
        const QPointF p = e.point(10), q = e.point(11);
        const auto same = [](QPointF u, QPointF v) { return QLineF(u, v).length() < 1e-9; };
        if ((same(p, a) && same(q, b)) || (same(p, b) && same(q, a)))
            return true;
    }
    return false;
}

void expectNear(QPointF actual, QPointF expected, double within = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), within) << "y " << actual.y();
    EXPECT_NEAR(actual.y(), expected.y(), within) << "x " << actual.x();
}

const Groups linear42{{13, "10"}, {23, "5"}, {33, "0"}, {14, "52"}, {24, "5"}, {34, "0"},
                      {10, "30"}, {20, "-5"}, {30, "0"}, {50, "0"}};

TEST(DimensionPicture, EachKindShowsWhatItsPointsMeasure)
{
    struct Case {
        const char *what;
        int type;
        Groups points;
        QByteArray text;
    };
    const std::vector<Case> cases{
        {"horizontal", 0, linear42, "42"},
        {"vertical", 0, {{13, "0"}, {23, "0"}, {14, "0"}, {24, "60"}, {10, "-10"}, {20, "0"}, {50, "90"}}, "60"},
        {"rotated, measured along its line", 0,
         {{13, "0"}, {23, "0"}, {14, "2"}, {24, "9"}, {10, "0"}, {20, "12"}, {50, "0"}}, "2"},
        {"aligned", 1, {{13, "0"}, {23, "0"}, {14, "3.6"}, {24, "4.8"}, {10, "-4"}, {20, "3"}}, "6"},
        {"radius", 4, {{10, "1"}, {20, "1"}, {15, "4"}, {25, "5"}}, "R5"},
        {"diameter", 3, {{15, "14"}, {25, "0"}, {10, "-14"}, {20, "0"}}, "\\U+00D828"},
        {"angle at a vertex", 5, {{15, "0"}, {25, "0"}, {13, "10"}, {23, "0"}, {14, "0"}, {24, "10"}, {10, "7"}, {20, "7"}},
         "90\\U+00B0"},
        {"angle at a vertex, the other side", 5,
         {{15, "0"}, {25, "0"}, {13, "10"}, {23, "0"}, {14, "0"}, {24, "10"}, {10, "-7"}, {20, "-7"}}, "270\\U+00B0"},
        {"angle between two lines", 2,
         {{13, "2"}, {23, "0"}, {14, "10"}, {24, "0"}, {10, "2"}, {20, "2"}, {15, "8"}, {25, "8"}, {16, "6"}, {26, "3"}},
         "45\\U+00B0"},
        {"angle between two lines, beyond one", 2,
         {{13, "2"}, {23, "0"}, {14, "10"}, {24, "0"}, {10, "2"}, {20, "2"}, {15, "8"}, {25, "8"}, {16, "-5"}, {26, "1"}},
         "135\\U+00B0"},
        {"ordinate x", 6 | 64, {{10, "0"}, {20, "0"}, {13, "30"}, {23, "20"}, {14, "30"}, {24, "35"}}, "30"},
        {"ordinate y", 6, {{10, "5"}, {20, "-4"}, {13, "30"}, {23, "20"}, {14, "45"}, {24, "20"}}, "24"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto all = picture(dimension(c.type, c.points));
        EXPECT_EQ(textOf(all), c.text);
        // Each part on the dimension's layer, its definition points on Defpoints.
        EXPECT_GE(ofType(all, "LINE").size() + ofType(all, "ARC").size(), 1u);
        for (const Entity &e : all)
            EXPECT_EQ(e.text(8), e.type == "POINT" ? "Defpoints" : "DIMS") << e.type.constData();
    }
}

TEST(DimensionPicture, TheTextAsTheStyleAndTheEntityWriteIt)
{
    const auto with = [](Groups style, const Groups &extra) {
        style.insert(style.end(), extra.begin(), extra.end());
        return style;
    };
    // The entity's own overrides of the style, as CAD programs keep them.
    const auto overriding = [](const Groups &pairs) {
        Groups x{{1001, "ACAD"}, {1000, "DSTYLE"}, {1002, "{"}};
        x.insert(x.end(), pairs.begin(), pairs.end());
        x.push_back({1002, "}"});
        return x;
    };
    struct Case {
        const char *what;
        DrawingTables tables;
        Groups more;
        QByteArray text;
    };
    const std::vector<Case> cases{
        {"the measurement in place of an empty override", tablesWith(iso), {{1, ""}}, "42"},
        {"<> for the measurement", tablesWith(iso), {{1, "L=<> mm"}}, "L=42 mm"},
        {"an override of its own", tablesWith(iso), {{1, "AB"}}, "AB"},
        {"a lone space: no text", tablesWith(iso), {{1, " "}}, ""},
        {"%%c before the measurement", tablesWith(iso), {{1, "%%c<>"}}, "\\U+00D842"},
        {"four decimals kept", tablesWith(with(iso, {{271, "4"}, {78, "0"}})), {}, "42.0000"},
        {"no style record: the header's", tablesWith({}, {{271, "1"}, {78, "0"}}), {}, "42.0"},
        {"the header under the style", tablesWith({{2, "ISO"}, {78, "0"}}, {{271, "3"}}), {}, "42.000"},
        {"neither: AutoCAD's defaults", tablesWith({}), {}, "42.0000"},
        // A record leaves out a suffix it has not; the header's is that of
        // another style.
        {"the style's own suffix: none", tablesWith(iso, {{3, "mm"}}), {}, "42"},
        {"no style record: the header's suffix", tablesWith({}, {{3, "mm"}, {271, "0"}}), {}, "42mm"},
        {"the entity over the style", tablesWith(iso), overriding({{1070, "271"}, {1070, "3"}, {1070, "78"}, {1070, "0"}}),
         "42.000"},
        {"a suffix", tablesWith(with(iso, {{3, "mm"}})), {}, "42mm"},
        {"a prefix and a suffix", tablesWith(with(iso, {{3, "L<> mm"}})), {}, "L42 mm"},
        {"the entity's suffix", tablesWith(iso), overriding({{1070, "3"}, {1000, "<>cm"}}), "42cm"},
        {"measured to scale", tablesWith(with(iso, {{144, "1.5"}})), {}, "63"},
        {"a decimal comma", tablesWith(with(iso, {{144, "0.25"}, {278, "44"}, {78, "0"}})), {}, "10,50"},
        {"no leading zero", tablesWith(with(iso, {{144, "0.01"}, {78, "12"}})), {}, ".42"},
        {"rounded to 5", tablesWith(with(iso, {{45, "5"}})), {}, "40"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(textOf(picture(dimension(0, linear42, c.more), c.tables)), c.text);
    }
}

TEST(DimensionPicture, ALinearDimensionStandsWhereCadProgramsDrawIt)
{
    const auto all = picture(dimension(0, linear42));
    // Extension lines from 0.625 off the points to 1.25 past the line.
    EXPECT_TRUE(hasLine(all, {10, 4.375}, {10, -6.25}));
    EXPECT_TRUE(hasLine(all, {52, 4.375}, {52, -6.25}));
    EXPECT_TRUE(hasLine(all, {10, -5}, {52, -5}));
    // Filled arrows 2.5 long, a third as wide, their tips on the
    // extension lines.
    const auto arrows = ofType(all, "SOLID");
    ASSERT_EQ(arrows.size(), 2u);
    expectNear(arrows[0].point(10), {10, -5});
    EXPECT_NEAR(arrows[0].at(11), 12.5, 1e-9);
    EXPECT_NEAR(std::abs(arrows[0].at(21) - arrows[0].at(22)), 2.5 / 3, 1e-9);
    expectNear(arrows[1].point(10), {52, -5});
    EXPECT_NEAR(arrows[1].at(11), 49.5, 1e-9);
    // The text above the middle of the line: the gap and half its height.
    const auto texts = ofType(all, "MTEXT");
    ASSERT_EQ(texts.size(), 1u);
    expectNear(texts[0].point(10), {31, -5 + 0.625 + 1.25});
    EXPECT_EQ(texts[0].at(40), 2.5);
    EXPECT_EQ(texts[0].at(71), 5);
    expectNear(texts[0].point(11), {1, 0});
    EXPECT_EQ(texts[0].text(8), "DIMS");
}

TEST(DimensionPicture, TextAlongAVerticalLineOrHorizontalAsTheStyleSays)
{
    const Groups vertical{{13, "0"}, {23, "0"}, {14, "0"}, {24, "60"}, {10, "-10"}, {20, "0"}, {50, "90"}};
    // Along the line, reading upwards, left of it.
    auto texts = ofType(picture(dimension(0, vertical)), "MTEXT");
    ASSERT_EQ(texts.size(), 1u);
    expectNear(texts[0].point(10), {-11.875, 30});
    expectNear(texts[0].point(11), {0, 1});
    // AutoCAD's Standard: horizontal, centred on the line, which stops
    // short of it.
    Groups standard{{2, "ISO"}, {41, "2.5"}, {140, "2.5"}, {147, "0.625"}, {271, "0"}, {77, "1"}};
    const auto all = picture(dimension(0, vertical), tablesWith(standard));
    texts = ofType(all, "MTEXT");
    ASSERT_EQ(texts.size(), 1u);
    expectNear(texts[0].point(10), {-10, 30});
    expectNear(texts[0].point(11), {1, 0});
    EXPECT_FALSE(hasLine(all, {-10, 0}, {-10, 60}));
    const double half = 2.5 / 2 + 0.625; // the text's half height and the gap
    EXPECT_TRUE(hasLine(all, {-10, 0}, {-10, 30 - half}));
    EXPECT_TRUE(hasLine(all, {-10, 30 + half}, {-10, 60}));
}

TEST(DimensionPicture, ANegativeGapFramesTheText)
{
    Groups framed = iso;
    framed.push_back({147, "-0.625"});
    const auto all = picture(dimension(0, linear42), tablesWith(framed));
    const auto texts = ofType(all, "MTEXT");
    ASSERT_EQ(texts.size(), 1u);
    // The text where a gap of 0.625 puts it, in a frame the gap round it.
    expectNear(texts[0].point(10), {31, -5 + 0.625 + 1.25});
    int edges = 0;
    for (const Entity &e : ofType(all, "LINE"))
        if (std::min(e.at(10), e.at(11)) > 25 && std::max(e.at(10), e.at(11)) < 37) {
            ++edges;
            EXPECT_GE(std::min(e.at(20), e.at(21)), -5 - 1e-9);
            EXPECT_LE(std::max(e.at(20), e.at(21)), -5 + 2 * (0.625 + 1.25) + 1e-9);
        }
    EXPECT_EQ(edges, 4);
}

TEST(DimensionPicture, TicksInPlaceOfArrows)
{
    Groups ticked = iso;
    ticked.push_back({142, "1"});
    ticked.push_back({46, "0.5"});
    const auto all = picture(dimension(0, linear42), tablesWith(ticked));
    EXPECT_TRUE(ofType(all, "SOLID").empty());
    // Strokes at 45° through each end, the line 0.5 past them.
    EXPECT_TRUE(hasLine(all, {9, -6}, {11, -4}));
    EXPECT_TRUE(hasLine(all, {51, -6}, {53, -4}));
    EXPECT_TRUE(hasLine(all, {9.5, -5}, {52.5, -5}));

    // Ticks by name: the header's where there is no style record; a
    // record without an arrow block has filled arrows.
    const Groups header{{ddvue::dxf::dimensionVariableCode("$DIMBLK"), "_ARCHTICK"}, {41, "2"}};
    EXPECT_TRUE(hasLine(picture(dimension(0, linear42), tablesWith({}, header)), {9, -6}, {11, -4}));
    EXPECT_EQ(ofType(picture(dimension(0, linear42), tablesWith(iso, header)), "SOLID").size(), 2u);
}

TEST(DimensionPicture, RadiusDiameterAngleAndOrdinateInTheirPlaces)
{
    // Radius 5 from (1, 1) out to (4, 5): the arrow's tip on the curve,
    // pointing in, the text beyond it along the line, above it.
    auto all = picture(dimension(4, {{10, "1"}, {20, "1"}, {15, "4"}, {25, "5"}}));
    auto arrows = ofType(all, "SOLID");
    ASSERT_EQ(arrows.size(), 1u);
    expectNear(arrows[0].point(10), {4, 5});
    EXPECT_GT(QLineF({1, 1}, arrows[0].point(11)).length(), 5);
    auto texts = ofType(all, "MTEXT");
    ASSERT_EQ(texts.size(), 1u);
    const QPointF v(0.6, 0.8), at = texts[0].point(10) - QPointF(1, 1);
    EXPECT_GT(at.x() * v.x() + at.y() * v.y(), 5 + 2.5);
    EXPECT_NEAR(v.x() * at.y() - v.y() * at.x(), 0.625 + 1.25, 1e-9);
    expectNear(texts[0].point(11), v);

    // A right angle at the origin, its arc through (7, 7): the arc from 0°
    // to 90°, the text above its middle.
    all = picture(dimension(5, {{15, "0"}, {25, "0"}, {13, "10"}, {23, "0"}, {14, "0"}, {24, "10"}, {10, "7"}, {20, "7"}}));
    const auto arcs = ofType(all, "ARC");
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0].at(40), std::hypot(7, 7), 1e-9);
    EXPECT_NEAR(arcs[0].at(50), 0, 1e-9);
    EXPECT_NEAR(arcs[0].at(51), 90, 1e-9);
    texts = ofType(all, "MTEXT");
    ASSERT_EQ(texts.size(), 1u);
    const double out = std::hypot(7, 7) + 0.625 + 1.25;
    expectNear(texts[0].point(10), {out * std::sqrt(0.5), out * std::sqrt(0.5)});

    // An x ordinate: the leader from the feature up to its end, the text
    // along it, past its end.
    all = picture(dimension(6 | 64, {{10, "0"}, {20, "0"}, {13, "30"}, {23, "20"}, {14, "30"}, {24, "35"}}));
    EXPECT_TRUE(hasLine(all, {30, 20.625}, {30, 35}));
    texts = ofType(all, "MTEXT");
    ASSERT_EQ(texts.size(), 1u);
    expectNear(texts[0].point(11), {0, 1});
    EXPECT_GT(texts[0].at(20), 35);
}

TEST(DimensionPicture, AnAnglesTextAlongItsArcOrHorizontal)
{
    const Groups rightAngle{{15, "0"}, {25, "0"}, {13, "10"}, {23, "0"}, {14, "0"}, {24, "10"}, {10, "7"}, {20, "7"}};
    // Along the arc where the style aligns texts; horizontal, centred on
    // the arc, which stops short of it, where it sets them level.
    auto texts = ofType(picture(dimension(5, rightAngle)), "MTEXT");
    ASSERT_EQ(texts.size(), 1u);
    expectNear(texts[0].point(11), {std::sqrt(0.5), -std::sqrt(0.5)});
    const Groups level{{2, "ISO"}, {41, "2.5"}, {140, "2.5"}, {147, "0.625"}, {77, "1"}};
    const auto all = picture(dimension(5, rightAngle), tablesWith(level));
    texts = ofType(all, "MTEXT");
    ASSERT_EQ(texts.size(), 1u);
    expectNear(texts[0].point(11), {1, 0});
    expectNear(texts[0].point(10), {7, 7});
    EXPECT_EQ(ofType(all, "ARC").size(), 2u);
}

TEST(DimensionPicture, TheTextInTheTextStyleTheStyleNamesByHandle)
{
    Groups styled = iso;
    styled.push_back({340, "1a"});
    DrawingTables tables = tablesWith(styled);
    tables.dimensions.namesByHandle["1A"] = "HZ";
    const auto texts = ofType(picture(dimension(0, linear42, {{1, "<>"}}), tables), "MTEXT");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text(7), "HZ");
}

TEST(DimensionPicture, TheTextWhereTheFileMovedIt)
{
    // Flag 128: the text stands at its middle point, group 11.
    const auto all = picture(dimension(128, linear42, {{11, "70"}, {21, "20"}, {31, "0"}}));
    const auto texts = ofType(all, "MTEXT");
    ASSERT_EQ(texts.size(), 1u);
    expectNear(texts[0].point(10), {70, 20});
}

TEST(DimensionPicture, PointsAllInOnePlaceDrawNothing)
{
    EXPECT_TRUE(picture(dimension(4, {{10, "1"}, {20, "1"}, {15, "1"}, {25, "1"}})).empty());
    EXPECT_TRUE(picture(dimension(2, {{13, "0"}, {23, "0"}, {14, "1"}, {24, "0"}, {10, "0"}, {20, "1"}, {15, "1"},
                                      {25, "1"}})).empty());
}

} // namespace
