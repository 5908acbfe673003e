// SPDX-License-Identifier: MIT
// Paragraph texts and Chinese texts as the reader hands them to the view:
// the values of an MTEXT of release 2018 and later (whose "Embedded Object"
// repeats codes with other meanings), its columns, and CJK characters as
// wide as their text style draws them.

#include "ddvue/dxf/dxfreader.h"
#include "ddvue/dxf/mtextlayout.h"

#include "ddvue/document/document.h"
#include "ddvue/load/loadjob.h"

#include "dxfmaker.h"
#include "testenv.h"
#include "viewertest.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

using ddvue::FaceKind;
using ddvue::EntityKind;
using sketra::test::TestDir;
namespace dxf = sketra::test::dxf;

// An MTEXT as release 2018 writes it: its own values, then the embedded
// part whose 40, 41, 71 and 44 mean the column layout.
QByteArray r2018Paragraph(const QByteArray &content, const QByteArray &embedded)
{
    return "  0\r\nMTEXT\r\n  5\r\n2D\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbMText\r\n"
           " 10\r\n100.0\r\n 20\r\n50.0\r\n 30\r\n0.0\r\n 40\r\n1.0\r\n 41\r\n10.0\r\n 46\r\n4.0\r\n 71\r\n     1\r\n"
           "  1\r\n" + content + "\r\n"
           "101\r\nEmbedded Object\r\n 70\r\n     1\r\n 10\r\n1.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n"
           " 11\r\n100.0\r\n 21\r\n50.0\r\n 31\r\n0.0\r\n" + embedded;
}

struct Placed {
    QString text;
    QPointF at;
    double height;
    ddvue::TextFace face;
};

std::map<QString, Placed> runsOf(const ddvue::Drawing &d)
{
    std::map<QString, Placed> runs;
    for (const ddvue::Entity &e : d.entities())
        if (e.kind == EntityKind::Text) {
            const ddvue::TextItem &t = d.textOf(e);
            runs[t.text] = {t.text, t.position, t.height, t.face};
        }
    return runs;
}

ddvue::DxfRead read(const TestDir &dir, const QByteArray &bytes, const char *name)
{
    return ddvue::readDxf(QFile::encodeName(dir.write(QString::fromLatin1(name), bytes)), false);
}

TEST(ParagraphReading, AnR2018ParagraphKeepsItsOwnValuesAndItsColumnsStandSideBySide)
{
    // Lines 1 high, 1.667 apart, from the top-left corner at (100, 50);
    // columns 4 high, 10 wide, 1 apart: two lines to a column.
    const QByteArray content = "l1\\Pl2\\Pl3\\Pl4";
    const struct {
        const char *name;
        QByteArray embedded;
        std::vector<QPointF> starts;
    } cases[] = {
        {"no columns",
         " 40\r\n20.0\r\n 41\r\n0.0\r\n 42\r\n20.0\r\n 43\r\n8.0\r\n 71\r\n     0\r\n 72\r\n     0\r\n"
         " 44\r\n20.0\r\n 45\r\n0.0\r\n 73\r\n     0\r\n 74\r\n     0\r\n",
         {{100, 49}, {100, 47.333}, {100, 45.666}, {100, 43.999}}},
        // The DWG converter's: one dynamic column whose height is negative.
        {"the DWG converter's",
         " 40\r\n10.0\r\n 41\r\n0.0\r\n 42\r\n0.6\r\n 43\r\n2.6\r\n 71\r\n     2\r\n 72\r\n     1\r\n"
         " 44\r\n10.0\r\n 45\r\n3.18\r\n 73\r\n     0\r\n 74\r\n     0\r\n 46\r\n-0.6\r\n",
         {{100, 49}, {100, 47.333}, {100, 45.666}, {100, 43.999}}},
        {"static columns",
         " 40\r\n10.0\r\n 41\r\n4.0\r\n 42\r\n21.0\r\n 43\r\n4.0\r\n 71\r\n     1\r\n 72\r\n     2\r\n"
         " 44\r\n10.0\r\n 45\r\n1.0\r\n 73\r\n     0\r\n 74\r\n     0\r\n",
         {{100, 49}, {100, 47.333}, {111, 49}, {111, 47.333}}},
        {"dynamic columns of their own heights",
         " 40\r\n10.0\r\n 41\r\n0.0\r\n 42\r\n21.0\r\n 43\r\n4.0\r\n 71\r\n     2\r\n 72\r\n     2\r\n"
         " 44\r\n10.0\r\n 45\r\n1.0\r\n 73\r\n     0\r\n 74\r\n     0\r\n 46\r\n2.0\r\n 46\r\n0.0\r\n",
         {{100, 49}, {111, 49}, {111, 47.333}, {111, 45.666}}},
    };
    TestDir dir;
    for (const auto &c : cases) {
        const QByteArray ascii = dxf::Maker().raw(r2018Paragraph(content, c.embedded)).bytes();
        for (const bool binary : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (binary ? " binary" : " ASCII"));
            const ddvue::DxfRead r = read(dir, binary ? dxf::binaryDxf(ascii) : ascii, "r2018.dxf");
            ASSERT_TRUE(r.drawing) << r.error.toStdString();
            const std::map<QString, Placed> runs = runsOf(*r.drawing);
            ASSERT_EQ(runs.size(), 4u);
            for (int i = 0; i < 4; ++i) {
                const auto found = runs.find(QStringLiteral("l%1").arg(i + 1));
                ASSERT_NE(found, runs.end()) << i;
                EXPECT_NEAR(found->second.height, 1, 1e-9);
                EXPECT_NEAR(found->second.at.x(), c.starts[i].x(), 1e-6) << "l" << i + 1;
                EXPECT_NEAR(found->second.at.y(), c.starts[i].y(), 1e-6) << "l" << i + 1;
            }
        }
    }
}

// Releases 2007 to 2013: the columns in the first column's extension data,
// each later column an entity of its own, whose own width is not the
// column's.
TEST(ParagraphReading, ColumnsOfRelease2007StandSideBySideAtTheirWidth)
{
    const QByteArray columnInfo =
        "1001\r\nACAD\r\n1000\r\nACAD_MTEXT_COLUMN_INFO_BEGIN\r\n1070\r\n75\r\n1070\r\n2\r\n1070\r\n79\r\n"
        "1070\r\n0\r\n1070\r\n76\r\n1070\r\n2\r\n1070\r\n78\r\n1070\r\n0\r\n1070\r\n48\r\n1040\r\n10.0\r\n"
        "1070\r\n49\r\n1040\r\n1.0\r\n1070\r\n50\r\n1070\r\n2\r\n1040\r\n2.0\r\n1040\r\n30.0\r\n"
        "1000\r\nACAD_MTEXT_COLUMN_INFO_END\r\n1000\r\nACAD_MTEXT_COLUMNS_BEGIN\r\n1070\r\n47\r\n1070\r\n2\r\n"
        "1005\r\n2E\r\n1005\r\n2F\r\n1000\r\nACAD_MTEXT_COLUMNS_END\r\n";
    const auto mtext = [](const QByteArray &handle, double x, double width, const QByteArray &content) {
        return "  0\r\nMTEXT\r\n  5\r\n" + handle + "\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbMText\r\n 10\r\n"
               + QByteArray::number(x) + "\r\n 20\r\n50.0\r\n 30\r\n0.0\r\n 40\r\n1.0\r\n 41\r\n" + QByteArray::number(width)
               + "\r\n 71\r\n     1\r\n  1\r\n" + content + "\r\n";
    };
    // Dynamic columns of heights 2 and 30: one line in the first.
    const QByteArray bytes = dxf::Maker()
                                 .raw(mtext("2D", 100, 10, "l1\\Pl2\\Pl3") + columnInfo)
                                 .raw(mtext("2F", 122, 64, "far away words wrap here"))
                                 .bytes();
    TestDir dir;
    const ddvue::DxfRead r = read(dir, bytes, "r2007.dxf");
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    const std::map<QString, Placed> runs = runsOf(*r.drawing);
    const struct {
        const char *text;
        QPointF at;
    } expected[] = {{"l1", {100, 49}}, {"l2", {111, 49}}, {"l3", {111, 47.333}}};
    for (const auto &e : expected) {
        const auto found = runs.find(QString::fromLatin1(e.text));
        ASSERT_NE(found, runs.end()) << e.text;
        EXPECT_NEAR(found->second.at.x(), e.at.x(), 1e-6) << e.text;
        EXPECT_NEAR(found->second.at.y(), e.at.y(), 1e-6) << e.text;
    }
    // The later column wraps at the columns' width of 10, not its own 64.
    const ddvue::dxf::MTextLayout column = ddvue::dxf::layoutMText(QStringLiteral("far away words wrap here"), {1, 10, 1, 1});
    ASSERT_GT(column.lines.size(), 1);
    for (const ddvue::dxf::MTextRun &e : column.runs) {
        const auto found = runs.find(e.text);
        ASSERT_NE(found, runs.end()) << e.text.toStdString();
        EXPECT_NEAR(found->second.at.x(), 122 + e.at.x(), 1e-6) << e.text.toStdString();
        EXPECT_NEAR(found->second.at.y(), 50 + e.at.y(), 1e-6) << e.text.toStdString();
    }
}

// A paragraph in three columns of 10 with gutters of 1, 32 in all, which a
// CAD program writes as the entity's own width: each column wraps at 10 and
// stands 11 right of the one before. The column width is the embedded
// part's (release 2018) or the extension's (2007 to 2013); a static layout
// that does not give it shares the whole among its columns.
TEST(ParagraphReading, EachColumnWrapsAtTheColumnWidth)
{
    QStringList words;
    for (int i = 1; i <= 15; ++i)
        words << QStringLiteral("w%1").arg(i);
    const QString content = words.join(u' ');
    ddvue::dxf::MTextFrame frame{1, 10, 1, 1};
    frame.columns.kind = ddvue::dxf::MTextColumns::Kind::Static;
    frame.columns.count = 3;
    frame.columns.gutter = 1;
    frame.columns.height = 4;
    const ddvue::dxf::MTextLayout expected = ddvue::dxf::layoutMText(content, frame);
    // Words in each column, none past its width.
    std::set<int> columns;
    for (const ddvue::dxf::MTextRun &e : expected.runs) {
        const int column = int(e.at.x() / 11);
        ASSERT_LT(e.at.x() - 11 * column, 10) << e.text.toStdString();
        columns.insert(column);
    }
    ASSERT_EQ(columns, (std::set<int>{0, 1, 2}));
    const QByteArray paragraph = "  0\r\nMTEXT\r\n  5\r\n2D\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbMText\r\n"
                                 " 10\r\n100.0\r\n 20\r\n50.0\r\n 30\r\n0.0\r\n 40\r\n1.0\r\n 41\r\n32.0\r\n"
                                 " 46\r\n4.0\r\n 71\r\n     1\r\n  1\r\n"
                                 + content.toLatin1() + "\r\n";
    const auto embedded = [](const QByteArray &columnWidth) {
        return "101\r\nEmbedded Object\r\n 70\r\n     1\r\n 10\r\n1.0\r\n 20\r\n0.0\r\n 30\r\n0.0\r\n"
               " 11\r\n100.0\r\n 21\r\n50.0\r\n 31\r\n0.0\r\n 40\r\n32.0\r\n 41\r\n4.0\r\n 42\r\n32.0\r\n"
               " 43\r\n4.0\r\n 71\r\n     1\r\n 72\r\n     3\r\n 44\r\n" + columnWidth + "\r\n 45\r\n1.0\r\n"
               " 73\r\n     0\r\n 74\r\n     0\r\n";
    };
    const QByteArray extension =
        "1001\r\nACAD\r\n1000\r\nACAD_MTEXT_COLUMN_INFO_BEGIN\r\n1070\r\n75\r\n1070\r\n1\r\n1070\r\n76\r\n"
        "1070\r\n3\r\n1070\r\n48\r\n1040\r\n10.0\r\n1070\r\n49\r\n1040\r\n1.0\r\n"
        "1000\r\nACAD_MTEXT_COLUMN_INFO_END\r\n1000\r\nACAD_MTEXT_DEFINED_HEIGHT_BEGIN\r\n1070\r\n46\r\n"
        "1040\r\n4.0\r\n1000\r\nACAD_MTEXT_DEFINED_HEIGHT_END\r\n";
    const struct {
        const char *name;
        QByteArray entity;
    } cases[] = {
        {"release 2018", paragraph + embedded("10.0")},
        {"release 2018 without the column width", paragraph + embedded("0.0")},
        {"releases 2007 to 2013", paragraph + extension},
    };
    TestDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ddvue::DxfRead r = read(dir, dxf::Maker().raw(c.entity).bytes(), "columns.dxf");
        ASSERT_TRUE(r.drawing) << r.error.toStdString();
        const std::map<QString, Placed> runs = runsOf(*r.drawing);
        EXPECT_EQ(runs.size(), expected.runs.size());
        for (const ddvue::dxf::MTextRun &e : expected.runs) {
            const auto found = runs.find(e.text);
            if (found == runs.end()) {
                ADD_FAILURE() << e.text.toStdString() << " is not drawn";
                continue;
            }
            EXPECT_NEAR(found->second.at.x(), 100 + e.at.x(), 1e-6) << e.text.toStdString();
            EXPECT_NEAR(found->second.at.y(), 50 + e.at.y(), 1e-6) << e.text.toStdString();
        }
    }
}

TEST(ParagraphReading, AnR2018ParagraphWrapsAtItsOwnWidth)
{
    // The embedded part's 41 (0) and 40 (30) would leave it unwrapped and
    // 30 high.
    const QString words = QStringLiteral("one two three four");
    const ddvue::dxf::MTextLayout expected = ddvue::dxf::layoutMText(words, {1, 10, 1, 1});
    ASSERT_GT(expected.lines.size(), 1);
    const QByteArray embedded = " 40\r\n30.0\r\n 41\r\n0.0\r\n 42\r\n30.0\r\n 43\r\n8.0\r\n 71\r\n     0\r\n"
                                " 72\r\n     0\r\n 44\r\n30.0\r\n 45\r\n0.0\r\n 73\r\n     0\r\n 74\r\n     0\r\n";
    TestDir dir;
    const ddvue::DxfRead r = read(dir, dxf::Maker().raw(r2018Paragraph(words.toUtf8(), embedded)).bytes(), "wrap.dxf");
    ASSERT_TRUE(r.drawing) << r.error.toStdString();
    const std::map<QString, Placed> runs = runsOf(*r.drawing);
    ASSERT_EQ(runs.size(), expected.runs.size());
    for (const ddvue::dxf::MTextRun &e : expected.runs) {
        SCOPED_TRACE(e.text.toStdString());
        const auto found = runs.find(e.text);
        ASSERT_NE(found, runs.end());
        EXPECT_NEAR(found->second.at.x(), 100 + e.at.x(), 1e-6);
        EXPECT_NEAR(found->second.at.y(), 50 + e.at.y(), 1e-6);
        EXPECT_NEAR(found->second.height, 1, 1e-9);
    }
}

// The DWG converter writes the embedded part for every MTEXT of a drawing
// saved by release 2018 or later, its 40 the width and its 71 centred: the
// two paragraphs "Mtext^Jline1…" are 4 high and hang from their top left
// (11.82, 78.71) and top right (88.18, 78.71) corners.
TEST(ParagraphReading, TheParagraphsOfAConverted2018DrawingKeepTheirOwnValues)
{
    const QString drawing = sketra::test::viewer::fixture(QStringLiteral("drawings/export_sample.dwg"));
    if (drawing.isEmpty() || !sketra::test::dwgConverterPresent())
        GTEST_SKIP() << "the fixtures or the DWG converter are not there";
    TestDir dir;
    ddvue::Document document;
    QString detail;
    ASSERT_FALSE(ddvue::loadNow(document, drawing, sketra::test::viewer::patient(sketra::test::viewer::realSetup()),
                                ddvue::DxfCache(dir.path(QStringLiteral("cache"))), &detail))
        << detail.toStdString();
    std::vector<ddvue::TextItem> firsts;
    for (const ddvue::Entity &e : document.drawing().entities())
        if (e.kind == EntityKind::Text && document.drawing().textOf(e).text == QStringLiteral("Mtext"))
            firsts.push_back(document.drawing().textOf(e));
    ASSERT_EQ(firsts.size(), 2u);
    std::sort(firsts.begin(), firsts.end(), [](auto &a, auto &b) { return a.position.x() < b.position.x(); });
    const double top = 78.70921581055393;
    for (const ddvue::TextItem &t : firsts) {
        EXPECT_NEAR(t.height, 4, 1e-9);
        EXPECT_NEAR(t.position.y(), top - 4, 1e-6);
    }
    EXPECT_NEAR(firsts[0].position.x(), 11.82135938621804, 1e-6);
    EXPECT_NEAR(firsts[1].position.x() + 4 * ddvue::inkWidthOf(u"Mtext", false, firsts[1].face), 88.17864061378197, 1e-6);
}

TEST(ParagraphReading, ChineseTakesTheCellsOfItsTextStyle)
{
    // 房间 at height 10: in SHX shapes with a big font, and in a Chinese
    // TrueType font, two cells of 10, so a box 25 wide holds it on one line;
    // in the view's own letters, or Arial's, an em of 13.72 (13.96) each,
    // and it breaks.
    const struct {
        const char *name;
        QByteArray font, bigFont;
        QString family;
        FaceKind face;
        int paragraphLines;
    } cases[] = {
        {"SHX with a big font", "txt.shx", "gbcbig.shx", {}, FaceKind::BigFont, 1},
        {"SHX named without extension", "txt", "hztxt", {}, FaceKind::BigFont, 1},
        {"SHX without a big font", "txt.shx", "", {}, FaceKind::Standard, 2},
        {"SimSun", "simsun.ttc", "", {}, FaceKind::CjkCells, 1},
        {"SimSun beside a big font", "simsun.ttf", "gbcbig.shx", {}, FaceKind::CjkCells, 1},
        {"仿宋_GB2312 by its family", "FS_GB2312.ttf", "", QStringLiteral("仿宋_GB2312"), FaceKind::CjkCells, 1},
        {"Arial", "arial.ttf", "", QStringLiteral("Arial"), FaceKind::TrueType, 2},
        {"a font that is nowhere", "nosuch.ttf", "", QStringLiteral("No Such Font"), FaceKind::Standard, 2},
    };
    TestDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dxf::Maker m;
        m.style(QStringLiteral("HZ"), c.font, c.bigFont, c.family)
            .text({0, 0}, 10, QStringLiteral("房间"))
            .mtext({0, 100}, 10, 25, QStringLiteral("房间"));
        const ddvue::DxfRead r = read(dir, m.bytes(), "style.dxf");
        ASSERT_TRUE(r.drawing) << r.error.toStdString();
        int paragraphLines = 0;
        for (const ddvue::Entity &e : r.drawing->entities()) {
            if (e.kind != EntityKind::Text)
                continue;
            const ddvue::TextItem &t = r.drawing->textOf(e);
            EXPECT_EQ(t.face.kind, c.face) << t.text.toStdString();
            if (t.position.y() > 50) {
                ++paragraphLines;
                continue;
            }
            // The text takes as much room as its cells.
            EXPECT_NEAR(e.bounds.width(), 2 * 10 * ddvue::cjkAdvance(t.face), 1e-6);
        }
        EXPECT_EQ(paragraphLines, c.paragraphLines);
    }
}

// A mine's safety notes, set in 仿宋_GB2312 and padded by their author to
// line up at 51 heights inside their sheet's frame, and a layer's label in
// Arial in the box its author drew: each line stays whole, inside its
// frame, in ASCII and binary files; and the drawing crosses to the control
// with its faces.
TEST(ParagraphReading, TrueTypeParagraphsStayInsideTheFramesTheirAuthorsDrew)
{
    const QString note = QStringLiteral("1.") + QString(49, QChar(u'井')) + u'。';
    dxf::Maker m;
    m.polyline({{-1, 1}, {51 * 3.5 + 1, 1}, {51 * 3.5 + 1, -20}, {-1, -20}}, true)
        .style(QStringLiteral("FS"), "FS_GB2312.ttf", "", QStringLiteral("仿宋_GB2312"))
        .mtext({0, 0}, 3.5, 51 * 3.5, QStringList({note, note, note}).join(QStringLiteral("\\P")))
        .style(QStringLiteral("ARIAL"), "arial.ttf", "", QStringLiteral("Arial"))
        .mtext({0, -40}, 1, 11.16, QStringLiteral("图层：TestLayer1"));
    TestDir dir;
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "ASCII");
        const ddvue::DxfRead r = read(dir, binary ? dxf::binaryDxf(m.bytes()) : m.bytes(), "notes.dxf");
        ASSERT_TRUE(r.drawing) << r.error.toStdString();
        const std::optional<ddvue::Drawing> crossed = ddvue::Drawing::deserialise(r.drawing->serialise());
        ASSERT_TRUE(crossed);
        int notes = 0, labels = 0;
        for (const ddvue::Entity &e : crossed->entities()) {
            if (e.kind != EntityKind::Text)
                continue;
            const ddvue::TextItem &t = crossed->textOf(e);
            if (t.position.y() > -30) {
                ++notes;
                EXPECT_EQ(t.face.kind, FaceKind::CjkCells);
                EXPECT_EQ(t.text, note);
                EXPECT_LE(e.bounds.right(), 51 * 3.5 + 1e-6);
            } else {
                ++labels;
                EXPECT_EQ(t.face.kind, FaceKind::TrueType);
                EXPECT_LE(e.bounds.right(), 11.16 + 0.1);
            }
        }
        EXPECT_EQ(notes, 3);
        EXPECT_EQ(labels, 1);
    }
}
} // namespace

namespace {

// A paragraph with a background fill stands on a box of the fill's colour
// over each of its columns, a share of its text height wider all round;
// one that fills with the view's own ground, or without a colour, has none.
TEST(ParagraphReading, ABackgroundFillLiesUnderEachColumnOfItsParagraph)
{
    // Two lines 1 high in a box 10 wide from (100, 50), columns 4 high and
    // 1 apart: two columns; the fill reaches 0.5 past each.
    const QByteArray embedded = " 40\r\n10.0\r\n 41\r\n0.0\r\n 42\r\n21.0\r\n 43\r\n4.0\r\n 71\r\n     1\r\n"
                                " 72\r\n     2\r\n 44\r\n10.0\r\n 45\r\n1.0\r\n 73\r\n     0\r\n 74\r\n     0\r\n";
    const auto paragraph = [&](const QByteArray &fill) {
        QByteArray groups = r2018Paragraph("l1\\Pl2\\Pl3", embedded);
        // The fill's groups are the paragraph's own, before group 101.
        return groups.replace("101\r\nEmbedded Object", fill + "101\r\nEmbedded Object");
    };
    const struct {
        const char *name;
        QByteArray fill;
        int boxes;
    } cases[] = {
        {"an index colour", " 90\r\n        1\r\n 63\r\n     1\r\n 45\r\n1.5\r\n", 2},
        {"a true colour", " 90\r\n        1\r\n 63\r\n     5\r\n421\r\n 16711680\r\n 45\r\n1.5\r\n", 2},
        {"the view's ground", " 90\r\n        3\r\n 63\r\n     1\r\n 45\r\n1.5\r\n", 0},
        {"no colour", " 90\r\n        1\r\n 45\r\n1.5\r\n", 0},
        {"no fill", " 90\r\n        0\r\n 63\r\n     1\r\n", 0},
    };
    TestDir dir;
    for (const auto &c : cases)
        for (const bool binary : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (binary ? " binary" : " ASCII"));
            const QByteArray ascii = dxf::Maker().raw(paragraph(c.fill)).bytes();
            const ddvue::DxfRead r = read(dir, binary ? dxf::binaryDxf(ascii) : ascii, "fill.dxf");
            ASSERT_TRUE(r.drawing) << r.error.toStdString();
            std::vector<QRectF> boxes;
            bool textSeen = false, fillAfterText = false;
            for (const ddvue::Entity &e : r.drawing->entities()) {
                if (e.kind == EntityKind::Text)
                    textSeen = true;
                if (e.kind != EntityKind::Polygon)
                    continue;
                fillAfterText = fillAfterText || textSeen;
                EXPECT_EQ(qRed(e.colour), 255);
                EXPECT_EQ(qGreen(e.colour), 0);
                boxes.push_back(e.bounds);
            }
            ASSERT_EQ(int(boxes.size()), c.boxes);
            EXPECT_FALSE(fillAfterText);
            std::sort(boxes.begin(), boxes.end(), [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const double left = 100 + 11.0 * double(i) - 0.5;
                EXPECT_NEAR(boxes[i].left(), left, 1e-6);
                EXPECT_NEAR(boxes[i].right(), left + 11, 1e-6);
                EXPECT_NEAR(boxes[i].top(), 50 - 4 - 0.5, 1e-6);
                EXPECT_NEAR(boxes[i].bottom(), 50 + 0.5, 1e-6);
            }
        }
}

} // namespace
