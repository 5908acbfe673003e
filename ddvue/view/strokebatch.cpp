// SPDX-License-Identifier: MIT
#include "strokebatch.h"

#include "clipping.h"

#include <QImage>
#include <QPaintDevice>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace ddvue {

namespace {

// The picture a painter draws into, when its pixels may be written here as
// the painter itself would write one-pixel lines: an opaque 32-bit image of
// its own, no transform, no clip but a rectangle. `room` is where pixels may
// go.
QImage *plainImage(QPainter &painter, QRect &room)
{
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied
         && format != QImage::Format_ARGB32)
        || !image->isDetached() || image->devicePixelRatio() != 1 || !painter.worldTransform().isIdentity()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1)
        return nullptr;
    room = image->rect();
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() > 1)
            return nullptr;
        room &= clip.boundingRect();
    }
    return image;
}

// One-pixel lines and dots written straight into the image's rows.
class Pixels {
public:
    Pixels(QImage &image, const QRect &room)
        : m_bits(image.bits()), m_stride(image.bytesPerLine()), m_room(room)
    {
    }

    void line(QLineF l, quint32 colour)
    {
        QPointF a = l.p1(), b = l.p2();
        if (!std::isfinite(a.x() + a.y() + b.x() + b.y()) || !clipSegment(a, b, QRectF(m_room)))
            return;
        int x0 = inside(a.x(), m_room.left(), m_room.right()), y0 = inside(a.y(), m_room.top(), m_room.bottom());
        const int x1 = inside(b.x(), m_room.left(), m_room.right()), y1 = inside(b.y(), m_room.top(), m_room.bottom());
        // Bresenham's walk from one end pixel to the other.
        const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int error = dx + dy;
        for (;;) {
            put(x0, y0, colour);
            if (x0 == x1 && y0 == y1)
                break;
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                x0 += sx;
            }
            if (twice <= dx) {
                error += dx;
                y0 += sy;
            }
        }
    }

    void dot(QPointF p, quint32 colour)
    {
        const double x = std::floor(p.x()), y = std::floor(p.y()); // NaN fails every test below
        if (x >= m_room.left() && x <= m_room.right() && y >= m_room.top() && y <= m_room.bottom())
            put(int(x), int(y), colour);
    }

private:
    static int inside(double v, int low, int high) { return int(std::clamp(std::floor(v), double(low), double(high))); }
    void put(int x, int y, quint32 colour) { reinterpret_cast<quint32 *>(m_bits + y * m_stride)[x] = colour; }

    uchar *m_bits;
    qsizetype m_stride;
    QRect m_room;
};

} // namespace

StrokeBatch::Bucket &StrokeBatch::find(QRgb colour)
{
    for (std::size_t i = 0; i < m_used; ++i)
        if (m_buckets[i].colour == colour) {
            m_last = i;
            return m_buckets[i];
        }
    if (m_used == m_buckets.size())
        m_buckets.emplace_back();
    Bucket &b = m_buckets[m_used];
    b.colour = colour;
    m_last = m_used++;
    return b;
}

bool StrokeBatch::flush(QPainter &painter)
{
    QRect room;
    if (QImage *image = plainImage(painter, room)) {
        // Straight into the picture: the painter's own way costs as much
        // per line as per pixel.
        Pixels pixels(*image, room);
        for (std::size_t i = 0; i < m_used; ++i) {
            Bucket &b = m_buckets[i];
            const quint32 colour = 0xFF000000u | b.colour;
            for (const QLineF &l : b.lines)
                pixels.line(l, colour);
            for (const QPointF &p : b.dots)
                pixels.dot(p, colour);
            b.lines.clear();
            b.dots.clear();
        }
        m_used = 0;
        m_last = 0;
        return false;
    }
    for (std::size_t i = 0; i < m_used; ++i) {
        Bucket &b = m_buckets[i];
        QPen pen{QColor(b.colour)};
        pen.setWidth(0);
        pen.setCosmetic(true);
        painter.setPen(pen);
        if (!b.lines.empty())
            painter.drawLines(b.lines.data(), int(b.lines.size()));
        if (!b.dots.empty())
            painter.drawPoints(b.dots.data(), int(b.dots.size()));
        b.lines.clear();
        b.dots.clear();
    }
    m_used = 0;
    m_last = 0;
    return true;
}

} // namespace ddvue
