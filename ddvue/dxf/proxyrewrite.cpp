// SPDX-License-Identifier: MIT
#include "proxyrewrite.h"

#include "proxygraphics.h"

#include <cmath>

namespace ddvue::dxf {

// Joins the hex digits of the entity's 310 groups, has proxyShapes() decode them, and writes one
// DXF entity per shape into a single flat group list. The source entity is read once for its
// graphics and then again for each shape, to copy its common groups. Under Aim::Judge the answer
// comes as soon as it is known that there are shapes, before any group is built.
Rewrite rewriteProxy(std::vector<Group> entity, const DrawingTables &tables, Aim aim)
{
    // The graphics: the 310 groups right after the first size (92, or 160
    // for a size of 64 bits) that they follow.
    QByteArray hex;
    bool sized = false;
    // Just one run of 310s is taken: it has to begin directly after a 92 or 160, and once digits
    // have been gathered the first other group ends it.
    for (const Group &g : entity) {
        if (g.code == 310 && (sized || !hex.isEmpty()))
            hex += g.value.trimmed();
        else if (!hex.isEmpty())
            break;
        sized = g.code == 92 || g.code == 160;
    }
    const std::vector<ProxyShape> shapes = proxyShapes(QByteArray::fromHex(hex));
    if (shapes.empty())
        return entity.front().value.trimmed() == "ACAD_PROXY_ENTITY" ? leftOut() : same(std::move(entity));
    if (aim == Aim::Judge)
        return replaced();
    std::vector<Group> out;
    const auto put = [&out](int code, const QByteArray &value) { out.push_back({code, value}); };
    const auto number = [](double v) { return QByteArray::number(v, 'g', 17); };
    for (const ProxyShape &shape : shapes) {
        // Opens an entity, so it has to run before the shape's own groups are put. Groups 5 and
        // 330 (handle and owner) stay behind, as several shapes would otherwise share one handle.
        // The entity's 62 and 420 are copied only where the shape has no colour of its own or has
        // number 0.
        const auto start = [&](const char *type, const char *subclass) {
            put(0, type);
            for (const Group &g : entity)
                if (isCommonGroup(g.code) && g.code != 5 && g.code != 330
                    && !((g.code == 62 || g.code == 420) && (shape.trueColour || (shape.colour && *shape.colour != 0))))
                    put(g.code, g.value);
            if (shape.trueColour)
                put(420, QByteArray::number(*shape.trueColour));
            else if (shape.colour && *shape.colour != 0)
                put(62, QByteArray::number(*shape.colour));
            put(100, "AcDbEntity");
            put(100, subclass);
        };
        switch (shape.kind) {
        case ProxyShape::Kind::Polyline:
            if (shape.filled) {
                start("HATCH", "AcDbHatch");
                // Hatch groups are read by position: this first 10/20/30 is the elevation point,
                // while the 10/20 pairs after 93 are the vertices of the one boundary path.
                // Reordering them would change their meaning.
                for (const auto &[code, value] : {std::pair{10, "0"}, {20, "0"}, {30, "0"}, {210, "0"}, {220, "0"},
                                                  {230, "1"}, {2, "SOLID"}, {70, "1"}, {71, "0"}, {91, "1"},
                                                  {92, "3"}, {72, "0"}, {73, "1"}})
                    put(code, value);
                put(93, QByteArray::number(qsizetype(shape.points.size())));
                for (const QPointF &p : shape.points) {
                    put(10, number(p.x()));
                    put(20, number(p.y()));
                }
                for (const auto &[code, value] : {std::pair{97, "0"}, {75, "0"}, {76, "1"}, {98, "0"}})
                    put(code, value);
                break;
            }
            start("LWPOLYLINE", "AcDbPolyline");
            put(90, QByteArray::number(qsizetype(shape.points.size())));
            put(70, shape.closed ? "1" : "0");
            for (const QPointF &p : shape.points) {
                put(10, number(p.x()));
                put(20, number(p.y()));
            }
            break;
        case ProxyShape::Kind::Circle:
        case ProxyShape::Kind::Arc:
            start(shape.kind == ProxyShape::Kind::Circle ? "CIRCLE" : "ARC", "AcDbCircle");
            put(10, number(shape.centre.x()));
            put(20, number(shape.centre.y()));
            put(40, number(shape.radius));
            if (shape.kind == ProxyShape::Kind::Arc) {
                put(100, "AcDbArc");
                // DXF arcs run counter-clockwise from 50 to 51, so a negative sweep swaps the
                // ends: start 90 with sweep -30 gives 60 to 90. The end is not wrapped: 350 with
                // sweep 20 gives 370.
                const double from = shape.sweep >= 0 ? shape.start : shape.start + shape.sweep;
                put(50, number(from));
                put(51, number(from + std::abs(shape.sweep)));
            }
            break;
        case ProxyShape::Kind::Text:
            start("TEXT", "AcDbText");
            put(10, number(shape.centre.x()));
            put(20, number(shape.centre.y()));
            put(40, number(shape.height));
            // Only UTF-8 text needs encoding; the other kind is already in the drawing's code
            // page.
            put(1, shape.unicode ? tables.encode(QString::fromUtf8(shape.text)) : shape.text);
            put(50, number(shape.angle));
            put(41, number(shape.widthFactor));
            // DXF gives a TEXT its subclass marker twice, the second after the main text groups.
            put(100, "AcDbText");
            break;
        }
    }
    return replaced(std::move(out));
}

} // namespace ddvue::dxf
