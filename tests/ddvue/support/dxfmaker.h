#pragma once
// Small DXF drawings made by the tests: an ENTITIES section of the given
// entities, with a layer table, as a CAD program of release 2000 writes
// them (subclass markers, texts in the GBK code page the header names).

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <vector>

namespace sketra::test::dxf {

class Maker {
public:
    Maker &line(QPointF a, QPointF b, int colour = 256);
    Maker &circle(QPointF centre, double radius, int colour = 256);
    Maker &arc(QPointF centre, double radius, double start, double end, int colour = 256);
    Maker &text(QPointF at, double height, const QString &text, int colour = 256);
    Maker &polyline(const std::vector<QPointF> &points, bool closed, int colour = 256);
    // A solid fill (four corners, as the SOLID entity orders them).
    Maker &solid(QPointF a, QPointF b, QPointF c, QPointF d, int colour = 256);
    // An entity given as its groups ("  0\r\nSPLINE\r\n…"), as it is.
    Maker &raw(const QByteArray &groups);
    // The entities that follow lie on this layer.
    Maker &onLayer(const QString &name);
    // A layer table entry; a negative colour means the layer is off.
    Maker &layer(const QString &name, int colour);

    int entities() const { return m_count; }
    QByteArray bytes() const;

private:
    void start(const char *type, const char *subclass, int colour);
    void group(int code, const QByteArray &value);
    void group(int code, double value);

    QByteArray m_entities;
    QByteArray m_layers;
    QByteArray m_layer = "0";
    int m_count = 0;
};

// A drawing of `count` entities spread over a square of `side` units: lines,
// short polylines, circles, arcs and a text now and then, in several
// colours, from a fixed seed.
// A SPLINE of fit points without knots or control points, as the DWG
// converter writes them; OGR's DXF reader cannot translate it.
QByteArray splineWithoutKnots();
// A SPLINE with neither fit points nor control points: nothing to draw.
QByteArray splineWithoutPoints();

QByteArray manyEntities(int count, double side = 10000.0);

} // namespace sketra::test::dxf
