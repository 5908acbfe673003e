// SPDX-License-Identifier: MIT
// Entities of add-on programs, stored as proxies with their graphics: the
// graphics are drawn where they say, in their colours, on the proxy's layer;
// a proxy without graphics is left out and counted.

#include "ddvue/dxf/dxfreader.h"

#include "dxfmaker.h"
#include "testenv.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace {

using ddvue::EntityKind;
using sketra::test::TestDir;
namespace dxf = sketra::test::dxf;

// Proxy graphics as a CAD program stores them: a head of total size and
// command count, then commands of size, type and data, little endian,
// points as three doubles, strings padded to four bytes.
class Graphics {
public:
    Graphics &colour(quint32 number) { return command(14, u32(number)); }
    Graphics &trueColour(quint32 rgb) { return command(22, u32(0xC2000000 | rgb)); }
    Graphics &polygon(const std::vector<QPointF> &points) { return command(7, vertices(points)); }
    Graphics &polyline(const std::vector<QPointF> &points) { return command(6, vertices(points)); }
    Graphics &circle(QPointF centre, double r) { return command(2, point(centre) + number(r) + point({0, 0}, 1)); }
    Graphics &arc(QPointF centre, double r, double startDegrees, double sweepDegrees)
    {
        const double a = startDegrees * M_PI / 180;
        return command(4, point(centre) + number(r) + point({0, 0}, 1) + point({std::cos(a), std::sin(a)})
                              + number(sweepDegrees * M_PI / 180) + u32(0));
    }
    Graphics &text(QPointF at, double height, const QByteArray &text)
    {
        QByteArray padded = text + '\0';
        while (padded.size() % 4)
            padded += '\0';
        return command(10, point(at) + point({0, 0}, 1) + point({1, 0}) + number(height) + number(1) + number(0)
                               + padded);
    }
    Graphics &pushTranslation(QPointF by)
    {
        QByteArray m;
        for (double v : {1.0, 0.0, 0.0, by.x(), 0.0, 1.0, 0.0, by.y(), 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0})
            m += number(v);
        return command(29, m);
    }
    Graphics &pop() { return command(31, {}); }

    QByteArray bytes() const { return u32(quint32(8 + m_commands.size())) + u32(m_count) + m_commands; }

    // The proxy entity on `layer` carrying these graphics in its 310 groups
    // (127 bytes each, as CAD programs write them).
    QByteArray entity(const QByteArray &layer) const { return entityOf(bytes(), layer); }
    static QByteArray entityOf(const QByteArray &data, const QByteArray &layer)
    {
        QByteArray out = "  0\r\nACAD_PROXY_ENTITY\r\n  5\r\n2A\r\n100\r\nAcDbEntity\r\n  8\r\n" + layer
                         + "\r\n100\r\nAcDbProxyEntity\r\n 90\r\n498\r\n 91\r\n500\r\n 92\r\n"
                         + QByteArray::number(data.size()) + "\r\n";
        for (qsizetype i = 0; i < data.size(); i += 127)
            out += "310\r\n" + data.mid(i, 127).toHex().toUpper() + "\r\n";
        out += " 93\r\n32\r\n310\r\n00000000\r\n 94\r\n0\r\n 95\r\n28\r\n 70\r\n0\r\n";
        return out;
    }

    // An entity of another kind that carries these graphics in its common
    // part (92 and 310 after its layer), then its own groups `own`.
    QByteArray carriedBy(const QByteArray &type, const QByteArray &own) const
    {
        const QByteArray data = bytes();
        QByteArray out = "  0\r\n" + type + "\r\n  5\r\n3A\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n 92\r\n"
                         + QByteArray::number(data.size()) + "\r\n";
        for (qsizetype i = 0; i < data.size(); i += 127)
            out += "310\r\n" + data.mid(i, 127).toHex().toUpper() + "\r\n";
        return out + own;
    }

private:
    static QByteArray u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        return QByteArray(b, 4);
    }
    static QByteArray number(double v)
    {
        char b[8];
        qToLittleEndian(v, b);
        return QByteArray(b, 8);
    }
    static QByteArray point(QPointF p, double z = 0) { return number(p.x()) + number(p.y()) + number(z); }
    static QByteArray vertices(const std::vector<QPointF> &points)
    {
        QByteArray out = u32(quint32(points.size()));
        for (const QPointF &p : points)
            out += point(p);
        return out;
    }
    Graphics &command(quint32 type, const QByteArray &data)
    {
        m_commands += u32(quint32(8 + data.size())) + u32(type) + data;
        ++m_count;
        return *this;
    }

    QByteArray m_commands;
    quint32 m_count = 0;
};

TEST(ProxyGraphics, AProxyIsDrawnByItsGraphics)
{
    Graphics g;
    g.colour(1)
        .polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})
        .circle({5, 5}, 2)
        .trueColour(0x00FF00)
        .arc({20, 0}, 5, 0, 90)
        .text({0, -5}, 2.5, "WALL-1")
        .pushTranslation({100, 0})
        .polyline({{0, 0}, {0, 10}})
        .pop()
        .polyline({{50, 0}, {60, 0}});
    dxf::Maker m;
    m.layer("A-WALL", 3).line({-10, -10}, {-5, -10}).raw(g.entity("A-WALL"));
    for (const QByteArray &bytes : {m.bytes(), dxf::binaryDxf(m.bytes())}) {
        TestDir dir;
        const ddvue::DxfRead read = ddvue::readDxf(QFile::encodeName(dir.write("p.dxf", bytes)));
        ASSERT_TRUE(read.drawing) << read.error.toStdString();
        const ddvue::Drawing &d = *read.drawing;
        EXPECT_EQ(d.skipped(), 0);
        std::map<EntityKind, std::vector<const ddvue::Entity *>> byKind;
        for (const ddvue::Entity &e : d.entities())
            byKind[e.kind].push_back(&e);
        // The line of the drawing itself, the square, the translated
        // polyline and the one after the matrix is popped.
        ASSERT_EQ(byKind[EntityKind::Polyline].size(), 4u);
        std::vector<QRectF> boxes;
        for (const ddvue::Entity *e : byKind[EntityKind::Polyline])
            boxes.push_back(e->bounds);
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), QRectF(0, 0, 10, 10)), boxes.end());
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), QRectF(100, 0, 0, 10)), boxes.end());
        EXPECT_NE(std::find(boxes.begin(), boxes.end(), QRectF(50, 0, 10, 0)), boxes.end());
        for (const ddvue::Entity *e : byKind[EntityKind::Polyline]) {
            if (e->bounds == QRectF(0, 0, 10, 10)) {
                EXPECT_EQ(e->colour, qRgb(255, 0, 0)); // colour 1
            } else if (e->bounds.left() >= 50) {
                EXPECT_EQ(e->colour, qRgb(0, 255, 0));
            }
        }
        ASSERT_EQ(byKind[EntityKind::Arc].size(), 2u);
        const ddvue::ArcItem &circle = d.arcOf(*byKind[EntityKind::Arc][0]);
        EXPECT_NEAR(circle.centre.x(), 5, 1e-9);
        EXPECT_NEAR(circle.radius, 2, 1e-9);
        EXPECT_NEAR(std::abs(circle.sweep), 360, 1e-9);
        const ddvue::ArcItem &arc = d.arcOf(*byKind[EntityKind::Arc][1]);
        EXPECT_NEAR(arc.centre.x(), 20, 1e-9);
        EXPECT_NEAR(arc.radius, 5, 1e-9);
        // From 0° to 90°, whichever end it is given from.
        EXPECT_NEAR(std::abs(arc.sweep), 90, 1e-6);
        EXPECT_NEAR(std::fmod(std::min(arc.start, arc.start + arc.sweep) + 360, 360), 0, 1e-6);
        EXPECT_EQ(byKind[EntityKind::Arc][1]->colour, qRgb(0, 255, 0));
        ASSERT_EQ(byKind[EntityKind::Text].size(), 1u);
        const ddvue::TextItem &t = d.textOf(*byKind[EntityKind::Text][0]);
        EXPECT_EQ(t.text, "WALL-1");
        EXPECT_NEAR(t.position.x(), 0, 1e-9);
        EXPECT_NEAR(t.position.y(), -5, 1e-9);
        EXPECT_NEAR(t.height, 2.5, 1e-9);
    }
}

// Entities of kinds that neither GDAL nor the reader draws (texts of the
// Express Tools, along an arc or of a script's result) are drawn by the
// graphics they carry, in blocks too; an entity that is drawn from its own
// groups is drawn so, once, and a picture not by its stand-in; one without
// graphics is passed over uncounted, as before.
TEST(ProxyGraphics, EntitiesOfOtherKindsAreDrawnByTheirGraphics)
{
    const QByteArray arcText = Graphics()
                                   .text({-10, 10}, 2, "A")
                                   .text({0, 12}, 2, "B")
                                   .text({10, 10}, 2, "C")
                                   .carriedBy("ARCALIGNEDTEXT",
                                              "100\r\nAcDbArcAlignedText\r\n  1\r\nABC\r\n 10\r\n0\r\n 20\r\n"
                                              "0\r\n 30\r\n0\r\n 40\r\n11\r\n 41\r\n2\r\n 50\r\n2.3\r\n 51\r\n0.7\r\n"
                                              " 70\r\n0\r\n 90\r\n256\r\n 91\r\n256\r\n");
    const QByteArray rtext = Graphics().text({0, -20}, 3, "R1").carriedBy(
        "RTEXT", "100\r\nRText\r\n 10\r\n0\r\n 20\r\n-20\r\n 30\r\n0\r\n 40\r\n3\r\n 70\r\n0\r\n  1\r\nR1\r\n");
    // A line and a text that carry graphics besides their own data.
    const QByteArray line = Graphics().circle({50, 50}, 5).carriedBy(
        "LINE", "100\r\nAcDbLine\r\n 10\r\n40\r\n 20\r\n0\r\n 30\r\n0\r\n 11\r\n60\r\n 21\r\n0\r\n 31\r\n0\r\n");
    const QByteArray text = Graphics().polyline({{40, 30}, {60, 30}}).carriedBy(
        "TEXT", "100\r\nAcDbText\r\n 10\r\n40\r\n 20\r\n20\r\n 30\r\n0\r\n 40\r\n2\r\n  1\r\nT\r\n"
                "100\r\nAcDbText\r\n");
    // A picture's graphics are a stand-in for what a CAD program shows.
    const QByteArray image = Graphics().polyline({{70, 0}, {90, 0}, {90, 10}, {70, 10}}).carriedBy(
        "IMAGE", "100\r\nAcDbRasterImage\r\n 10\r\n70\r\n 20\r\n0\r\n 30\r\n0\r\n 70\r\n7\r\n");
    const QByteArray bare = "  0\r\nARCALIGNEDTEXT\r\n  8\r\n0\r\n100\r\nAcDbArcAlignedText\r\n  1\r\nX\r\n"
                            " 10\r\n0\r\n 20\r\n0\r\n 30\r\n0\r\n 40\r\n1\r\n";
    const auto textsOf = [](const ddvue::Drawing &d) {
        std::map<QString, QPointF> texts;
        for (const ddvue::Entity &e : d.entities())
            if (e.kind == EntityKind::Text)
                texts[d.textOf(e).text] = d.textOf(e).position;
        return texts;
    };
    dxf::Maker m;
    m.raw(arcText).raw(rtext).raw(line).raw(text).raw(image).raw(bare).block("CURVED", dxf::Maker().raw(arcText))
        .insert("CURVED", {100, 0});
    for (const QByteArray &bytes : {m.bytes(), dxf::binaryDxf(m.bytes())}) {
        TestDir dir;
        const ddvue::DxfRead read = ddvue::readDxf(QFile::encodeName(dir.write("p.dxf", bytes)));
        ASSERT_TRUE(read.drawing) << read.error.toStdString();
        const ddvue::Drawing &d = *read.drawing;
        EXPECT_EQ(d.skipped(), 0);
        std::map<EntityKind, int> counts;
        for (const ddvue::Entity &e : d.entities())
            ++counts[e.kind];
        // Three letters along the arc, twice; the script's result; the text.
        EXPECT_EQ(counts[EntityKind::Text], 8);
        EXPECT_EQ(counts[EntityKind::Arc], 0);      // no circle from the line's graphics
        EXPECT_EQ(counts[EntityKind::Polyline], 1); // the line, not the text's or the picture's graphics
        const std::map<QString, QPointF> texts = textsOf(d);
        EXPECT_EQ(texts.count(QStringLiteral("A")), 1u);
        EXPECT_EQ(texts.count(QStringLiteral("R1")), 1u);
        EXPECT_EQ(texts.count(QStringLiteral("T")), 1u);
        EXPECT_EQ(texts.count(QStringLiteral("X")), 0u);
    }
}

// Graphics cut short or lying about their sizes give what is whole in them
// and nothing read past them; a proxy with none is left out and counted.
TEST(ProxyGraphics, ProxiesWithoutUsableGraphicsAreLeftOutAndCounted)
{
    Graphics whole;
    whole.polyline({{0, 0}, {1, 1}}).polyline({{2, 2}, {3, 3}});
    const QByteArray cut = Graphics::entityOf(whole.bytes().chopped(20), "0");
    Graphics none;
    QByteArray lying = Graphics().polyline({{0, 0}, {1, 1}}).entity("0");
    // The polyline's point count, now far past its data.
    const QByteArray count = QByteArray("02000000", 8);
    lying.replace(lying.indexOf(count, lying.indexOf("310")), count.size(), "FFFFFF00");
    dxf::Maker m;
    m.line({0, 0}, {0, 1}).raw(none.entity("0")).raw(lying).raw(cut);
    TestDir dir;
    const ddvue::DxfRead read = ddvue::readDxf(QFile::encodeName(dir.write("p.dxf", m.bytes())));
    ASSERT_TRUE(read.drawing) << read.error.toStdString();
    ASSERT_EQ(read.drawing->size(), 2u); // the line and the cut proxy's first polyline
    EXPECT_EQ(read.drawing->entities()[1].bounds, QRectF(0, 0, 1, 1));
    EXPECT_EQ(read.drawing->skipped(), 2);
}

} // namespace
