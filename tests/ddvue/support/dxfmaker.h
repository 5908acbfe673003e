// SPDX-License-Identifier: MIT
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
    // A paragraph text with its formatting codes, `width` 0 for none.
    Maker &mtext(QPointF at, double height, double width, const QString &content, int attachment = 1);
    // A multileader from `leaderFrom` to a paragraph of `content` at
    // `textAt`.
    Maker &multileader(QPointF textAt, QPointF leaderFrom, double height, const QString &content);
    Maker &polyline(const std::vector<QPointF> &points, bool closed, int colour = 256);
    // A solid fill (four corners, as the SOLID entity orders them).
    Maker &solid(QPointF a, QPointF b, QPointF c, QPointF d, int colour = 256);
    // A construction line ("XLINE") or a ray ("RAY") from `base` along `along`.
    Maker &unbounded(const char *type, QPointF base, QPointF along);
    // An entity given as its groups ("  0\r\nSPLINE\r\n…"), as it is.
    Maker &raw(const QByteArray &groups);
    // A block made of `content`'s entities, and an insert of one.
    Maker &block(const QByteArray &name, const Maker &content);
    Maker &insert(const QByteArray &name, QPointF at, double scale = 1, double rotation = 0);
    // An array of inserts: `columns` × `rows` copies, `spacing` apart.
    Maker &arrayInsert(const QByteArray &name, QPointF at, int columns, int rows, double spacing);
    // The entities that follow lie on this layer.
    Maker &onLayer(const QString &name);
    // A layer table entry; a negative colour means the layer is off.
    Maker &layer(const QString &name, int colour);
    // A text style of these font files (a big font beside SHX shapes), and
    // of a TrueType family named in its extension data; the texts and
    // paragraph texts that follow are in it.
    Maker &style(const QString &name, const QByteArray &fontFile, const QByteArray &bigFont = {},
                 const QString &family = {});

    int entities() const { return m_count; }
    QByteArray bytes() const;

private:
    void start(const char *type, const char *subclass, int colour);
    void group(int code, const QByteArray &value);
    void group(int code, double value);

    QByteArray m_entities;
    QByteArray m_blocks;
    QByteArray m_layers;
    QByteArray m_layer = "0";
    QByteArray m_styles;
    QByteArray m_style; // of the texts that follow; empty: the default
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

// A hatch of ANSI31's lines over a square of `side` at the origin.
QByteArray patternHatch(double side);
// A drawing of every kind our pass looks into: a block of a formatted
// paragraph text, a construction line and a pattern hatch, inserted; lines,
// circles and a Chinese text; a spline of fit points only.
QByteArray everyKind();

// The same groups as a binary DXF file: group codes of two bytes, or of one
// byte (255 and two more for larger codes) as release 12 writes them.
QByteArray binaryDxf(const QByteArray &ascii, bool shortCodes = false);

} // namespace sketra::test::dxf
