// SPDX-License-Identifier: MIT
#include "dxfmaker.h"

#include "ddvue/dxf/dxfgroups.h"
#include "platform/codepage/codepage.h"

#include <QList>
#include <QRandomGenerator>

#include <cstring>

namespace sketra::test::dxf {

// Builds small DXF drawings as text. The entity methods append code and value pairs to one buffer
// and return the maker, so calls chain; layers, styles and blocks gather in buffers of their own,
// and `bytes` joins them in the order of a DXF file. The current layer and style are state that
// holds for entities added later. The free functions give single entities for `raw`, whole
// drawings, and the binary form of an ASCII drawing.
void Maker::group(int code, const QByteArray &value)
{
    m_entities += QByteArray::number(code).rightJustified(3, ' ') + "\r\n" + value + "\r\n";
}

// Seventeen significant digits bring a double back from its text unchanged, so coordinates can be
// compared closely.
void Maker::group(int code, double value) { group(code, QByteArray::number(value, 'g', 17)); }

// Writes what entities share, in DXF order: type, general part, layer, colour, then the marker of
// the type's own part, whose groups the caller adds next. Only the next group 0 ends an entity, so
// finish one before starting another.
void Maker::start(const char *type, const char *subclass, int colour)
{
    group(0, type);
    group(100, "AcDbEntity");
    group(8, m_layer);
    // 256 is the layer's colour, which a missing group 62 means too.
    if (colour != 256)
        group(62, QByteArray::number(colour));
    group(100, subclass);
    ++m_count;
}

Maker &Maker::line(QPointF a, QPointF b, int colour)
{
    start("LINE", "AcDbLine", colour);
    group(10, a.x());
    group(20, a.y());
    group(30, 0.0);
    group(11, b.x());
    group(21, b.y());
    group(31, 0.0);
    return *this;
}

Maker &Maker::circle(QPointF centre, double radius, int colour)
{
    start("CIRCLE", "AcDbCircle", colour);
    group(10, centre.x());
    group(20, centre.y());
    group(30, 0.0);
    group(40, radius);
    return *this;
}

Maker &Maker::arc(QPointF centre, double radius, double from, double to, int colour)
{
    start("ARC", "AcDbCircle", colour);
    group(10, centre.x());
    group(20, centre.y());
    group(30, 0.0);
    group(40, radius);
    group(100, "AcDbArc");
    group(50, from);
    group(51, to);
    return *this;
}

Maker &Maker::text(QPointF at, double height, const QString &text, int colour)
{
    start("TEXT", "AcDbText", colour);
    group(10, at.x());
    group(20, at.y());
    group(30, 0.0);
    group(40, height);
    // Drawings of Chinese offices keep their texts in GBK, as the header says.
    group(1, codepage::toAnsi(text));
    if (!m_style.isEmpty())
        group(7, m_style);
    // A TEXT carries this marker twice, and a vertical justification (73) would follow the second.
    // None is written, so the text stands on its baseline, to the right of its point.
    group(100, "AcDbText");
    return *this;
}

Maker &Maker::multileader(QPointF textAt, QPointF leaderFrom, double height, const QString &content)
{
    // As ezdxf writes a multileader of paragraph content: its context data
    // (the content and where it stands), one leader of one line.
    start("MULTILEADER", "AcDbMLeader", 256);
    group(270, "2");
    // A code means one thing inside the context data, another inside LEADER{ or LEADER_LINE{ and
    // another after them, so the groups must keep their order. The braces in 305, 303 and 301
    // close the line, the leader and the context, innermost first.
    group(300, "CONTEXT_DATA{");
    group(40, 1.0);
    group(10, textAt.x() - 2);
    group(20, textAt.y() - 2);
    group(30, 0.0);
    group(41, height);
    group(140, height);
    group(145, height / 2);
    for (const auto &[code, value] : {std::pair{174, "1"}, {175, "1"}, {176, "0"}, {177, "0"}, {290, "1"}})
        group(code, value);
    group(304, codepage::toAnsi(content));
    for (const auto &[code, value] : {std::pair{11, "0.0"}, {21, "0.0"}, {31, "1.0"}})
        group(code, value);
    group(12, textAt.x());
    group(22, textAt.y());
    group(32, 0.0);
    for (const auto &[code, value] :
         {std::pair{13, "1.0"}, {23, "0.0"}, {33, "0.0"}, {42, "0.0"}, {43, "0.0"}, {44, "0.0"}, {45, "1.0"},
          {170, "1"}, {90, "-1056964608"}, {171, "1"}, {172, "1"}, {91, "-939524096"}, {141, "1.5"}, {92, "0"},
          {291, "0"}, {292, "0"}, {173, "0"}, {293, "0"}, {142, "0.0"}, {143, "0.0"}, {294, "0"}, {295, "1"},
          {296, "0"}, {110, "0.0"}, {120, "0.0"}, {130, "0.0"}, {111, "1.0"}, {121, "0.0"}, {131, "0.0"},
          {112, "0.0"}, {122, "1.0"}, {132, "0.0"}, {297, "0"}, {302, "LEADER{"}, {290, "1"}, {291, "1"}})
        group(code, value);
    group(10, textAt.x() - 2);
    group(20, textAt.y() - 2);
    group(30, 0.0);
    for (const auto &[code, value] : {std::pair{11, "1.0"}, {21, "0.0"}, {31, "0.0"}, {90, "0"}, {40, "8.0"},
                                      {304, "LEADER_LINE{"}})
        group(code, value);
    group(10, leaderFrom.x());
    group(20, leaderFrom.y());
    group(30, 0.0);
    for (const auto &[code, value] :
         {std::pair{91, "0"}, {92, "-1056964608"}, {305, "}"}, {271, "0"}, {303, "}"}, {272, "9"}, {273, "9"},
          {301, "}"}, {90, "2147483647"}, {170, "1"}, {91, "-1056964608"}, {171, "-2"}, {290, "1"}, {291, "1"},
          {41, "8.0"}, {42, "4.0"}, {172, "2"}, {173, "1"}, {95, "1"}, {174, "1"}, {175, "0"}, {92, "-1056964608"},
          {292, "0"}, {93, "-1056964608"}, {10, "1.0"}, {20, "1.0"}, {30, "1.0"}, {43, "0.0"}, {176, "0"},
          {293, "0"}, {294, "0"}, {178, "0"}, {179, "1"}, {45, "1.0"}, {271, "0"}, {272, "9"}, {273, "9"},
          {295, "0"}})
        group(code, value);
    return *this;
}

// A width of 0 leaves the paragraph unwrapped. The content goes into a single group 1, unlike long
// paragraphs in DXF, which are split over groups 3.
Maker &Maker::mtext(QPointF at, double height, double width, const QString &content, int attachment)
{
    start("MTEXT", "AcDbMText", 256);
    group(10, at.x());
    group(20, at.y());
    group(30, 0.0);
    group(40, height);
    group(41, width);
    group(71, QByteArray::number(attachment));
    group(1, codepage::toAnsi(content));
    if (!m_style.isEmpty())
        group(7, m_style);
    return *this;
}

// Takes only the entities of `content`: its own blocks, layers and styles are left behind. A
// nested block must therefore be added to the outer maker as well. The base point is (0, 0), so a
// point (10, 5) of the block inserted at (100, 50) lands on (110, 55).
Maker &Maker::block(const QByteArray &name, const Maker &content)
{
    m_blocks += "  0\r\nBLOCK\r\n  8\r\n0\r\n  2\r\n" + name + "\r\n 70\r\n     0\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n"
                " 30\r\n0.0\r\n  3\r\n" + name + "\r\n" + content.m_entities + "  0\r\nENDBLK\r\n  8\r\n0\r\n";
    return *this;
}

// One scale serves all three axes; an uneven or mirrored insert has to be written with `raw`. At
// scale 2, (10, 0) inserted at (100, 0) lands on (120, 0).
Maker &Maker::insert(const QByteArray &name, QPointF at, double scale, double rotation)
{
    start("INSERT", "AcDbBlockReference", 256);
    group(2, name);
    group(10, at.x());
    group(20, at.y());
    group(30, 0.0);
    group(41, scale);
    group(42, scale);
    group(43, scale);
    group(50, rotation);
    return *this;
}

// A single INSERT that stands for columns times rows copies: 3 by 2 shows the block six times but
// counts as one entity here. The spacing is the same both ways.
Maker &Maker::arrayInsert(const QByteArray &name, QPointF at, int columns, int rows, double spacing)
{
    start("INSERT", "AcDbBlockReference", 256);
    group(2, name);
    group(10, at.x());
    group(20, at.y());
    group(30, 0.0);
    group(70, QByteArray::number(columns));
    group(71, QByteArray::number(rows));
    group(44, spacing);
    group(45, spacing);
    return *this;
}

Maker &Maker::polyline(const std::vector<QPointF> &points, bool closed, int colour)
{
    start("LWPOLYLINE", "AcDbPolyline", colour);
    // The vertex count comes before the vertices. A closed polyline must not repeat its first
    // point: four points and the flag make a rectangle.
    group(90, QByteArray::number(qsizetype(points.size())));
    group(70, closed ? "1" : "0");
    for (const QPointF &p : points) {
        group(10, p.x());
        group(20, p.y());
    }
    return *this;
}

Maker &Maker::solid(QPointF a, QPointF b, QPointF c, QPointF d, int colour)
{
    start("SOLID", "AcDbTrace", colour);
    const QPointF corners[] = {a, b, c, d};
    // Corner i uses codes 10+i, 20+i and 30+i. DXF takes the corners of a SOLID in zigzag order,
    // so a square needs (0,0), (1,0), (0,1), (1,1); going round the edge gives a bow tie.
    for (int i = 0; i < 4; ++i) {
        group(10 + i, corners[i].x());
        group(20 + i, corners[i].y());
        group(30 + i, 0.0);
    }
    return *this;
}

Maker &Maker::unbounded(const char *type, QPointF base, QPointF along)
{
    // The type is compared as a QByteArray because `==` on two char pointers would compare
    // addresses. `along` is a direction, not a second point: base (1, 2) with (1, 0) is the
    // horizontal line at y = 2.
    start(type, QByteArray(type) == "RAY" ? "AcDbRay" : "AcDbXline", 256);
    group(10, base.x());
    group(20, base.y());
    group(30, 0.0);
    group(11, along.x());
    group(21, along.y());
    group(31, 0.0);
    return *this;
}

// The bytes must be whole pairs ending in a line break and starting with group 0, or they run into
// the neighbouring entities. The count rises by one however many entities they hold, and the
// current layer and style do not apply.
Maker &Maker::raw(const QByteArray &groups)
{
    m_entities += groups;
    ++m_count;
    return *this;
}

// Only selects the layer for later entities; `layer` is what enters it in the table, and neither
// does the other's work.
Maker &Maker::onLayer(const QString &name)
{
    m_layer = codepage::toAnsi(name);
    return *this;
}

Maker &Maker::layer(const QString &name, int colour)
{
    m_layers += "  0\r\nLAYER\r\n  2\r\n" + codepage::toAnsi(name) + "\r\n 70\r\n     0\r\n 62\r\n"
                + QByteArray::number(colour) + "\r\n  6\r\nCONTINUOUS\r\n";
    return *this;
}

// Unlike `layer`, this both enters the style in the table and makes it current: later calls of
// `text` and `mtext` name it in group 7.
Maker &Maker::style(const QString &name, const QByteArray &fontFile, const QByteArray &bigFont, const QString &family)
{
    m_style = codepage::toAnsi(name);
    m_styles += "  0\r\nSTYLE\r\n  2\r\n" + m_style + "\r\n 70\r\n     0\r\n 40\r\n0.0\r\n 41\r\n1.0\r\n"
                " 50\r\n0.0\r\n 71\r\n     0\r\n 42\r\n2.5\r\n  3\r\n" + fontFile + "\r\n  4\r\n" + bigFont + "\r\n";
    // A TrueType font's family, where CAD programs keep it.
    if (!family.isEmpty())
        m_styles += "1001\r\nACAD\r\n1000\r\n" + codepage::toAnsi(family) + "\r\n1071\r\n        34\r\n";
    return *this;
}

// Tables and blocks come before the entities that refer to them, and layer 0 is always there. The
// header's ANSI_936 tells a reader to decode texts as GBK, so it must agree with the `toAnsi`
// calls above. Nothing is changed, so more entities can be added and `bytes` called again.
QByteArray Maker::bytes() const
{
    QByteArray out = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n"
                     "  9\r\n$DWGCODEPAGE\r\n  3\r\nANSI_936\r\n  0\r\nENDSEC\r\n";
    out += "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n"
           "  0\r\nLAYER\r\n  2\r\n0\r\n 70\r\n     0\r\n 62\r\n     7\r\n  6\r\nCONTINUOUS\r\n";
    out += m_layers;
    out += "  0\r\nENDTAB\r\n";
    if (!m_styles.isEmpty())
        out += "  0\r\nTABLE\r\n  2\r\nSTYLE\r\n" + m_styles + "  0\r\nENDTAB\r\n";
    out += "  0\r\nENDSEC\r\n";
    if (!m_blocks.isEmpty())
        out += "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n" + m_blocks + "  0\r\nENDSEC\r\n";
    out += "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" + m_entities + "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    return out;
}

// Its counts of knots (72) and control points (73) are 0; only three fit points (74) give its
// course, from (0, 0) over (5, 3) to (10, 0).
QByteArray splineWithoutKnots()
{
    return "  0\r\nSPLINE\r\n  5\r\n1F0\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbSpline\r\n"
           "210\r\n0.0\r\n220\r\n0.0\r\n230\r\n1.0\r\n 70\r\n     8\r\n 71\r\n     3\r\n 72\r\n     0\r\n"
           " 73\r\n     0\r\n 74\r\n     3\r\n 42\r\n1E-07\r\n 43\r\n1E-07\r\n 44\r\n1E-10\r\n"
           " 11\r\n0.0\r\n 21\r\n0.0\r\n 31\r\n0.0\r\n 11\r\n5.0\r\n 21\r\n3.0\r\n 31\r\n0.0\r\n"
           " 11\r\n10.0\r\n 21\r\n0.0\r\n 31\r\n0.0\r\n";
}

// Here the fit points are 0 as well, so the entity is well formed but has nothing to draw.
QByteArray splineWithoutPoints()
{
    return "  0\r\nSPLINE\r\n  5\r\n1F1\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbSpline\r\n"
           " 70\r\n     8\r\n 71\r\n     3\r\n 72\r\n     0\r\n 73\r\n     0\r\n 74\r\n     0\r\n";
}

QByteArray manyEntities(int count, double side)
{
    // The fixed seed repeats the same numbers in each run, so results from different runs can be
    // compared.
    QRandomGenerator random(20240611);
    auto coordinate = [&] { return random.bounded(side); };
    auto near = [&](QPointF p, double reach) {
        return p + QPointF(random.bounded(2 * reach) - reach, random.bounded(2 * reach) - reach);
    };
    // Keeps entities small against the drawing: with a side of 600 the reach is 10, so a line's
    // end lies within 10 of its start in x and in y, and may fall just outside the square.
    const double reach = side / 60;
    Maker maker;
    for (int i = 0; i < count; ++i) {
        const QPointF at(coordinate(), coordinate());
        const int colour = 1 + int(random.bounded(7));
        // Ten entities in turn are four lines, two polylines, two circles, an arc and a text.
        switch (i % 10) {
        case 0: case 1: case 2: case 3:
            maker.line(at, near(at, reach), colour);
            break;
        case 4: case 5:
            // Case 4 or 5 leaves i % 20 at 4, 5, 14 or 15, so one polyline in four is closed.
            maker.polyline({at, near(at, reach), near(at, reach), near(at, reach)}, i % 20 == 4, colour);
            break;
        case 6: case 7:
            // The added 1 keeps a radius from being zero.
            maker.circle(at, random.bounded(reach) + 1, colour);
            break;
        case 8:
            maker.arc(at, random.bounded(reach) + 1, random.bounded(360.0), random.bounded(360.0), colour);
            break;
        default:
            maker.text(at, reach / 4, QStringLiteral("标注 %1").arg(i), colour);
            break;
        }
    }
    return maker.bytes();
}

QByteArray patternHatch(double side)
{
    QByteArray h = "  0\r\nHATCH\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n100\r\nAcDbHatch\r\n 10\r\n0.0\r\n 20\r\n0.0\r\n"
                   " 30\r\n0.0\r\n210\r\n0.0\r\n220\r\n0.0\r\n230\r\n1.0\r\n  2\r\nANSI31\r\n 70\r\n     0\r\n"
                   " 71\r\n     0\r\n 91\r\n        1\r\n 92\r\n        3\r\n 72\r\n     0\r\n 73\r\n     1\r\n"
                   " 93\r\n        4\r\n";
    // Four corners, as group 93 announced; the boundary is flagged closed, so the first is not
    // repeated.
    for (const QPointF p : {QPointF(0, 0), QPointF(side, 0), QPointF(side, side), QPointF(0, side)})
        h += " 10\r\n" + QByteArray::number(p.x()) + "\r\n 20\r\n" + QByteArray::number(p.y()) + "\r\n";
    // The pattern is one family of lines at 45 degrees. The offset (-0.0883883476, 0.0883883476)
    // is 0.125 long, so a square of side 5, with a diagonal of 7.07, is crossed by about 56 lines.
    h += " 97\r\n        0\r\n 75\r\n     0\r\n 76\r\n     1\r\n 52\r\n0.0\r\n 41\r\n1.0\r\n 77\r\n     0\r\n"
         " 78\r\n     1\r\n 53\r\n45.0\r\n 43\r\n0.0\r\n 44\r\n0.0\r\n 45\r\n-0.0883883476\r\n 46\r\n0.0883883476\r\n"
         " 79\r\n     0\r\n 98\r\n        0\r\n";
    return h;
}

QByteArray everyKind()
{
    // The paragraph, the construction line and the hatch sit in a block, so they are read through
    // an insert; the others stand directly in the drawing.
    Maker part;
    part.mtext({0, 0}, 2, 30, QStringLiteral("{\\fArial|b1;粗体} 1\\S1/2; \\Lunder\\l"))
        .unbounded("XLINE", {1, 2}, {1, 0})
        .raw(patternHatch(5));
    Maker m;
    m.block("PART", part).insert("PART", {0, 0}).line({0, 0}, {50, 20}, 3).circle({10, 10}, 4);
    m.text({0, -5}, 2, QStringLiteral("图号")).raw(splineWithoutKnots());
    return m.bytes();
}

// Rewrites each pair of lines as a binary code and a value whose size depends on the code alone.
// The input must be strict pairs, since one stray line would turn every later value into a code.
QByteArray binaryDxf(const QByteArray &ascii, bool shortCodes)
{
    using ddvue::dxf::ValueType;
    QByteArray out(ddvue::dxf::binarySentinel, ddvue::dxf::binarySentinelSize);
    // Lowest byte first, whatever the machine's own order. Negative numbers arrive in two's
    // complement, so -1 in two bytes is FF FF.
    const auto little = [&](quint64 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += char((v >> (8 * i)) & 0xFF);
    };
    QList<QByteArray> lines = ascii.split('\n');
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    // The empty piece after the last line break has no partner, and the bound leaves it out.
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const int code = lines[i].trimmed().toInt();
        const QByteArray &value = lines[i + 1];
        // In the short form a code below 255 takes one byte, and the byte 255 announces a two-byte
        // code. Code 1071 becomes FF 2F 04 there and 2F 04 in the long form.
        if (shortCodes && code < 255) {
            out += char(code);
        } else {
            if (shortCodes)
                out += char(255);
            little(quint64(code), 2);
        }
        switch (ddvue::dxf::valueTypeOf(code)) {
        case ValueType::Text: out += value + '\0'; break;
        case ValueType::Double: {
            const double v = value.trimmed().toDouble();
            quint64 bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            little(bits, 8);
            break;
        }
        case ValueType::Int16: little(quint64(value.trimmed().toLongLong()), 2); break;
        case ValueType::Int32: little(quint64(value.trimmed().toLongLong()), 4); break;
        case ValueType::Int64: little(quint64(value.trimmed().toLongLong()), 8); break;
        case ValueType::Byte: out += char(value.trimmed().toInt()); break;
        case ValueType::Chunk: {
            // The length has a single byte, so a chunk is cut to 127 bytes, or 254 hex digits.
            const QByteArray bytes = QByteArray::fromHex(value.trimmed()).left(127);
            out += char(bytes.size()) + bytes;
            break;
        }
        }
    }
    return out;
}

} // namespace sketra::test::dxf
