// SPDX-License-Identifier: MIT
#pragma once
// A drawing as the view draws it: flat lists of entities in drawing units
// (x to the right, y up), each with its colour and bounding box, and a
// spatial index over those boxes.
//
// The geometry is kept as the reader found it, with one exception: arcs and
// circles are kept as centre, radius and angles, so that the view can
// divide them into as many segments as the current zoom needs.

#include "spatialindex.h"
#include "textmetrics.h"

#include <QByteArray>
#include <QPointF>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace ddvue {

enum class EntityKind : quint8 {
    Polyline, // open or closed chain of points
    Polygon,  // filled rings (hatches, solids)
    Arc,      // circular arc or whole circle
    Text,     // one label
    Point,
    // Lines without end: points[first] lies on the line, points[first + 1]
    // one unit along it. A construction line runs both ways, a ray only
    // forwards. They cross every view they pass through and take no part
    // in the extents.
    ConstructionLine,
    Ray,
    // Rings filled in the view's ground colour (wipeouts): they hide what
    // was drawn before them.
    Mask,
};

// Where a text's position sits on the text: left, centre or right of the
// bottom, middle, top or baseline.
enum class TextAnchor : quint8 {
    BottomLeft = 1, BottomCentre, BottomRight,
    MiddleLeft, MiddleCentre, MiddleRight,
    TopLeft, TopCentre, TopRight,
    BaselineLeft, BaselineCentre, BaselineRight,
};

struct TextItem {
    // From one line's baseline to the next, as a multiple of the height.
    static constexpr double lineSpacing = 1.667;

    QString text;        // lines separated by "\n"
    QPointF position;
    double height = 0;   // drawing units
    double angle = 0;    // degrees, counter-clockwise
    TextAnchor anchor = TextAnchor::BaselineLeft;
    double widthFactor = 1; // letters this much wider than usual
    double oblique = 0;     // degrees the letters lean to the right
    bool bold = false;
    bool italic = false;
    TextFace face;       // how its letters are measured and drawn
    // The letters mirrored about their baseline (after the anchor and the
    // leaning); with the angle this draws text mirrored either way.
    bool mirrored = false;
};

// One family of parallel lines of a hatch pattern, in drawing units.
struct HatchLine {
    double angle = 0;  // degrees
    QPointF base;      // a point of one line of the family
    QPointF offset;    // from one line to the next
    std::vector<double> dashes; // dash (> 0), gap (< 0), dot (0); none: unbroken
};

struct ArcItem {
    QPointF centre;
    double radius = 0;
    double start = 0; // degrees, counter-clockwise from +x
    double sweep = 0; // degrees; negative runs clockwise; ±360 a circle
};

struct Entity {
    EntityKind kind = EntityKind::Polyline;
    // Polyline, Arc: 1 + the index of its dash pattern, 0 unbroken.
    // Polygon: 1 + the index of its hatch pattern, 0 filled.
    quint16 pattern = 0;
    QRgb colour = 0;
    QRectF bounds;
    // Polyline, Point: points[first, first + count).
    // Polygon, Mask: rings[first, first + count), each a run of points.
    // Arc: arcs[first]. Text: texts[first].
    quint32 first = 0;
    quint32 count = 0;
};

struct Ring {
    quint32 first = 0;
    quint32 count = 0;
};

class Drawing {
public:
    // `dashes`: the line's dash pattern (drawing units, as HatchLine's);
    // empty for an unbroken line. `hatch`: the lines of a hatch pattern;
    // empty for a filled polygon.
    void addPolyline(std::span<const QPointF> points, QRgb colour, const std::vector<double> &dashes = {});
    void addPolygon(const std::vector<std::vector<QPointF>> &rings, QRgb colour,
                    const std::vector<HatchLine> &hatch = {});
    void addMask(const std::vector<std::vector<QPointF>> &rings);
    void addArc(const ArcItem &arc, QRgb colour, const std::vector<double> &dashes = {});
    void addText(TextItem text, QRgb colour);
    void addPoint(QPointF point, QRgb colour);
    // `through` is a second point of the line (of the ray, ahead of `base`).
    void addUnbounded(QPointF base, QPointF through, bool bothWays, QRgb colour, const std::vector<double> &dashes = {});
    // Builds the index and the extents; call once after the last add.
    void finish();

    bool isEmpty() const { return m_entities.empty(); }
    // Entities of the file that the reader could not read and left out.
    qint64 skipped() const { return m_skipped; }
    void setSkipped(qint64 count) { m_skipped = count; }
    std::size_t size() const { return m_entities.size(); }
    // Union of every entity's box but those of lines without end (their
    // points where nothing else is); empty for an empty drawing.
    QRectF extents() const { return m_extents; }
    // The lines without end, in the drawing's order; the index holds only
    // their base points.
    const std::vector<quint32> &unbounded() const { return m_unbounded; }

    const std::vector<Entity> &entities() const { return m_entities; }
    std::span<const QPointF> pointsOf(const Entity &e) const { return {m_points.data() + e.first, e.count}; }
    std::span<const QPointF> pointsOf(const Ring &r) const { return {m_points.data() + r.first, r.count}; }
    std::span<const Ring> ringsOf(const Entity &e) const { return {m_rings.data() + e.first, e.count}; }
    const ArcItem &arcOf(const Entity &e) const { return m_arcs[e.first]; }
    const TextItem &textOf(const Entity &e) const { return m_texts[e.first]; }
    // The dash pattern of a polyline or arc; empty when unbroken.
    std::span<const double> dashesOf(const Entity &e) const;
    // The hatch pattern of a polygon; empty when filled.
    std::span<const HatchLine> hatchOf(const Entity &e) const;
    // Built when first asked for (on the thread that paints): the reader
    // program only hands the drawing on, and has no use for it.
    const SpatialIndex &index() const;
    static bool isUnbounded(EntityKind kind) { return kind == EntityKind::ConstructionLine || kind == EntityKind::Ray; }
    static bool hasRings(EntityKind kind) { return kind == EntityKind::Polygon || kind == EntityKind::Mask; }

    // The drawing as bytes and back (without its index, and with the count
    // of entities left out), for a reader that
    // works in a process of its own.
    QByteArray serialise() const;
    static std::optional<Drawing> deserialise(const QByteArray &bytes);

    // The box that a text's lines take, roughly: lines of its height, a
    // letter as wide as high, placed by its anchor and turned by its angle.
    static QRectF textBounds(const TextItem &text);
    // The box of an arc: its end points and every axis crossing it passes.
    static QRectF arcBounds(const ArcItem &arc);

private:
    void push(EntityKind kind, QRgb colour, QRectF bounds, quint32 first, quint32 count, quint16 pattern = 0);
    quint16 dashIndex(const std::vector<double> &dashes);
    // The rings of at least three points; false when there are none.
    bool addRings(const std::vector<std::vector<QPointF>> &rings, quint32 &first, QRectF &box);

    std::vector<Entity> m_entities;
    std::vector<QPointF> m_points;
    std::vector<Ring> m_rings;
    std::vector<ArcItem> m_arcs;
    std::vector<TextItem> m_texts;
    std::vector<std::vector<double>> m_dashes;       // one per dash pattern in use
    std::vector<std::vector<HatchLine>> m_hatches;   // one per hatched polygon
    mutable SpatialIndex m_index;
    mutable bool m_indexed = false;
    std::vector<quint32> m_unbounded;
    QRectF m_extents;
    qint64 m_skipped = 0;
};

} // namespace ddvue
