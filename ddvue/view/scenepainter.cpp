// SPDX-License-Identifier: MIT
#include "scenepainter.h"

#include "clipping.h"

#include "ddvue/document/textmetrics.h"
#include "ddvue/document/truetypefonts.h"

#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace ddvue {

namespace {

// Pixel coordinates past this are clipped before they reach the painter,
// whose rasteriser works in fixed point.
constexpr double safeReach = 1e5;
// How far a CJK character in a square cell is raised, in text heights: the
// font's ideographs reach this far below the baseline.
constexpr double squareCjkLift = 0.08;

bool beyondReach(QPointF pixel) { return std::abs(pixel.x()) > safeReach || std::abs(pixel.y()) > safeReach; }

// Whether two edges that share no corner cross each other.
bool cross(QPointF a, QPointF b, QPointF c, QPointF d)
{
    const auto side = [](QPointF p, QPointF q, QPointF r) {
        return (q.x() - p.x()) * (r.y() - p.y()) - (q.y() - p.y()) * (r.x() - p.x());
    };
    const double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    return ((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) && ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0));
}

// A ring thinner than a pixel: twice its area over its outline's length (a
// band's width, a disc's radius) below one. A ring that crosses itself
// encloses more than its area says, and counts as thin only when it does
// not; one of many corners is not looked at that closely, and is filled.
bool thinnerThanAPixel(const QPolygonF &ring)
{
    double area = 0, outline = 0;
    const qsizetype n = ring.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF a = ring[i], b = ring[i + 1 < n ? i + 1 : 0];
        area += a.x() * b.y() - b.x() * a.y();
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        outline += std::sqrt(dx * dx + dy * dy);
    }
    if (!(outline > 0 && std::abs(area) < outline) || n > 64)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        for (qsizetype j = i + 2; j < n; ++j)
            if ((i > 0 || j + 1 < n) && cross(ring[i], ring[i + 1], ring[j], ring[j + 1 < n ? j + 1 : 0]))
                return false;
    return true;
}

} // namespace

ScenePainter::ScenePainter() : m_metrics(m_font)
{
    m_font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    m_font.setStyleHint(QFont::SansSerif);
    m_metrics = QFontMetricsF(m_font);
}

// Dashes in pixels for a QPen (dash, gap, dash, gap …); empty for an
// unbroken line, and for patterns finer than a few pixels, which CAD
// programs draw unbroken too.
QList<qreal> ScenePainter::dashPattern(std::span<const double> dashes, double scale)
{
    QList<qreal> pattern;
    double period = 0;
    for (double d : dashes)
        period += std::abs(d) * scale;
    if (period < 4)
        return pattern;
    for (std::size_t i = 0; i < dashes.size(); ++i) {
        // A dash of zero length is a dot.
        const double length = std::max(std::abs(dashes[i]) * scale, dashes[i] >= 0 ? 1.0 : 0.5);
        const bool dash = dashes[i] >= 0;
        if ((pattern.size() % 2 == 0) != dash)
            pattern << (dash ? 0.5 : 0.0);
        pattern << length;
    }
    if (pattern.size() % 2)
        pattern << 0.5;
    return pattern;
}

void ScenePainter::usePen(QPainter &painter, QRgb colour, const QList<qreal> &pattern, const void *key)
{
    if (m_penSet && m_pen == colour && m_penDashes == key)
        return;
    QPen pen{QColor(colour)};
    pen.setWidth(0);
    pen.setCosmetic(true);
    if (!pattern.isEmpty())
        pen.setDashPattern(pattern);
    painter.setPen(pen);
    m_fillSet = false;
    m_pen = colour;
    m_penDashes = key;
    m_penSet = true;
}

void ScenePainter::flushStrokes(QPainter &painter)
{
    if (m_batch.isEmpty())
        return;
    if (m_batch.flush(painter, m_writer)) {
        m_penSet = false;
        m_fillSet = false;
    }
}

void ScenePainter::paint(QPainter &painter, const Drawing &drawing, const Viewport &view, const QRect &part)
{
    const QRect area = part.isEmpty() ? QRect(QPoint(0, 0), view.size()) : part;
    painter.fillRect(area, QColor(groundColour));
    m_penSet = false;
    m_fillSet = false;
    m_fontPixels = -1;
    m_writer.aim(painter);
    m_clip = QRectF(QRect(QPoint(0, 0), view.size())).adjusted(-4, -4, 4, 4);
    const QRectF seen = QRectF(view.toDrawing(QPointF(area.left(), area.bottom() + 1)),
                               view.toDrawing(QPointF(area.right() + 1, area.top())))
                            .normalized();
    drawing.index().query(seen, m_visible);
    const std::vector<Entity> &entities = drawing.entities();
    if (!drawing.unbounded().empty()) {
        // Lines without end cross every view: in with the rest, in the
        // drawing's order.
        std::erase_if(m_visible, [&](quint32 i) { return Drawing::isUnbounded(entities[i].kind); });
        m_merged.clear();
        std::merge(m_visible.begin(), m_visible.end(), drawing.unbounded().begin(), drawing.unbounded().end(),
                   std::back_inserter(m_merged));
        m_visible.swap(m_merged);
    }
    const double scale = view.scale();
    for (quint32 i : m_visible) {
        const Entity &e = entities[i];
        const double extent = std::max(e.bounds.width(), e.bounds.height()) * scale;
        if (extent < 1.0 && e.kind == EntityKind::Mask)
            continue;
        if (extent < 1.0 && e.kind != EntityKind::Text && !Drawing::isUnbounded(e.kind)) {
            m_batch.dot(e.colour, view.toPixel(e.bounds.center()));
            continue;
        }
        switch (e.kind) {
        case EntityKind::Polyline:
            drawPolyline(painter, drawing.pointsOf(e), e.colour, drawing.dashesOf(e), view);
            break;
        case EntityKind::Polygon:
        case EntityKind::Mask:
            // A fill covers the strokes drawn before it.
            flushStrokes(painter);
            drawPolygon(painter, drawing, e, view);
            break;
        case EntityKind::Arc:
            drawArc(painter, drawing.arcOf(e), e.colour, drawing.dashesOf(e), view);
            break;
        case EntityKind::Text:
            drawText(painter, drawing.textOf(e), e.colour, view);
            break;
        case EntityKind::Point:
            m_batch.dot(e.colour, view.toPixel(drawing.pointsOf(e)[0]));
            break;
        case EntityKind::ConstructionLine:
        case EntityKind::Ray:
            drawUnbounded(painter, drawing.pointsOf(e), e.kind == EntityKind::ConstructionLine, e.colour,
                          drawing.dashesOf(e), view, seen);
            break;
        }
    }
    flushStrokes(painter);
}

void ScenePainter::paint(QPainter &painter, const QImage &picture, const Viewport &view)
{
    painter.fillRect(QRect(QPoint(0, 0), view.size()), QColor(groundColour));
    const QPointF topLeft = view.toPixel(QPointF(0, picture.height()));
    const QPointF bottomRight = view.toPixel(QPointF(picture.width(), 0));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, view.scale() < 1);
    painter.drawImage(QRectF(topLeft, bottomRight), picture);
}

void ScenePainter::drawPolyline(QPainter &painter, std::span<const QPointF> points, QRgb colour,
                                std::span<const double> dashes, const Viewport &view)
{
    m_pixels.clear();
    bool far = false;
    for (const QPointF &p : points) {
        const QPointF q = view.toPixel(p);
        far = far || beyondReach(q);
        m_pixels.push_back(q);
    }
    strokePixels(painter, colour, dashes, view.scale(), far);
}

// The chain of m_pixels: unbroken into the batch, dashed at once.
void ScenePainter::strokePixels(QPainter &painter, QRgb colour, std::span<const double> dashes, double scale, bool far)
{
    if (m_pixels.size() == 1) {
        m_batch.dot(colour, m_pixels[0]);
        return;
    }
    const QList<qreal> pattern = dashes.empty() ? QList<qreal>() : dashPattern(dashes, scale);
    if (pattern.isEmpty()) {
        for (std::size_t i = 0; i + 1 < m_pixels.size(); ++i) {
            QPointF a = m_pixels[i], b = m_pixels[i + 1];
            if (!far || clipSegment(a, b, m_clip))
                m_batch.line(colour, a, b);
        }
        return;
    }
    usePen(painter, colour, pattern, dashes.data());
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

// The part of a line without end that crosses `seen` (drawing units).
void ScenePainter::drawUnbounded(QPainter &painter, std::span<const QPointF> points, bool bothWays, QRgb colour,
                                 std::span<const double> dashes, const Viewport &view, const QRectF &seen)
{
    const QPointF base = points[0];
    QPointF along = points[1] - points[0];
    const double length = std::hypot(along.x(), along.y());
    if (!(length > 0) || !std::isfinite(length))
        return;
    along /= length;
    // A few pixels more than what is seen, so that no end shows.
    const double margin = 4 / view.scale();
    const QRectF box = seen.adjusted(-margin, -margin, margin, margin);
    double from = bothWays ? -std::numeric_limits<double>::infinity() : 0.0;
    double to = std::numeric_limits<double>::infinity();
    const double start[2] = {base.x(), base.y()}, step[2] = {along.x(), along.y()};
    const double low[2] = {box.left(), box.top()}, high[2] = {box.right(), box.bottom()};
    for (int axis = 0; axis < 2; ++axis) {
        if (std::abs(step[axis]) < 1e-12) {
            if (start[axis] < low[axis] || start[axis] > high[axis])
                return;
            continue;
        }
        const double a = (low[axis] - start[axis]) / step[axis], b = (high[axis] - start[axis]) / step[axis];
        from = std::max(from, std::min(a, b));
        to = std::min(to, std::max(a, b));
    }
    if (!(from < to))
        return;
    // Dashes keep their place on the line, wherever the view cuts it.
    double period = 0;
    for (double d : dashes)
        period += std::abs(d);
    if (period > 0)
        from = std::floor(from / period) * period;
    m_pixels.clear();
    m_pixels.push_back(view.toPixel(base + along * from));
    m_pixels.push_back(view.toPixel(base + along * to));
    strokePixels(painter, colour, dashes, view.scale(), false);
}

void ScenePainter::drawPolygon(QPainter &painter, const Drawing &drawing, const Entity &e, const Viewport &view)
{
    const std::span<const HatchLine> hatch = drawing.hatchOf(e);
    const QColor colour(e.kind == EntityKind::Mask ? groundColour : e.colour);
    const std::span<const Ring> rings = drawing.ringsOf(e);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    for (const Ring &ring : rings) {
        m_ring.clear();
        m_ring.reserve(ring.count);
        bool far = false;
        for (const QPointF &p : drawing.pointsOf(ring)) {
            const QPointF q = view.toPixel(p);
            far = far || beyondReach(q);
            m_ring << q;
        }
        if (far)
            m_ring = clipRing(m_ring, m_clip);
        if (m_ring.size() < 3)
            continue;
        // A plain fill of one ring (most fills: solids, the bands of wide
        // polylines) goes straight to the pixels or the painter, without a
        // path.
        if (rings.size() == 1 && hatch.empty()) {
            if (thinnerThanAPixel(m_ring)) {
                if (e.kind != EntityKind::Mask)
                    for (qsizetype k = 0; k < m_ring.size(); ++k)
                        m_batch.line(e.colour, m_ring[k], m_ring[(k + 1) % m_ring.size()]);
                return;
            }
            if (m_writer.isValid()) {
                m_writer.fill(m_ring.constData(), int(m_ring.size()), colour.rgba() | 0xFF000000u);
                return;
            }
            if (!m_fillSet) {
                painter.setPen(Qt::NoPen);
                m_penSet = false;
            }
            if (!m_fillSet || m_fill != colour.rgba()) {
                painter.setBrush(colour);
                m_fill = colour.rgba();
                m_fillSet = true;
            }
            painter.drawPolygon(m_ring, Qt::OddEvenFill);
            return;
        }
        path.addPolygon(m_ring);
    }
    if (hatch.empty())
        painter.fillPath(path, colour);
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
        const QList<qreal> pattern = dashPattern(line.dashes, scale);
        usePen(painter, colour, pattern, pattern.isEmpty() ? nullptr : line.dashes.data());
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

void ScenePainter::drawArc(QPainter &painter, const ArcItem &arc, QRgb colour, std::span<const double> dashes,
                           const Viewport &view)
{
    const double radius = arc.radius * view.scale();
    const double step = radius > arcTolerance ? 2 * std::acos(1 - arcTolerance / radius) : M_PI / 2;
    const double sweep = qDegreesToRadians(std::clamp(arc.sweep, -360.0, 360.0));
    const int segments = std::clamp(int(std::ceil(std::abs(sweep) / std::max(step, 1e-6))), 4, 4096);
    // Walks the arc in pixels, turning by one segment's angle each time.
    const QPointF centre = view.toPixel(arc.centre);
    const double start = qDegreesToRadians(arc.start);
    const double turnCos = std::cos(sweep / segments), turnSin = std::sin(sweep / segments);
    double c = std::cos(start), s = std::sin(start);
    m_pixels.clear();
    for (int i = 0; i <= segments; ++i) {
        m_pixels.emplace_back(centre.x() + radius * c, centre.y() - radius * s);
        const double next = c * turnCos - s * turnSin;
        s = s * turnCos + c * turnSin;
        c = next;
    }
    strokePixels(painter, colour, dashes, view.scale(), beyondReach(centre) || radius > safeReach);
}

void ScenePainter::drawText(QPainter &painter, const TextItem &text, QRgb colour, const Viewport &view)
{
    const double height = std::abs(text.height) * view.scale();
    if (height < smallestText || height > safeReach)
        return;
    const QPointF at = view.toPixel(text.position);
    if (beyondReach(at))
        return;
    // The lines, taken one by one without copies: most texts are small.
    const auto lines = QStringView(text.text).tokenize(u'\n');
    const double pitch = height * TextItem::lineSpacing;
    const int anchor = int(text.anchor) - 1;
    const int column = anchor % 3; // left, centre, right
    const int row = anchor / 3;    // bottom, middle, top, baseline
    const double block = pitch * double(text.text.count(u'\n'));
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
    const QTransform place = QTransform(1, 0, -lean, 1, 0, 0) * QTransform::fromScale(1, text.mirrored ? -1 : 1)
                             * QTransform::fromTranslate(at.x(), at.y()).rotate(-text.angle);
    if (height < readableText) {
        // Too small to read: a stroke where each line of text runs, as CAD
        // programs show small text, at a fraction of the cost.
        double y = baseline - height / 2;
        for (const QStringView line : lines) {
            const double width = height * factor * advanceOf(line, text.bold, text.face);
            const double x = column == 0 ? 0 : column == 1 ? -width / 2 : -width;
            m_batch.line(colour, place.map(QPointF(x, y)), place.map(QPointF(x + width, y)));
            y += pitch;
        }
        return;
    }
    usePen(painter, colour, {}, nullptr);
    // The face's font at a pixel size of its whole em: a CAD text's height
    // is that of its capitals (a Chinese font's cell).
    const TextFace &textFace = text.face;
    double em = emPerHeight;
    if (textFace.kind == FaceKind::TrueType) {
        if (const truetype::FontFile *file = truetype::fileOf(textFace.font))
            em = file->emPerHeight;
    } else if (textFace.kind == FaceKind::CjkCells) {
        em = 1;
    }
    const int pixels = std::max(1, qRound(height * em));
    const int face = (text.bold ? 1 : 0) | (text.italic ? 2 : 0);
    if (m_fontPixels != pixels || m_fontFace != face || !(m_fontOf == textFace)) {
        if (!(m_fontOf == textFace)) {
            QStringList families;
            if (textFace.kind == FaceKind::CjkCells) {
                families = chineseFamilies(textFace);
            } else if (const truetype::FontFile *file = truetype::fileOf(textFace.font);
                       file && textFace.kind == FaceKind::TrueType) {
                families << file->family << QStringLiteral("Noto Sans CJK SC");
            } else {
                families << QStringLiteral("DejaVu Sans") << QStringLiteral("Noto Sans CJK SC");
            }
            m_font.setFamilies(families);
        }
        m_font.setPixelSize(pixels);
        m_font.setBold(text.bold);
        m_font.setItalic(text.italic);
        m_metrics = QFontMetricsF(m_font);
        m_fontPixels = pixels;
        m_fontFace = face;
        m_fontOf = textFace;
    }
    painter.setFont(m_font);
    // A piece of a line in the room given to it; CJK characters in square
    // cells are drawn at an em of the text's height, resting on the baseline.
    const auto piece = [&](const QString &part, double x, double y, double width, bool square) {
        const double natural = m_metrics.horizontalAdvance(part);
        if (!(width > 0 && natural > 0))
            return;
        const QTransform fit = square ? QTransform::fromScale(width / natural, 1 / emPerHeight)
                                            * QTransform::fromTranslate(x, y - squareCjkLift * height)
                                      : QTransform::fromScale(width / natural, 1) * QTransform::fromTranslate(x, y);
        painter.setTransform(fit * place);
        painter.drawText(QPointF(0, 0), part);
    };
    // Where a face sets some characters in cells of their own (squares of
    // a big font, a Chinese font's full and half cells), runs of each kind
    // go in their own room.
    const auto kindOf = [&](char16_t c) {
        return textFace.kind == FaceKind::BigFont ? int(inCjkCell(c)) : chineseCell(c) > 0.5 ? 1 : 0;
    };
    const bool inRuns = textFace.kind == FaceKind::BigFont || textFace.kind == FaceKind::CjkCells;
    double y = baseline;
    for (const QStringView view : lines) {
        const QString line = view.toString();
        // Each line takes the width the drawing's extents gave it.
        const double width = height * factor * advanceOf(line, text.bold, textFace);
        double x = column == 0 ? 0 : column == 1 ? -width / 2 : -width;
        if (!inRuns) {
            piece(line, x, y, width, false);
        } else {
            for (qsizetype i = 0; i < line.size();) {
                const int kind = kindOf(line[i].unicode());
                qsizetype j = i + 1;
                while (j < line.size() && (kindOf(line[j].unicode()) == kind || line[j].isLowSurrogate()))
                    ++j;
                const QString part = line.mid(i, j - i);
                const double w = height * factor * advanceOf(part, text.bold, textFace);
                piece(part, x, y, w, kind == 1 && textFace.kind == FaceKind::BigFont);
                x += w;
                i = j;
            }
        }
        y += pitch;
    }
    painter.resetTransform();
}

} // namespace ddvue
