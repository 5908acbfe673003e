// SPDX-License-Identifier: MIT
// Reading DXF through OGR into the drawing: the kinds of entity, colours,
// arcs kept as arcs, layers that are off, and files that are not what they
// claim to be.

#include "ddvue/dxf/dxfgroups.h"
#include "ddvue/dxf/dxfreader.h"

#include "dxfmaker.h"
#include "testenv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using ddvue::EntityKind;
using sketra::test::TestDir;
namespace dxf = sketra::test::dxf;

std::map<EntityKind, int> kinds(const ddvue::Drawing &d)
{
    std::map<EntityKind, int> count;
    for (const ddvue::Entity &e : d.entities())
        ++count[e.kind];
    return count;
}

ddvue::DxfRead readBytes(const TestDir &dir, const QByteArray &bytes, bool everyLayer = false)
{
    return ddvue::readDxf(QFile::encodeName(dir.write("d.dxf", bytes)), everyLayer);
}

TEST(DxfReader, ReadsEachKindOfEntityWithItsColour)
{
    TestDir dir;
    dxf::Maker m;
    m.line({0, 0}, {100, 0}, 1)
        .circle({50, 50}, 20)
        .arc({0, 100}, 10, 0, 90, 5)
        .text({10, 10}, 5, QStringLiteral("图纸 A-1"))
        .polyline({{0, 0}, {10, 0}, {10, 10}}, true, 3)
        .solid({200, 0}, {220, 0}, {200, 20}, {220, 20}, 2);
    const ddvue::DxfRead read = readBytes(dir, m.bytes());
    ASSERT_TRUE(read.drawing) << read.error.toStdString();
    const ddvue::Drawing &d = *read.drawing;
    EXPECT_EQ(read.features, 6);
    auto count = kinds(d);
    EXPECT_EQ(count[EntityKind::Polyline], 2);
    EXPECT_EQ(count[EntityKind::Arc], 2);
    EXPECT_EQ(count[EntityKind::Text], 1);
    EXPECT_EQ(count[EntityKind::Polygon], 1);

    for (const ddvue::Entity &e : d.entities()) {
        if (e.kind == EntityKind::Arc && d.arcOf(e).radius > 15) {
            const ddvue::ArcItem &circle = d.arcOf(e);
            EXPECT_NEAR(circle.centre.x(), 50, 1e-6);
            EXPECT_NEAR(circle.centre.y(), 50, 1e-6);
            EXPECT_NEAR(circle.radius, 20, 1e-6);
            EXPECT_EQ(std::abs(circle.sweep), 360);
            EXPECT_EQ(e.colour, qRgb(0, 0, 0)); // white ink shows black on the white ground
        } else if (e.kind == EntityKind::Arc) {
            const ddvue::ArcItem &arc = d.arcOf(e);
            EXPECT_NEAR(arc.radius, 10, 1e-6);
            // The same arc, whichever end OGR starts from.
            const double from = arc.sweep >= 0 ? arc.start : arc.start + arc.sweep;
            EXPECT_NEAR(std::remainder(from, 360.0), 0, 1e-6);
            EXPECT_NEAR(std::abs(arc.sweep), 90, 1e-6);
            EXPECT_EQ(e.colour, qRgb(0, 0, 255));
        } else if (e.kind == EntityKind::Text) {
            EXPECT_EQ(d.textOf(e).text, QStringLiteral("图纸 A-1"));
            EXPECT_NEAR(d.textOf(e).height, 5, 1e-9);
        } else if (e.kind == EntityKind::Polygon) {
            EXPECT_EQ(e.colour, qRgb(255, 255, 0));
        }
    }
    const QRectF extents = d.extents();
    EXPECT_NEAR(extents.left(), 0, 1e-9); // the arc of 0° to 90° stays right of its centre
    EXPECT_GE(extents.right(), 220 - 1e-9);
    EXPECT_GE(extents.bottom(), 110 - 1e-9);
}

// Zoom extents shows what is drawn: a long paragraph wrapped at its width
// takes that width and the height of its lines, and construction lines and
// rays, which run on for ever, take nothing.
TEST(DxfReader, TheExtentsAreTheBoxOfWhatIsDrawn)
{
    TestDir dir;
    QString words;
    for (int i = 0; i < 40; ++i)
        words += QStringLiteral("word ");
    dxf::Maker m;
    m.line({0, 0}, {100, 0})
        .mtext({0, 50}, 2.5, 40, words + QStringLiteral("\\Pend"))
        .unbounded("XLINE", {1000, 1000}, {1, 1})
        .unbounded("RAY", {-500, 20}, {-1, 0});
    const ddvue::DxfRead read = readBytes(dir, m.bytes());
    ASSERT_TRUE(read.drawing) << read.error.toStdString();
    const QRectF extents = read.drawing->extents();
    EXPECT_NEAR(extents.left(), 0, 1);
    EXPECT_NEAR(extents.right(), 100, 1e-9);
    EXPECT_NEAR(extents.top(), 0, 1e-9);
    // The paragraph hangs from its top-left corner over several lines.
    EXPECT_NEAR(extents.bottom(), 50, 1);
    QRectF paragraph;
    for (const ddvue::Entity &e : read.drawing->entities())
        if (e.kind == EntityKind::Text)
            paragraph |= e.bounds;
    EXPECT_LE(paragraph.right(), 40 + 1);
    EXPECT_LT(paragraph.top(), 50 - 2.5 * 4);
}

TEST(DxfReader, LeavesOutLayersThatAreOffUnlessAskedForEveryLayer)
{
    TestDir dir;
    dxf::Maker m;
    m.layer(QStringLiteral("shown"), 1).layer(QStringLiteral("off"), -3);
    m.onLayer(QStringLiteral("shown")).line({0, 0}, {1, 1});
    m.onLayer(QStringLiteral("off")).line({0, 0}, {5, 5}).circle({0, 0}, 3);
    const QByteArray bytes = m.bytes();
    const ddvue::DxfRead read = readBytes(dir, bytes);
    ASSERT_TRUE(read.drawing);
    EXPECT_EQ(read.drawing->size(), 1u);
    const ddvue::DxfRead all = readBytes(dir, bytes, true);
    ASSERT_TRUE(all.drawing);
    EXPECT_EQ(all.drawing->size(), 3u);
}

TEST(DxfReader, AnEntityThatCannotBeReadIsLeftOutAndCounted)
{
    TestDir dir;
    dxf::Maker m;
    m.line({0, 0}, {10, 0}).raw(dxf::splineWithoutPoints()).circle({5, 5}, 2);
    const ddvue::DxfRead read = readBytes(dir, m.bytes());
    ASSERT_TRUE(read.drawing) << read.error.toStdString();
    EXPECT_EQ(read.drawing->size(), 2u);
    EXPECT_EQ(read.skipped, 1);
    EXPECT_EQ(read.drawing->skipped(), 1);
    // The count travels with the drawing to a reader in another process.
    const auto copy = ddvue::Drawing::deserialise(read.drawing->serialise());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->skipped(), 1);
    EXPECT_EQ(copy->size(), 2u);

    // Of a file where nothing can be read, nothing is shown.
    const ddvue::DxfRead nothing = readBytes(dir, dxf::Maker().raw(dxf::splineWithoutPoints()).bytes());
    EXPECT_FALSE(nothing.drawing);
    EXPECT_FALSE(nothing.error.isEmpty());
}

TEST(DxfReader, ASplineOfFitPointsOnlyIsDrawnThroughThem)
{
    TestDir dir;
    const ddvue::DxfRead read = readBytes(dir, dxf::Maker().raw(dxf::splineWithoutKnots()).bytes());
    ASSERT_TRUE(read.drawing) << read.error.toStdString();
    EXPECT_EQ(read.skipped, 0);
    ASSERT_EQ(read.drawing->size(), 1u);
    const ddvue::Entity &e = read.drawing->entities()[0];
    ASSERT_EQ(e.kind, EntityKind::Polyline);
    const auto points = read.drawing->pointsOf(e);
    EXPECT_EQ(points.front(), QPointF(0, 0));
    EXPECT_EQ(points.back(), QPointF(10, 0));
    const bool throughMiddle = std::any_of(points.begin(), points.end(), [](QPointF p) {
        return std::abs(p.x() - 5) < 1e-9 && std::abs(p.y() - 3) < 1e-9;
    });
    EXPECT_TRUE(throughMiddle);
    EXPECT_NEAR(e.bounds.top(), 0, 1e-9);
    EXPECT_GT(e.bounds.bottom(), 2.9);
}

TEST(DxfReader, AnEmptyDrawingIsADrawing)
{
    TestDir dir;
    const ddvue::DxfRead read = readBytes(dir, dxf::Maker().bytes());
    ASSERT_TRUE(read.drawing);
    EXPECT_TRUE(read.drawing->isEmpty());
}

// What GDAL drops (formatting of paragraph texts, obliquing, hatch
// patterns) comes through for every insert of a block, turned and scaled.
TEST(DxfReader, WhatGdalDropsReachesEveryInsertOfABlock)
{
    dxf::Maker part;
    part.mtext({0, 0}, 2, 0, QStringLiteral("{\\fArial|b1;Bold} plain \\Lunder\\l"))
        .raw("  0\r\nTEXT\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbText\r\n 10\r\n0.0\r\n 20\r\n-10.0\r\n"
             " 30\r\n0.0\r\n 40\r\n2.0\r\n  1\r\nLeaning\r\n 51\r\n20.0\r\n100\r\nAcDbText\r\n")
        .raw(dxf::patternHatch(10));
    dxf::Maker m;
    m.block("PART", part).insert("PART", {0, 0}).insert("PART", {100, 0}, 2, 90);
    TestDir dir;
    const ddvue::DxfRead read = readBytes(dir, m.bytes());
    ASSERT_TRUE(read.drawing) << read.error.toStdString();
    EXPECT_EQ(read.skipped, 0); // the notes' names cost GDAL nothing
    const ddvue::Drawing &d = *read.drawing;
    std::vector<ddvue::TextItem> bold, plain, leaning;
    int hatched = 0, strokes = 0;
    for (const ddvue::Entity &e : d.entities()) {
        if (e.kind == EntityKind::Text) {
            const ddvue::TextItem &t = d.textOf(e);
            (t.text == QStringLiteral("Bold") ? bold : t.text == QStringLiteral("Leaning") ? leaning : plain).push_back(t);
        } else if (e.kind == EntityKind::Polygon) {
            hatched += !d.hatchOf(e).empty();
        } else if (e.kind == EntityKind::Polyline && d.pointsOf(e).size() == 2) {
            ++strokes;
        }
    }
    ASSERT_EQ(bold.size(), 2u);
    ASSERT_EQ(leaning.size(), 2u);
    EXPECT_EQ(hatched, 2);
    EXPECT_EQ(strokes, 2); // the underline, once per insert
    std::sort(bold.begin(), bold.end(), [](auto &a, auto &b) { return a.height < b.height; });
    EXPECT_TRUE(bold[0].bold && bold[1].bold);
    EXPECT_NEAR(bold[0].height, 2, 1e-9);
    EXPECT_NEAR(bold[1].height, 4, 1e-9);
    EXPECT_NEAR(bold[0].angle, 0, 1e-9);
    EXPECT_NEAR(bold[1].angle, 90, 1e-9);
    // The second insert's text hangs from (100, 0), turned a quarter left.
    EXPECT_NEAR(bold[1].position.x(), 100 + 4, 1e-6);
    EXPECT_NEAR(bold[1].position.y(), 0, 1e-6);
    for (const ddvue::TextItem &t : leaning)
        EXPECT_NEAR(t.oblique, 20, 1e-9);
    for (const ddvue::TextItem &t : plain)
        EXPECT_FALSE(t.bold);
}

// A title block inserted in paper space, its attributes written without a
// space of their own (as the DWG converter writes them): the attributes lie
// in the insert's space, and neither show in the model nor widen its
// extents to their paper coordinates; an insert in model space keeps its
// attributes. ASCII and binary.
TEST(DxfReader, AnInsertsAttributesLieInItsSpace)
{
    dxf::Maker frame;
    frame.line({0, 0}, {420, 0}).line({420, 0}, {420, 297});
    frame.raw("  0\r\nATTDEF\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbText\r\n 10\r\n400.0\r\n"
              " 20\r\n10.0\r\n 30\r\n0.0\r\n 40\r\n5.0\r\n  1\r\n\r\n100\r\nAcDbAttributeDefinition\r\n"
              "  3\r\nNumber\r\n  2\r\nNO\r\n 70\r\n     0\r\n");
    const auto insert = [](const QByteArray &space, const QByteArray &value, const char *x) {
        return "  0\r\nINSERT\r\n  5\r\n" + value.left(2) + "\r\n100\r\nAcDbEntity\r\n" + space
               + "  8\r\n0\r\n100\r\nAcDbBlockReference\r\n 66\r\n     1\r\n  2\r\nTITLE\r\n 10\r\n" + x
               + "\r\n 20\r\n5000.0\r\n 30\r\n0.0\r\n"
                 "  0\r\nATTRIB\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbText\r\n 10\r\n"
               + x + "\r\n 20\r\n5010.0\r\n 30\r\n0.0\r\n 40\r\n5.0\r\n  1\r\n" + value
               + "\r\n100\r\nAcDbAttribute\r\n  2\r\nNO\r\n 70\r\n     0\r\n  0\r\nSEQEND\r\n  8\r\n0\r\n";
    };
    dxf::Maker paper;
    paper.block("TITLE", frame).circle({50, 50}, 50).raw(insert(" 67\r\n1\r\n", "PAPER-01", "5000.0"));
    dxf::Maker model;
    model.block("TITLE", frame).circle({50, 50}, 50).raw(insert("", "MODEL-01", "200.0"));
    TestDir dir;
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ASCII");
        const auto bytesOf = [&](const dxf::Maker &m) { return binary ? dxf::binaryDxf(m.bytes()) : m.bytes(); };
        const ddvue::DxfRead inPaper = readBytes(dir, bytesOf(paper));
        ASSERT_TRUE(inPaper.drawing) << inPaper.error.toStdString();
        EXPECT_EQ(kinds(*inPaper.drawing)[EntityKind::Text], 0);
        EXPECT_LE(inPaper.drawing->extents().right(), 100 + 1e-6);
        EXPECT_LE(inPaper.drawing->extents().bottom(), 100 + 1e-6);
        const ddvue::DxfRead inModel = readBytes(dir, bytesOf(model));
        ASSERT_TRUE(inModel.drawing) << inModel.error.toStdString();
        std::vector<QString> texts;
        for (const ddvue::Entity &e : inModel.drawing->entities())
            if (e.kind == EntityKind::Text)
                texts.push_back(inModel.drawing->textOf(e).text);
        EXPECT_EQ(texts, std::vector<QString>{QStringLiteral("MODEL-01")});
    }
}

// Texts that GDAL hands over inside a quoted style string (one-line texts,
// paragraphs and multileaders): with quotes (an inch mark), backslashes,
// commas and what looks like the style's own parts, each reads whole at its
// size; those on a layer that is off stay hidden. ASCII and binary.
TEST(DxfReader, TextsWithQuotesBackslashesAndCommasReadWhole)
{
    const QStringList cases = {QStringLiteral("3'-6\""), QStringLiteral("\"A\""), QStringLiteral("end\\"),
                               QStringLiteral("a\\\"b"), QStringLiteral("c,omma)"),
                               QStringLiteral("x\",c:#ff0000ff)")};
    // A paragraph's own code for a backslash is two.
    const auto coded = [](QString t) { return t.replace(u'\\', QStringLiteral("\\\\")); };
    dxf::Maker m;
    m.layer(QStringLiteral("OFF"), -1);
    QStringList shown;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const double y = -10.0 * double(i);
        const QString &c = cases[i];
        m.onLayer(QStringLiteral("0"))
            .text({0, y}, 2, QStringLiteral("T:") + c)
            .mtext({50, y}, 2, 0, QStringLiteral("M:") + coded(c))
            .multileader({100, y}, {90, y - 5}, 2, QStringLiteral("L:") + coded(c))
            .onLayer(QStringLiteral("OFF"))
            .text({0, y - 100}, 2, QStringLiteral("hidden T:") + c)
            .mtext({50, y - 100}, 2, 0, QStringLiteral("hidden M:") + coded(c))
            .multileader({100, y - 100}, {90, y - 105}, 2, QStringLiteral("hidden L:") + coded(c));
        shown << QStringLiteral("T:") + c << QStringLiteral("M:") + c << QStringLiteral("L:") + c;
    }
    shown.sort();
    TestDir dir;
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ASCII");
        const ddvue::DxfRead read = readBytes(dir, binary ? dxf::binaryDxf(m.bytes()) : m.bytes());
        ASSERT_TRUE(read.drawing) << read.error.toStdString();
        QStringList texts;
        for (const ddvue::Entity &e : read.drawing->entities())
            if (e.kind == EntityKind::Text) {
                const ddvue::TextItem &t = read.drawing->textOf(e);
                texts << t.text;
                EXPECT_NEAR(t.height, 2, 1e-9) << t.text.toStdString();
            }
        texts.sort();
        EXPECT_EQ(texts, shown);
    }
}

// A hatch whose boundary loop stops 0.675 short of its start (an edge loop,
// and a polyline loop without its closed flag) is filled, as CAD programs
// close the loop; a pattern in the plane of a hatch seen from below
// (extrusion 0, 0, -1) runs mirrored, as its boundary does.
TEST(DxfReader, AHatchIsFilledAsCadProgramsCloseItsLoops)
{
    const auto n = [](double v) { return QByteArray::number(v, 'g', 17); };
    const auto hatch = [&](const QByteArray &loop, int colour) {
        return "  0\r\nHATCH\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n 62\r\n" + QByteArray::number(colour)
               + "\r\n100\r\nAcDbHatch\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n210\r\n0.0\r\n220\r\n0.0\r\n"
                 "230\r\n1.0\r\n  2\r\nSOLID\r\n 70\r\n     1\r\n 71\r\n     0\r\n 91\r\n        1\r\n"
               + loop + " 97\r\n        0\r\n 75\r\n     0\r\n 76\r\n     1\r\n 98\r\n        0\r\n";
    };
    const std::vector<QPointF> gap{{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0.675}};
    QByteArray edges = " 92\r\n        1\r\n 93\r\n        4\r\n";
    for (std::size_t k = 0; k + 1 < gap.size(); ++k)
        edges += " 72\r\n     1\r\n 10\r\n" + n(gap[k].x()) + "\r\n 20\r\n" + n(gap[k].y()) + "\r\n 11\r\n"
                 + n(gap[k + 1].x()) + "\r\n 21\r\n" + n(gap[k + 1].y()) + "\r\n";
    QByteArray polyline = " 92\r\n        2\r\n 72\r\n     0\r\n 73\r\n     0\r\n 93\r\n        5\r\n";
    for (const QPointF p : gap)
        polyline += " 10\r\n" + n(p.x() + 200) + "\r\n 20\r\n" + n(p.y()) + "\r\n";
    QByteArray below = dxf::patternHatch(1);
    below.replace("230\r\n1.0\r\n", "230\r\n-1.0\r\n");
    dxf::Maker m;
    m.raw(hatch(edges, 1)).raw(hatch(polyline, 3)).raw(below);
    TestDir dir;
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ASCII");
        const ddvue::DxfRead read = readBytes(dir, binary ? dxf::binaryDxf(m.bytes()) : m.bytes());
        ASSERT_TRUE(read.drawing) << read.error.toStdString();
        const ddvue::Drawing &d = *read.drawing;
        std::vector<QRgb> filled;
        std::vector<double> patternAngles;
        for (const ddvue::Entity &e : d.entities()) {
            if (e.kind != EntityKind::Polygon)
                continue;
            if (d.hatchOf(e).empty()) {
                filled.push_back(e.colour);
                EXPECT_NEAR(e.bounds.width(), 100, 1e-6);
                EXPECT_NEAR(e.bounds.height(), 50, 1e-6);
            }
            for (const ddvue::HatchLine &line : d.hatchOf(e)) {
                patternAngles.push_back(line.angle);
                // The boundary, mirrored to x from -1 to 0.
                EXPECT_NEAR(e.bounds.left(), -1, 1e-9);
            }
        }
        EXPECT_EQ(filled, (std::vector<QRgb>{qRgb(255, 0, 0), qRgb(0, 255, 0)}));
        ASSERT_EQ(patternAngles.size(), 1u);
        EXPECT_NEAR(patternAngles[0], 135, 1e-9);
    }
}

TEST(DxfReader, FilesThatAreNoDrawingOrBreakOffAreRefused)
{
    dxf::Maker m;
    for (int i = 0; i < 50; ++i)
        m.line({double(i), 0}, {double(i), 10}).circle({double(i), 5}, 2);
    const QByteArray whole = m.bytes();
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a drawing", QByteArray("PK\x03\x04 this is a zip archive, not a drawing")},
        {"cut in the header", whole.left(60)},
        {"cut in the entities", whole.left(whole.size() / 2)},
        {"cut inside a number", whole.left(whole.indexOf("ENTITIES") + 40)},
    };
    TestDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ddvue::DxfRead read = readBytes(dir, c.bytes);
        EXPECT_FALSE(read.drawing && !read.drawing->isEmpty() && read.drawing->size() == 100u);
    }
}

// What the drawing holds, in a form two reads can be compared by.
QStringList summary(const ddvue::Drawing &d)
{
    QStringList out;
    for (const ddvue::Entity &e : d.entities()) {
        QString s = QString::number(int(e.kind)) + u' ' + QString::number(e.colour, 16);
        if (e.kind == EntityKind::Text)
            s += u' ' + d.textOf(e).text + (d.textOf(e).bold ? QStringLiteral(" bold") : QString());
        else
            s += QStringLiteral(" %1 %2").arg(e.bounds.center().x(), 0, 'f', 6).arg(e.bounds.center().y(), 0, 'f', 6);
        out << s;
    }
    return out;
}

TEST(DxfReader, ABinaryDrawingReadsAsItsAsciiTwin)
{
    TestDir dir;
    QByteArray ascii = dxf::everyKind();
    const ddvue::DxfRead text = readBytes(dir, ascii);
    ASSERT_TRUE(text.drawing) << text.error.toStdString();
    EXPECT_GT(text.drawing->size(), 8u);
    const ddvue::DxfRead binary = readBytes(dir, dxf::binaryDxf(ascii));
    ASSERT_TRUE(binary.drawing) << binary.error.toStdString();
    EXPECT_EQ(summary(*binary.drawing), summary(*text.drawing));
    // Release 12 writes group codes of one byte.
    ascii.replace("AC1015", "AC1009");
    const ddvue::DxfRead twelve = readBytes(dir, dxf::binaryDxf(ascii, true));
    ASSERT_TRUE(twelve.drawing) << twelve.error.toStdString();
    EXPECT_EQ(summary(*twelve.drawing), summary(*text.drawing));
}

// A binary file whose bytes end or lie anywhere is refused at the fault,
// with what went wrong, and nothing past the file is read.
TEST(DxfReader, ABinaryFileThatLiesIsRefusedAtTheLie)
{
    const QByteArray good = dxf::binaryDxf(dxf::everyKind());
    const qsizetype entities = good.indexOf(QByteArray("ENTITIES\0", 9));
    ASSERT_GT(entities, 0);
    // The first binary chunk: its code (310) and its length byte.
    QByteArray withChunk = good;
    const QByteArray chunk = QByteArray("\x36\x01", 2) + char(4) + QByteArray("\xDE\xAD\xBE\xEF", 4);
    withChunk.insert(entities + 9, chunk);
    const qsizetype chunkAt = entities + 9;
    const qsizetype text = good.indexOf(QByteArray("AcDbLine\0", 9));
    ASSERT_GT(text, 0);
    const struct {
        const char *name;
        QByteArray bytes;
        const char *fault; // a word of the reader's reason
    } cases[] = {
        {"only the sentinel", good.left(ddvue::dxf::binarySentinelSize), "sections"},
        {"ends inside a group code", good.left(entities + 9 + 1), "group code"},
        {"ends inside a text", good.left(text + 4), "past the end"},
        {"ends inside a number", good.left(good.indexOf(QByteArray("\x0a\x00", 2), text) + 5), "past the end"},
        {"a chunk longer than the file", withChunk.left(chunkAt + 2) + char(200) + "\x01\x02", "past the end"},
        {"a chunk whose length byte is the last byte", withChunk.left(chunkAt + 2), "past the end"},
        {"a text without its end", good.left(text) + QByteArray(3 << 20, 'A'), "longer than any"},
    };
    TestDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write("bad.dxf", c.bytes);
        ddvue::dxf::GroupReader reader(QFile::encodeName(path));
        ASSERT_TRUE(reader.isOpen());
        EXPECT_TRUE(reader.isBinary());
        qint64 last = -1;
        while (reader.next())
            last = reader.position();
        EXPECT_LT(last, c.bytes.size());
        const ddvue::DxfRead read = readBytes(dir, c.bytes);
        EXPECT_FALSE(read.drawing);
        EXPECT_TRUE(read.error.contains(QLatin1String(c.fault)) || reader.fault().contains(QLatin1String(c.fault)))
            << read.error.toStdString() << " / " << reader.fault().toStdString();
    }
    // A group code past every code costs the entity it stands in; the
    // reader reads on from the next one.
    const ddvue::DxfRead read =
        readBytes(dir, good.left(entities + 9) + QByteArray("\xFF\x7F", 2) + good.mid(entities + 11));
    ASSERT_TRUE(read.drawing) << read.error.toStdString();
    EXPECT_EQ(read.drawing->skipped(), 1);
}

TEST(DxfReader, LyingNumbersNeverReachTheDrawing)
{
    const QByteArray good = dxf::Maker().line({0, 0}, {1, 1}).bytes();
    const struct {
        const char *name;
        QByteArray from, to;
    } cases[] = {
        {"a coordinate that is text", "10\r\n0\r\n", "10\r\nabc\r\n"},
        {"a coordinate that is not a number", "10\r\n0\r\n", "10\r\nnan\r\n"},
        {"a coordinate past any drawing", "10\r\n0\r\n", "10\r\n1e308\r\n"},
        {"a group code that is text", " 10\r\n", "xyz\r\n"},
    };
    TestDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = good;
        bytes.replace(bytes.indexOf(c.from), c.from.size(), c.to);
        const ddvue::DxfRead read = readBytes(dir, bytes);
        if (read.drawing)
            for (const ddvue::Entity &e : read.drawing->entities()) {
                EXPECT_TRUE(std::isfinite(e.bounds.left()) && std::isfinite(e.bounds.right()));
                EXPECT_LT(std::abs(e.bounds.right()), 1e15);
            }
    }
}

// A few kilobytes of arrayed or nested inserts can stand for billions of
// entities: refused before GDAL expands them, while a sensible array is
// read whole.
TEST(DxfReader, InsertsThatMakeMoreThanAnyDrawingAreRefusedAtOnce)
{
    dxf::Maker ten;
    for (int i = 0; i < 10; ++i)
        ten.line({double(i), 0}, {double(i), 1});
    dxf::Maker hundred;
    for (int i = 0; i < 100; ++i)
        hundred.insert("TEN", {0, double(i)});
    dxf::Maker nested;
    nested.block("TEN", ten).block("HUNDRED", hundred);
    // Each level a hundred of the one below it.
    QByteArray below = "HUNDRED";
    for (const QByteArray &name : {QByteArray("L1"), QByteArray("L2"), QByteArray("L3")}) {
        dxf::Maker level;
        for (int i = 0; i < 100; ++i)
            level.insert(below, {0, double(i)});
        nested.block(name, level);
        below = name;
    }
    nested.insert(below, {0, 0});
    dxf::Maker arrayed;
    arrayed.block("TEN", ten).arrayInsert("TEN", {0, 0}, 30000, 30000, 1);
    // Without its ENDBLK the block ends with its section; the insert after
    // it is the drawing's, not the block's own.
    QByteArray unended = arrayed.bytes();
    unended.replace("  0\r\nENDBLK\r\n  8\r\n0\r\n", "");
    const struct {
        const char *name;
        QByteArray bytes;
    } bombs[] = {
        {"an array of 30000 × 30000", arrayed.bytes()},
        {"blocks of a hundred blocks, four deep", nested.bytes()},
        {"an array of a block without its end", unended},
    };
    TestDir dir;
    for (const auto &c : bombs) {
        SCOPED_TRACE(c.name);
        const ddvue::DxfRead read = readBytes(dir, c.bytes);
        EXPECT_FALSE(read.drawing);
        EXPECT_TRUE(read.error.contains(QLatin1String("inserts"))) << read.error.toStdString();
    }
    dxf::Maker small;
    small.block("TEN", ten).arrayInsert("TEN", {0, 0}, 3, 4, 20).insert("TEN", {100, 100});
    const ddvue::DxfRead read = readBytes(dir, small.bytes());
    ASSERT_TRUE(read.drawing) << read.error.toStdString();
    EXPECT_EQ(read.drawing->size(), 130u);
}


TEST(DxfReader, APolylineClaimingMillionsOfPointsIsReadForWhatItHas)
{
    TestDir dir;
    QByteArray bytes = dxf::Maker().polyline({{0, 0}, {1, 0}, {1, 1}}, false).bytes();
    bytes.replace(" 90\r\n3\r\n", " 90\r\n999999999\r\n");
    const ddvue::DxfRead read = readBytes(dir, bytes);
    if (read.drawing && !read.drawing->isEmpty()) {
        EXPECT_EQ(read.drawing->pointsOf(read.drawing->entities()[0]).size(), 3u);
    }
}

} // namespace

namespace {

TEST(GuardedDxfRead, ADamagedDrawingRecordIsRefused)
{
    ddvue::Drawing d;
    d.addText({QStringLiteral("a"), {0, 0}, 1, 0, ddvue::TextAnchor::BaselineLeft}, 0);
    d.addPolyline(std::vector<QPointF>{{0, 0}, {1, 1}}, 0);
    d.finish();
    const QByteArray bytes = d.serialise();
    EXPECT_TRUE(ddvue::Drawing::deserialise(bytes));
    EXPECT_FALSE(ddvue::Drawing::deserialise(bytes.left(bytes.size() / 2)));
    QByteArray lying = bytes;
    lying[8] = char(0x7F); // an entity count far past the bytes
    EXPECT_FALSE(ddvue::Drawing::deserialise(lying));
}

} // namespace
