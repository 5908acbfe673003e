// SPDX-License-Identifier: MIT
// One-line texts where CAD programs put them: at their second point for
// every justification but left/baseline, between their points when aligned
// or fitted, mirrored by a mirrored insert, by their flags and by their
// coordinate system; attributes in their cells and a lone attribute
// definition showing its tag.

#include "ddvue/document/textmetrics.h"
#include "ddvue/dxf/dxfreader.h"
#include "ddvue/dxf/textplacement.h"

#include "dxfmaker.h"
#include "testenv.h"

#include "platform/codepage/codepage.h"

#include <QFile>
#include <QtMath>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

using sketra::test::TestDir;
namespace dxf = sketra::test::dxf;
using ddvue::TextAnchor;
using ddvue::TextItem;

using Groups = std::vector<std::pair<int, QByteArray>>;

QByteArray entity(const QByteArray &type, const Groups &groups)
{
    QByteArray out = "  0\r\n" + type + "\r\n  8\r\n0\r\n";
    for (const auto &[code, value] : groups)
        out += QByteArray::number(code).rightJustified(3) + "\r\n" + value + "\r\n";
    return out;
}

// The texts of a drawing, in the order read.
std::vector<TextItem> textsOf(const QByteArray &bytes, qint64 *features = nullptr)
{
    TestDir dir;
    const ddvue::DxfRead read = ddvue::readDxf(QFile::encodeName(dir.write("d.dxf", bytes)));
    EXPECT_TRUE(read.drawing) << read.error.toStdString();
    std::vector<TextItem> out;
    if (!read.drawing)
        return out;
    for (const ddvue::Entity &e : read.drawing->entities())
        if (e.kind == ddvue::EntityKind::Text)
            out.push_back(read.drawing->textOf(e));
    if (features)
        *features = qint64(read.drawing->size());
    return out;
}

struct Expected {
    QPointF position;
    double height = 0, angle = 0, widthFactor = 1;
    TextAnchor anchor = TextAnchor::BaselineLeft;
    bool mirrored = false;
};

void expectText(const TextItem &t, const Expected &e)
{
    EXPECT_NEAR(t.position.x(), e.position.x(), 1e-6);
    EXPECT_NEAR(t.position.y(), e.position.y(), 1e-6);
    EXPECT_NEAR(t.height, e.height, 1e-6);
    EXPECT_NEAR(std::remainder(t.angle - e.angle, 360.0), 0, 1e-6);
    EXPECT_NEAR(t.widthFactor, e.widthFactor, 1e-6);
    EXPECT_EQ(int(t.anchor), int(e.anchor));
    EXPECT_EQ(t.mirrored, e.mirrored);
}

// A text of height 2 whose first point (0, 0) is stale, as a CAD program
// leaves it, and whose second point is (50, 20).
QByteArray justifiedText(int horizontal, int vertical)
{
    return entity("TEXT", {{100, "AcDbEntity"}, {100, "AcDbText"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "2"},
                           {1, "Jg"}, {72, QByteArray::number(horizontal)}, {11, "50"}, {21, "20"}, {31, "0"},
                           {100, "AcDbText"}, {73, QByteArray::number(vertical)}});
}

TEST(TextPlacement, EveryJustificationStandsAtItsSecondPoint)
{
    struct Case {
        int horizontal, vertical;
        Expected expected;
    };
    const Case cases[] = {
        // As GDAL hands it: the bottom of one line is its baseline.
        {0, 0, {{0, 0}, 2, 0, 1, TextAnchor::BottomLeft}},
        {1, 0, {{50, 20}, 2, 0, 1, TextAnchor::BaselineCentre}},
        {2, 0, {{50, 20}, 2, 0, 1, TextAnchor::BaselineRight}},
        // "Middle": centred on the middle of the small letters.
        {4, 0, {{50, 20 - 0.75}, 2, 0, 1, TextAnchor::BaselineCentre}},
        // Bottom: the lowest letters reach down to the point.
        {0, 1, {{50, 20 + 0.57}, 2, 0, 1, TextAnchor::BaselineLeft}},
        {1, 1, {{50, 20 + 0.57}, 2, 0, 1, TextAnchor::BaselineCentre}},
        {2, 1, {{50, 20 + 0.57}, 2, 0, 1, TextAnchor::BaselineRight}},
        {0, 2, {{50, 20}, 2, 0, 1, TextAnchor::MiddleLeft}},
        {1, 2, {{50, 20}, 2, 0, 1, TextAnchor::MiddleCentre}},
        {2, 2, {{50, 20}, 2, 0, 1, TextAnchor::MiddleRight}},
        {0, 3, {{50, 20}, 2, 0, 1, TextAnchor::TopLeft}},
        {1, 3, {{50, 20}, 2, 0, 1, TextAnchor::TopCentre}},
        {2, 3, {{50, 20}, 2, 0, 1, TextAnchor::TopRight}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "72=" << c.horizontal << " 73=" << c.vertical);
        dxf::Maker m;
        m.raw(justifiedText(c.horizontal, c.vertical));
        const std::vector<TextItem> texts = textsOf(m.bytes());
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, QStringLiteral("Jg"));
        expectText(texts[0], c.expected);
    }
}

// Aligned and fitted texts between (0, 0) and (30, 40): 50 long, at the
// angle of the points, whatever angle (45) and, for aligned, height (9)
// the file keeps.
TEST(TextPlacement, AlignedAndFittedTextsFitBetweenTheirPoints)
{
    const double advance = ddvue::advanceOf(u"ABCD");
    const double angle = qRadiansToDegrees(std::atan2(40.0, 30.0));
    for (const int horizontal : {3, 5}) {
        SCOPED_TRACE(horizontal);
        dxf::Maker m;
        m.raw(entity("TEXT", {{100, "AcDbText"}, {10, "0"}, {20, "0"}, {40, horizontal == 3 ? "9" : "2"},
                              {1, "ABCD"}, {50, "45"}, {72, QByteArray::number(horizontal)}, {11, "30"}, {21, "40"}}));
        const std::vector<TextItem> texts = textsOf(m.bytes());
        ASSERT_EQ(texts.size(), 1u);
        const TextItem &t = texts[0];
        if (horizontal == 3) // aligned: its proportions kept, its height from its length
            expectText(t, {{15, 20}, 50 / advance, angle, 1, TextAnchor::BaselineCentre});
        else // fitted: its height kept, stretched to its length
            expectText(t, {{15, 20}, 2, angle, 50 / (2 * advance), TextAnchor::BaselineCentre});
        // The drawn width is the distance between the points.
        EXPECT_NEAR(t.height * t.widthFactor * advance, 50, 1e-6);
    }
    // Squeezed between points that coincide, nothing is seen; the line after
    // it is read.
    for (const int horizontal : {3, 5}) {
        SCOPED_TRACE(horizontal);
        dxf::Maker m;
        m.raw(entity("TEXT", {{100, "AcDbText"}, {10, "5"}, {20, "5"}, {40, "2"}, {1, "ABCD"},
                              {72, QByteArray::number(horizontal)}, {11, "5"}, {21, "5"}}))
            .line({0, 0}, {1, 1});
        qint64 entities = 0;
        EXPECT_TRUE(textsOf(m.bytes(), &entities).empty());
        EXPECT_EQ(entities, 1);
    }
}

// A block with a text "AB" of height 2 at (10, 5), inserted at (100, 50)
// with each of these scales.
TEST(TextPlacement, TextTakesTheWholeTransformOfAMirroredInsert)
{
    struct Case {
        double xscale, yscale, rotation;
        Expected expected;
    };
    const Case cases[] = {
        {1, 1, 0, {{110, 55}, 2, 0, 1}},
        {-1, 1, 0, {{90, 55}, 2, 180, 1, TextAnchor::BaselineLeft, true}},
        {1, -1, 0, {{110, 45}, 2, 0, 1, TextAnchor::BaselineLeft, true}},
        {-1, -1, 0, {{90, 45}, 2, 180, 1}},
        {2, -3, 0, {{120, 35}, 6, 0, 2.0 / 3.0, TextAnchor::BaselineLeft, true}},
        {-1, 1, 90, {{95, 40}, 2, 270, 1, TextAnchor::BaselineLeft, true}},
    };
    dxf::Maker part;
    part.text({10, 5}, 2, QStringLiteral("AB"));
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.xscale << " × " << c.yscale << " turned " << c.rotation);
        dxf::Maker m;
        m.block("PART", part)
            .raw(entity("INSERT", {{100, "AcDbBlockReference"}, {2, "PART"}, {10, "100"}, {20, "50"}, {30, "0"},
                                   {41, QByteArray::number(c.xscale)}, {42, QByteArray::number(c.yscale)},
                                   {43, "1"}, {50, QByteArray::number(c.rotation)}}));
        const std::vector<TextItem> texts = textsOf(m.bytes());
        ASSERT_EQ(texts.size(), 1u);
        expectText(texts[0], c.expected);
    }
}

TEST(TextPlacement, FlagsAndCoordinateSystemMirrorTexts)
{
    struct Case {
        const char *name;
        Groups extra;
        Expected expected;
    };
    const Case cases[] = {
        {"backward", {{71, "2"}}, {{30, 5}, 2, 180, 1, TextAnchor::BaselineLeft, true}},
        {"upside down", {{71, "4"}}, {{30, 5}, 2, 0, 1, TextAnchor::BaselineLeft, true}},
        {"both", {{71, "6"}}, {{30, 5}, 2, 180, 1}},
        // x runs to the drawing's left in the coordinate system of (0,0,-1).
        {"extruded away", {{210, "0"}, {220, "0"}, {230, "-1"}}, {{-30, 5}, 2, 180, 1, TextAnchor::BaselineLeft, true}},
        {"extruded and turned", {{50, "30"}, {210, "0"}, {220, "0"}, {230, "-1"}},
         {{-30, 5}, 2, 150, 1, TextAnchor::BaselineLeft, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Groups groups{{100, "AcDbText"}, {10, "30"}, {20, "5"}, {30, "0"}, {40, "2"}, {1, "AB"}};
        groups.insert(groups.end(), c.extra.begin(), c.extra.end());
        dxf::Maker m;
        m.raw(entity("TEXT", groups));
        const std::vector<TextItem> texts = textsOf(m.bytes());
        ASSERT_EQ(texts.size(), 1u);
        expectText(texts[0], c.expected);
    }
}

// A paragraph whose extrusion points away is drawn upside down, mirrored
// about its first line, as CAD programs draw it.
TEST(TextPlacement, AParagraphExtrudedAwayIsMirrored)
{
    dxf::Maker m;
    m.raw(entity("MTEXT", {{100, "AcDbMText"}, {10, "30"}, {20, "5"}, {30, "0"}, {40, "2"}, {41, "0"}, {71, "1"},
                           {1, "AB"}, {210, "0"}, {220, "0"}, {230, "-1"}}));
    const std::vector<TextItem> texts = textsOf(m.bytes());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].mirrored);
    EXPECT_NEAR(std::remainder(texts[0].angle, 360.0), 0, 1e-9);
    EXPECT_NEAR(texts[0].height, 2, 1e-9);
    // Its baseline, 2 below its top-left corner, mirrored above it.
    EXPECT_NEAR(texts[0].position.x(), 30, 1e-9);
    EXPECT_GT(texts[0].position.y(), 5);
}

// A paragraph in an insert mirrored in x runs to the left from its point;
// one turned 30° inside it points up to the left.
TEST(TextPlacement, AParagraphInAMirroredInsertIsMirrored)
{
    // A paragraph at 30 degrees turns the other way in the mirror (150);
    // one without an angle of its own faces left (180).
    dxf::Maker turned;
    turned.raw(entity("MTEXT", {{100, "AcDbMText"}, {10, "10"}, {20, "5"}, {30, "0"}, {40, "2"}, {41, "0"},
                                {71, "7"}, {1, "AB"}, {50, "30"}}));
    dxf::Maker plain;
    plain.mtext({10, 5}, 2, 0, QStringLiteral("AB"), 7);
    for (const auto &[part, angle] : {std::pair<const dxf::Maker &, double>{turned, 150}, {plain, 180}}) {
        SCOPED_TRACE(angle);
        dxf::Maker m;
        m.block("PART", part)
            .raw(entity("INSERT", {{100, "AcDbBlockReference"}, {2, "PART"}, {10, "100"}, {20, "50"}, {30, "0"},
                                   {41, "-1"}, {42, "1"}, {43, "1"}}));
        const std::vector<TextItem> texts = textsOf(m.bytes());
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_TRUE(texts[0].mirrored);
        EXPECT_NEAR(std::remainder(texts[0].angle - angle, 360.0), 0, 1e-9);
        EXPECT_NEAR(texts[0].height, 2, 1e-9);
        EXPECT_NEAR(texts[0].position.x(), 90, 1e-9);
    }
}

// An insert of a block whose attribute definition is centred in a cell,
// with its attribute filled in (first point stale, justification in 74 as
// attributes keep it, 73 its field length, then an embedded paragraph's
// groups), an invisible attribute, then a line after it.
TEST(TextPlacement, AttributesStandInTheirCellsAndALoneDefinitionShowsItsTag)
{
    dxf::Maker cell;
    cell.polyline({{0, 0}, {40, 0}, {40, 10}, {0, 10}}, true)
        .raw(entity("ATTDEF", {{100, "AcDbText"}, {10, "1"}, {20, "1"}, {30, "0"}, {40, "3"}, {1, "?"},
                               {72, "1"}, {11, "20"}, {21, "5"}, {31, "0"}, {100, "AcDbAttributeDefinition"},
                               {3, "Name"}, {2, "NAME"}, {70, "0"}, {73, "0"}, {74, "2"}}));
    dxf::Maker m;
    m.block("CELL", cell)
        .raw(entity("INSERT", {{100, "AcDbBlockReference"}, {66, "1"}, {2, "CELL"}, {10, "100"}, {20, "50"},
                               {30, "0"}}))
        .raw(entity("ATTRIB", {{100, "AcDbText"}, {10, "101"}, {20, "51"}, {30, "0"}, {40, "3"}, {1, "VALUE"},
                               {72, "1"}, {11, "120"}, {21, "55"}, {31, "0"}, {100, "AcDbAttribute"}, {2, "NAME"},
                               {70, "0"}, {73, "12"}, {74, "2"},
                               // As a multi-line attribute of release 2018 goes on: codes again,
                               // meaning other things.
                               {101, "Embedded Object"}, {10, "999"}, {20, "999"}, {11, "1"}, {21, "0"},
                               {40, "9"}, {72, "0"}, {74, "0"}}))
        .raw(entity("ATTRIB", {{100, "AcDbText"}, {10, "101"}, {20, "51"}, {30, "0"}, {40, "3"}, {1, "HIDDEN"},
                               {72, "1"}, {11, "120"}, {21, "55"}, {31, "0"}, {100, "AcDbAttribute"}, {2, "SECRET"},
                               {70, "1"}, {74, "2"}}))
        .raw(entity("SEQEND", {}))
        .raw(entity("ATTDEF", {{100, "AcDbText"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "4"}, {1, "default"},
                               {72, "1"}, {11, "0"}, {21, "-20"}, {31, "0"}, {100, "AcDbAttributeDefinition"},
                               {3, "Drawing number"}, {2, "DRAWING_NO"}, {70, "0"}}))
        .line({0, -40}, {10, -40});
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ASCII");
        qint64 entities = 0;
        const std::vector<TextItem> texts = textsOf(binary ? dxf::binaryDxf(m.bytes()) : m.bytes(), &entities);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, QStringLiteral("VALUE"));
        expectText(texts[0], {{120, 55}, 3, 0, 1, TextAnchor::MiddleCentre});
        EXPECT_EQ(texts[1].text, QStringLiteral("DRAWING_NO"));
        expectText(texts[1], {{0, -20}, 4, 0, 1, TextAnchor::BaselineCentre});
        EXPECT_EQ(entities, 4); // the cell's frame, two texts and the line
    }
}

// Attributes of drawings saved by release 2018 or later: the DWG converter
// ends each with a part of its own ("AcDbXrecord"), whose 70 is no flag of
// the attribute; a CAD program ends the attribute's own part with its type
// (71), a 72 of no known meaning and its alignment point again. Each
// attribute is seen where it stands, left-aligned (as it is) or centred (as
// its frame), in ASCII and binary.
TEST(TextPlacement, AnAttributeOfRelease2018KeepsItsOwnFlagsAndJustification)
{
    const auto attribute = [](const QByteArray &value, const QByteArray &tag, const Groups &alignment,
                              const Groups &after) {
        Groups groups{{100, "AcDbEntity"}, {100, "AcDbText"}, {10, "101"}, {20, "51"}, {30, "0"}, {40, "3"},
                      {1, value}};
        groups.insert(groups.end(), alignment.begin(), alignment.end());
        for (const auto &g : Groups{{100, "AcDbAttribute"}, {280, "0"}, {2, tag}, {70, "0"}, {73, "0"}, {280, "1"}})
            groups.push_back(g);
        groups.insert(groups.end(), after.begin(), after.end());
        return entity("ATTRIB", groups);
    };
    const struct {
        const char *name;
        Groups after; // the attribute's own groups
    } cases[] = {
        {"as release 2013 writes it", {}},
        {"as the DWG converter writes it", {{100, "AcDbXrecord"}, {280, "0"}, {70, "1"}}},
        {"as a CAD program writes it", {{71, "2"}, {72, "0"}, {11, "101"}, {21, "51"}, {31, "0"}}},
    };
    for (const auto &c : cases) {
        dxf::Maker m;
        m.block("CELL", dxf::Maker().polyline({{0, 0}, {40, 0}, {40, 10}, {0, 10}}, true))
            .raw(entity("INSERT", {{100, "AcDbBlockReference"}, {66, "1"}, {2, "CELL"}, {10, "100"}, {20, "50"},
                                   {30, "0"}}))
            .raw(attribute("DWG-001", "NUMBER", {}, c.after))
            .raw(attribute("1:100", "SCALE", {{72, "1"}, {11, "120"}, {21, "55"}, {31, "0"}}, c.after))
            .raw(entity("SEQEND", {}));
        for (const bool binary : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (binary ? ", binary" : ", ASCII"));
            const std::vector<TextItem> texts = textsOf(binary ? dxf::binaryDxf(m.bytes()) : m.bytes());
            EXPECT_EQ(texts.size(), 2u);
            if (texts.size() != 2)
                continue;
            EXPECT_EQ(texts[0].text, QStringLiteral("DWG-001"));
            EXPECT_EQ(texts[0].position, QPointF(101, 51));
            EXPECT_FALSE(texts[0].mirrored);
            EXPECT_EQ(texts[1].text, QStringLiteral("1:100"));
            expectText(texts[1], {{120, 55}, 3, 0, 1, TextAnchor::BaselineCentre});
        }
    }
}

// The attributes of an insert inside a block (a title block in a sheet's
// frame) stand in the block with it, and take the outer insert's transform.
TEST(TextPlacement, AttributesOfANestedInsertTakeTheOuterTransform)
{
    dxf::Maker inner;
    inner.raw(entity("INSERT", {{100, "AcDbBlockReference"}, {66, "1"}, {2, "EMPTY"}, {10, "0"}, {20, "0"}, {30, "0"}}))
        .raw(entity("ATTRIB", {{100, "AcDbText"}, {10, "0"}, {20, "0"}, {30, "0"}, {40, "2"}, {1, "X"}, {72, "2"},
                               {11, "10"}, {21, "0"}, {31, "0"}, {100, "AcDbAttribute"}, {2, "T"}, {70, "0"}}))
        .raw(entity("SEQEND", {}));
    dxf::Maker m;
    m.block("EMPTY", dxf::Maker()).block("OUTER", inner).insert("OUTER", {100, 0}, 2);
    const std::vector<TextItem> texts = textsOf(m.bytes());
    ASSERT_EQ(texts.size(), 1u);
    expectText(texts[0], {{120, 0}, 4, 0, 1, TextAnchor::BaselineRight});
}

// A drawing of release 2000 keeps its texts in the code page its header
// names (GBK here); a placed text is read in it too.
TEST(TextPlacement, APlacedTextKeepsTheDrawingsCodePage)
{
    dxf::Maker m;
    m.raw(entity("TEXT", {{100, "AcDbText"}, {10, "0"}, {20, "0"}, {40, "2"},
                          {1, codepage::toAnsi(QStringLiteral("图纸 %%c25"))}, {72, "1"}, {11, "5"}, {21, "5"}}));
    const std::vector<TextItem> texts = textsOf(m.bytes());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, QStringLiteral("图纸 Ø25"));
}

TEST(TextPlacement, CodesOfOneLineTextsBecomeTheirCharacters)
{
    EXPECT_EQ(ddvue::dxf::plainTextOf(QStringLiteral("%%c25 %%D90 %%p0.5 100%%% %%uunder%%u \\U+4E2D%%0652")),
              QStringLiteral("Ø25 °90 ±0.5 100% under 中A2"));
}

// The frame keeps what no angle and height can say: an uneven scale of a
// turned text leans its letters.
TEST(TextPlacement, AFrameSheared)
{
    ddvue::dxf::TextNote note;
    note.text = QStringLiteral("AB");
    // x axis along (2, 0), y axis along (1, 1): the letters lean 45° right.
    const std::optional<TextItem> t = ddvue::dxf::textInFrame(note, {0, 0}, {2, 0}, {1, 1});
    ASSERT_TRUE(t);
    EXPECT_NEAR(t->height, 1, 1e-12);
    EXPECT_NEAR(t->widthFactor, 2, 1e-12);
    EXPECT_NEAR(t->oblique, 45, 1e-9);
    EXPECT_FALSE(t->mirrored);
    EXPECT_FALSE(ddvue::dxf::textInFrame(note, {0, 0}, {0, 0}, {0, 1}));
    EXPECT_FALSE(ddvue::dxf::textInFrame(note, {0, 0}, {1, 0}, {2, 0}));
}

} // namespace
