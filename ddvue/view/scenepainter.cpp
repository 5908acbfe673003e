#include "scenepainter.h"

#include "ddvue/document/textmetrics.h"

#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ddvue {

namespace {

// Pixel coordinates past this are clipped before they reach the painter,
// whose rasteriser works in fixed point.
constexpr double safeReach = 1e5;

bool beyondReach(QPointF pixel) { return std::abs(pixel.x()) > safeReach || std::abs(pixel.y()) > safeReach; }

// Cuts the segment a–b to `box`; false when nothing of it is inside
// (Liang–Barsky).
bool clipSegment(QPointF &a, QPointF &b, const QRectF &box)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const QPointF start = a;
    a = start + QPointF(dx * t0, dy * t0);
    b = start + QPointF(dx * t1, dy * t1);
    return true;
}

// A ring cut to `box` (Sutherland–Hodgman), for fills far larger than the view.
QPolygonF clipRing(const QPolygonF &ring, const QRectF &box)
{
    QPolygonF current = ring;
    for (int edge = 0; edge < 4 && !current.isEmpty(); ++edge) {
        auto inside = [&](QPointF p) {
            switch (edge) {
            case 0: return p.x() >= box.left();
            case 1: return p.x() <= box.right();
            case 2: return p.y() >= box.top();
            default: return p.y() <= box.bottom();
            }
        };
        auto cross = [&](QPointF a, QPointF b) {
            double t = 0;
            switch (edge) {
            case 0: t = (box.left() - a.x()) / (b.x() - a.x()); break;
            case 1: t = (box.right() - a.x()) / (b.x() - a.x()); break;
            case 2: t = (box.top() - a.y()) / (b.y() - a.y()); break;
            default: t = (box.bottom() - a.y()) / (b.y() - a.y()); break;
            }
            return a + (b - a) * t;
        };
        QPolygonF next;
        for (qsizetype i = 0; i < current.size(); ++i) {
            const QPointF a = current[i];
            const QPointF b = current[(i + 1) % current.size()];
            if (inside(b)) {
                if (!inside(a))
                    next << cross(a, b);
                next << b;
            } else if (inside(a)) {
                next << cross(a, b);
            }
        }
        current = next;
    }
    return current;
}

} // namespace

ScenePainter::ScenePainter() : m_metrics(m_font)
{
    m_font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    m_font.setStyleHint(QFont::SansSerif);
    m_metrics = QFontMetricsF(m_font);
}

void ScenePainter::usePen(QPainter &painter, QRgb colour, std::span<const double> dashes, double scale)
{
    // Dashes in pixels: a dash of zero length is a dot.
    QList<qreal> pattern;
    double period = 0;
    for (double d : dashes)
        period += std::abs(d) * scale;
    if (period >= 4) {
        for (std::size_t i = 0; i < dashes.size(); ++i) {
            const double length = std::max(std::abs(dashes[i]) * scale, dashes[i] >= 0 ? 1.0 : 0.5);
            // QPen wants dash, gap, dash, gap …
            const bool dash = dashes[i] >= 0;
            if ((pattern.size() % 2 == 0) != dash)
                pattern << (dash ? 0.5 : 0.0);
            pattern << length;
        }
        if (pattern.size() % 2)
            pattern << 0.5;
    }
    const double *key = pattern.isEmpty() ? nullptr : dashes.data();
    if (m_penSet && m_pen == colour && m_penDashes == key && !key)
        return;
    QPen pen{QColor(colour)};
    pen.setWidth(0);
    pen.setCosmetic(true);
    if (!pattern.isEmpty())
        pen.setDashPattern(pattern);
    painter.setPen(pen);
    m_pen = colour;
    m_penDashes = key;
    m_penSet = true;
}

void ScenePainter::paint(QPainter &painter, const Drawing &drawing, const Viewport &view, const QRect &part)
{
    const QRect area = part.isEmpty() ? QRect(QPoint(0, 0), view.size()) : part;
    painter.fillRect(area, Qt::white);
    m_penSet = false;
    m_fontPixels = -1;
    m_clip = QRectF(QRect(QPoint(0, 0), view.size())).adjusted(-4, -4, 4, 4);
    const QRectF seen = QRectF(view.toDrawing(QPointF(area.left(), area.bottom() + 1)),
                               view.toDrawing(QPointF(area.right() + 1, area.top())))
                            .normalized();
    drawing.index().query(seen, m_visible);
    const double scale = view.scale();
    const std::vector<Entity> &entities = drawing.entities();
    for (quint32 i : m_visible) {
        const Entity &e = entities[i];
        const double extent = std::max(e.bounds.width(), e.bounds.height()) * scale;
        if (extent < 1.0 && e.kind != EntityKind::Text) {
            usePen(painter, e.colour);
            painter.drawPoint(view.toPixel(e.bounds.center()));
            continue;
        }
        switch (e.kind) {
        case EntityKind::Polyline:
            usePen(painter, e.colour, drawing.dashesOf(e), scale);
            drawPolyline(painter, drawing.pointsOf(e), view);
            break;
        case EntityKind::Polygon:
            drawPolygon(painter, drawing, e, view);
            break;
        case EntityKind::Arc:
            usePen(painter, e.colour, drawing.dashesOf(e), scale);
            drawArc(painter, drawing.arcOf(e), view);
            break;
        case EntityKind::Text:
            drawText(painter, drawing.textOf(e), e.colour, view);
            break;
        case EntityKind::Point:
            usePen(painter, e.colour);
            painter.drawPoint(view.toPixel(drawing.pointsOf(e)[0]));
            break;
        }
    }
}

void ScenePainter::paint(QPainter &painter, const QImage &picture, const Viewport &view)
{
    painter.fillRect(QRect(QPoint(0, 0), view.size()), Qt::white);
    const QPointF topLeft = view.toPixel(QPointF(0, picture.height()));
    const QPointF bottomRight = view.toPixel(QPointF(picture.width(), 0));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, view.scale() < 1);
    painter.drawImage(QRectF(topLeft, bottomRight), picture);
}

void ScenePainter::drawPolyline(QPainter &painter, std::span<const QPointF> points, const Viewport &view)
{
    m_pixels.clear();
    bool far = false;
    for (const QPointF &p : points) {
        const QPointF q = view.toPixel(p);
        far = far || beyondReach(q);
        m_pixels.push_back(q);
    }
    if (m_pixels.size() == 1) {
        painter.drawPoint(m_pixels[0]);
        return;
    }
    if (!far) {
        painter.drawPolyline(m_pixels.data(), int(m_pixels.size()));
        return;
    }
    for (std::size_t i = 0; i + 1 < m_pixels.size(); ++i) {
        QPointF a = m_pixels[i], b = m_pixels[i + 1];
        if (clipSegment(a, b, m_clip))
            painter.drawLine(a, b);
    }
}

void ScenePainter::drawPolygon(QPainter &painter, const Drawing &drawing, const Entity &e, const Viewport &view)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const Ring &ring : drawing.ringsOf(e)) {
        QPolygonF pixels;
        pixels.reserve(ring.count);
        bool far = false;
        for (const QPointF &p : drawing.pointsOf(ring)) {
            const QPointF q = view.toPixel(p);
            far = far || beyondReach(q);
            pixels << q;
        }
        if (far)
            pixels = clipRing(pixels, m_clip);
        if (pixels.size() >= 3)
            path.addPolygon(pixels);
    }
    const std::span<const HatchLine> hatch = drawing.hatchOf(e);
    if (hatch.empty())
        painter.fillPath(path, QColor(e.colour));
    else
        drawHatch(painter, path, hatch, e.colour, view);
}

// The lines of a hatch pattern inside its area. Lines closer together than
// a pixel and a half would merge into a fill anyway: the area is filled.
void ScenePainter::drawHatch(QPainter &painter, const QPainterPath &area, std::span<const HatchLine> hatch,
                             QRgb colour, const Viewport &view)
{
    constexpr double closest = 1.5;   // pixels between lines
    constexpr int mostLines = 4000;   // per family of lines
    const QRectF box = area.boundingRect().intersected(m_clip);
    if (box.isEmpty())
        return;
    const double scale = view.scale();
    painter.save();
    painter.setClipPath(area, Qt::IntersectClip);
    m_penSet = false;
    for (const HatchLine &line : hatch) {
        const double a = qDegreesToRadians(line.angle);
        const QPointF along(std::cos(a), std::sin(a));
        const QPointF across(-along.y(), along.x());
        const double spacing = std::abs(line.offset.x() * across.x() + line.offset.y() * across.y()) * scale;
        if (!(spacing >= closest)) {
            painter.fillPath(area, QColor(colour));
            continue;
        }
        usePen(painter, colour, line.dashes, scale);
        // In pixels, y down: the family's direction and the base point.
        const QPointF base = view.toPixel(line.base);
        const QPointF dir(along.x(), -along.y());
        const QPointF normal(-dir.y(), dir.x());
        const QPointF step = view.toPixel(line.base + line.offset) - base;
        const double stepAcross = step.x() * normal.x() + step.y() * normal.y();
        const double stepAlong = step.x() * dir.x() + step.y() * dir.y();
        // The range of lines that cross the box.
        double lo = 1e300, hi = -1e300, reachAlong = 0;
        for (const QPointF corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
            const QPointF d = corner - base;
            const double n = (d.x() * normal.x() + d.y() * normal.y()) / stepAcross;
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            reachAlong = std::max(reachAlong, std::abs(d.x() * dir.x() + d.y() * dir.y()));
        }
        const long first = long(std::floor(lo)), last = long(std::ceil(hi));
        if (last - first > mostLines) {
            painter.fillPath(area, QColor(colour));
            continue;
        }
        const double reach = reachAlong + std::abs(stepAlong) * double(std::max(std::abs(first), std::abs(last))) + 1;
        for (long k = first; k <= last; ++k) {
            const QPointF origin = base + step * double(k);
            // Start each line a whole number of pattern periods back, so
            // that the dashes of all lines keep their phase.
            double period = 0;
            for (double d : line.dashes)
                period += std::abs(d) * scale;
            double back = reach;
            if (period > 0)
                back = std::ceil(reach / period) * period;
            painter.drawLine(origin - dir * back, origin + dir * reach);
        }
    }
    painter.restore();
    m_penSet = false;
}

void ScenePainter::drawArc(QPainter &painter, const ArcItem &arc, const Viewport &view)
{
    const double radius = arc.radius * view.scale();
    const double step = radius > arcTolerance ? 2 * std::acos(1 - arcTolerance / radius) : M_PI / 2;
    const double sweep = qDegreesToRadians(std::clamp(arc.sweep, -360.0, 360.0));
    const int segments = std::clamp(int(std::ceil(std::abs(sweep) / std::max(step, 1e-6))), 4, 4096);
    const double start = qDegreesToRadians(arc.start);
    m_arcPoints.clear();
    for (int i = 0; i <= segments; ++i) {
        const double a = start + sweep * i / segments;
        m_arcPoints.emplace_back(arc.centre.x() + arc.radius * std::cos(a),
                                 arc.centre.y() + arc.radius * std::sin(a));
    }
    drawPolyline(painter, m_arcPoints, view);
}

void ScenePainter::drawText(QPainter &painter, const TextItem &text, QRgb colour, const Viewport &view)
{
    const double height = std::abs(text.height) * view.scale();
    if (height < smallestText || height > safeReach)
        return;
    const QPointF at = view.toPixel(text.position);
    if (beyondReach(at))
        return;
    const QStringList lines = text.text.split(u'\n');
    const double pitch = height * TextItem::lineSpacing;
    const int anchor = int(text.anchor) - 1;
    const int column = anchor % 3; // left, centre, right
    const int row = anchor / 3;    // bottom, middle, top, baseline
    const double block = pitch * double(lines.size() - 1);
    double baseline = 0; // the first line's, down from the anchor
    switch (row) {
    case 0: baseline = -block; break;
    case 1: baseline = (height - block) / 2; break;
    case 2: baseline = height; break;
    default: baseline = 0; break;
    }
    const double factor = text.widthFactor > 0 ? text.widthFactor : 1.0;
    // Letters leaning to the right: x moves by the height above the baseline.
    const double lean = std::tan(qDegreesToRadians(std::clamp(text.oblique, -80.0, 80.0)));
    const QTransform place = QTransform(1, 0, -lean, 1, 0, 0) * QTransform::fromTranslate(at.x(), at.y()).rotate(-text.angle);
    usePen(painter, colour);
    if (height < readableText) {
        // Too small to read: a stroke where each line of text runs, as CAD
        // programs show small text, at a fraction of the cost.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const double width = height * factor * advanceOf(lines[i]);
            const double x = column == 0 ? 0 : column == 1 ? -width / 2 : -width;
            const double y = baseline + pitch * double(i) - height / 2;
            painter.drawLine(place.map(QPointF(x, y)), place.map(QPointF(x + width, y)));
        }
        return;
    }
    // A CAD text's height is that of its capitals; a font's pixel size is
    // its whole em.
    const int pixels = std::max(1, qRound(height * emPerHeight));
    if (m_fontPixels != pixels) {
        m_font.setPixelSize(pixels);
        m_metrics = QFontMetricsF(m_font);
        m_fontPixels = pixels;
    }
    painter.setFont(m_font);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Each line takes the width the drawing's extents gave it.
        const double width = height * factor * advanceOf(lines[i]);
        const double natural = m_metrics.horizontalAdvance(lines[i]);
        if (width <= 0 || natural <= 0)
            continue;
        const double x = column == 0 ? 0 : column == 1 ? -width / 2 : -width;
        painter.setTransform(QTransform::fromScale(width / natural, 1)
                             * QTransform::fromTranslate(x, baseline + pitch * double(i)) * place);
        painter.drawText(QPointF(0, 0), lines[i]);
    }
    painter.resetTransform();
}

} // namespace ddvue
