#pragma once
// Paints a drawing through a viewport: only the entities whose boxes meet
// the visible rectangle, each mapped to pixels here (so the painter works
// without a transform), arcs divided by the zoom, entities smaller than a
// pixel as a dot and texts too small to read left out.

#include "ddvue/document/drawing.h"
#include "viewport.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <QPainterPath>

#include <vector>

namespace ddvue {

class ScenePainter {
public:
    ScenePainter();

    // Fills the view white and draws the drawing on it; with `area`, only
    // that part of the view (in pixels).
    void paint(QPainter &painter, const Drawing &drawing, const Viewport &view, const QRect &area = {});
    // Fills the view white and draws a picture whose pixels are drawing
    // units with (0, 0) at its bottom-left corner (a stored preview).
    static void paint(QPainter &painter, const QImage &picture, const Viewport &view);

    // Texts whose letters would be smaller than this many pixels are left
    // out; up to `readableText` they are drawn as strokes.
    static constexpr double smallestText = 2.0;
    static constexpr double readableText = 6.0;
    // Largest deviation of an arc's chords from the arc, in pixels.
    static constexpr double arcTolerance = 0.25;

private:
    void drawPolyline(QPainter &painter, std::span<const QPointF> points, const Viewport &view);
    void drawPolygon(QPainter &painter, const Drawing &drawing, const Entity &e, const Viewport &view);
    void drawHatch(QPainter &painter, const QPainterPath &area, std::span<const HatchLine> hatch, QRgb colour,
                   const Viewport &view);
    void drawArc(QPainter &painter, const ArcItem &arc, const Viewport &view);
    void drawText(QPainter &painter, const TextItem &text, QRgb colour, const Viewport &view);
    // `dashes` in drawing units; patterns finer than a few pixels are drawn
    // unbroken, as CAD programs do.
    void usePen(QPainter &painter, QRgb colour, std::span<const double> dashes = {}, double scale = 1);

    QFont m_font;
    QFontMetricsF m_metrics;
    int m_fontPixels = -1;
    QRgb m_pen = 0;
    const double *m_penDashes = nullptr; // the pattern the pen was set up with
    bool m_penSet = false;
    std::vector<quint32> m_visible;
    std::vector<QPointF> m_pixels;
    std::vector<QPointF> m_arcPoints; // the chords of the arc being drawn, in drawing units
    QRectF m_clip; // the view in pixels, with room for thick strokes
};

} // namespace ddvue
