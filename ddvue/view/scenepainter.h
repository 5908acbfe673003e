// SPDX-License-Identifier: MIT
#pragma once
// Paints a drawing through a viewport: only the entities whose boxes meet
// the visible rectangle, each mapped to pixels here (so the painter works
// without a transform), arcs divided by the zoom, entities smaller than a
// pixel as a dot and texts too small to read left out. Unbroken strokes are
// gathered by colour and drawn together (strokebatch.h); they and plain
// fills of one ring go straight into the picture's pixels where they may
// (pixelwriter.h). A fill thinner than a pixel (the band of a wide polyline
// seen from afar, whose centre line is drawn anyway) is drawn as its
// outline, which marks it whole where a fill would leave gaps.

#include "ddvue/document/drawing.h"
#include "pixelwriter.h"
#include "strokebatch.h"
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

    // Fills the view with its ground and draws the drawing on it; with `area`, only
    // that part of the view (in pixels).
    void paint(QPainter &painter, const Drawing &drawing, const Viewport &view, const QRect &area = {});
    // Fills the view white and draws a picture whose pixels are drawing
    // units with (0, 0) at its bottom-left corner (a stored preview).
    static void paint(QPainter &painter, const QImage &picture, const Viewport &view);

    // The view's ground, which wipeouts take too.
    static constexpr QRgb groundColour = 0xFFFFFFFF;
    // Texts whose letters would be smaller than this many pixels are left
    // out; up to `readableText` they are drawn as strokes. CAD programs show
    // even a text of a pixel or two as a mark where it runs (the labels of a
    // table seen whole), so only texts below a pixel go.
    static constexpr double smallestText = 0.5;
    static constexpr double readableText = 6.0;
    // Largest deviation of an arc's chords from the arc, in pixels.
    static constexpr double arcTolerance = 0.25;

private:
    void drawPolyline(QPainter &painter, std::span<const QPointF> points, QRgb colour, std::span<const double> dashes,
                      const Viewport &view);
    void strokePixels(QPainter &painter, QRgb colour, std::span<const double> dashes, double scale, bool far);
    void drawPolygon(QPainter &painter, const Drawing &drawing, const Entity &e, const Viewport &view);
    void drawUnbounded(QPainter &painter, std::span<const QPointF> points, bool bothWays, QRgb colour,
                       std::span<const double> dashes, const Viewport &view, const QRectF &seen);
    void drawHatch(QPainter &painter, const QPainterPath &area, std::span<const HatchLine> hatch, QRgb colour,
                   const Viewport &view);
    void drawArc(QPainter &painter, const ArcItem &arc, QRgb colour, std::span<const double> dashes,
                 const Viewport &view);
    void drawText(QPainter &painter, const TextItem &text, QRgb colour, const Viewport &view);
    // `dashes` in drawing units, `scale` pixels per unit.
    static QList<qreal> dashPattern(std::span<const double> dashes, double scale);
    // A cosmetic pen of `colour` and `pattern`; `key` names the pattern, so
    // that the same pen is not set twice.
    void usePen(QPainter &painter, QRgb colour, const QList<qreal> &pattern, const void *key);
    void flushStrokes(QPainter &painter);

    QFont m_font;
    QFontMetricsF m_metrics;
    int m_fontPixels = -1;
    int m_fontFace = 0; // 1 bold, 2 italic
    TextFace m_fontOf;  // whose families the font has
    QRgb m_pen = 0;
    const void *m_penDashes = nullptr; // the pattern the pen was set up with
    bool m_penSet = false;
    // The painter fills with m_fill and draws no outline.
    QRgb m_fill = 0;
    bool m_fillSet = false;
    std::vector<quint32> m_visible;
    std::vector<quint32> m_merged;
    std::vector<QPointF> m_pixels;
    QPolygonF m_ring;
    StrokeBatch m_batch;
    PixelWriter m_writer; // aimed at the picture of the paint under way
    QRectF m_clip; // the view in pixels, with room for thick strokes
};

} // namespace ddvue
