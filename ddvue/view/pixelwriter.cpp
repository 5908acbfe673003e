// SPDX-License-Identifier: MIT
#include "pixelwriter.h"

#include "clipping.h"

#include <QPaintDevice>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace ddvue {

namespace {

// Rounded down into [low, high]; `low` is never below 0, so that a cast
// rounds down.
int inside(double v, int low, int high) { return int(std::clamp(v, double(low), double(high))); }

} // namespace

bool PixelWriter::aim(QPainter &painter)
{
    m_bits = nullptr;
    QPaintDevice *device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto *image = static_cast<QImage *>(device);
    const QImage::Format format = image->format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied
         && format != QImage::Format_ARGB32)
        || !image->isDetached() || image->devicePixelRatio() != 1 || !painter.worldTransform().isIdentity()
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1)
        return false;
    QRect room = image->rect();
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() > 1)
            return false;
        room &= clip.boundingRect();
    }
    if (room.isEmpty())
        return false;
    m_bits = image->bits();
    m_stride = image->bytesPerLine();
    m_room = room;
    return true;
}

void PixelWriter::line(QLineF l, quint32 colour)
{
    QPointF a = l.p1(), b = l.p2();
    // Most lines lie inside the room (NaN fails the test, and is cut away).
    const QRectF room(m_room);
    const auto in = [&](QPointF p) {
        return p.x() >= room.left() && p.x() < room.right() && p.y() >= room.top() && p.y() < room.bottom();
    };
    if (!(in(a) && in(b)) && (!std::isfinite(a.x() + a.y() + b.x() + b.y()) || !clipSegment(a, b, room)))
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

void PixelWriter::dot(QPointF p, quint32 colour)
{
    const double x = std::floor(p.x()), y = std::floor(p.y()); // NaN fails every test below
    if (x >= m_room.left() && x <= m_room.right() && y >= m_room.top() && y <= m_room.bottom())
        put(int(x), int(y), colour);
}

// Row by row through the pixel centres, with the edges that cross each
// row's centre line (few: a ring is mostly a band or a small fill).
void PixelWriter::fill(const QPointF *ring, int count, quint32 colour)
{
    m_edges.clear();
    double top = 1e300, bottom = -1e300;
    for (int i = 0; i < count; ++i) {
        const QPointF a = ring[i], b = ring[i + 1 < count ? i + 1 : 0];
        if (!std::isfinite(a.x() + a.y() + b.x() + b.y()))
            return;
        if (a.y() == b.y())
            continue;
        const bool down = a.y() < b.y();
        const QPointF &upper = down ? a : b, &lower = down ? b : a;
        m_edges.push_back({upper.y(), lower.y(), upper.x(), (lower.x() - upper.x()) / (lower.y() - upper.y())});
        top = std::min(top, upper.y());
        bottom = std::max(bottom, lower.y());
    }
    if (m_edges.size() < 2)
        return;
    // The rows whose centres lie between the top and the bottom.
    const int first = int(std::max(std::ceil(top - 0.5), double(m_room.top())));
    const int last = int(std::min(std::ceil(bottom - 0.5) - 1, double(m_room.bottom())));
    if (first > last)
        return;
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge &a, const Edge &b) { return a.top < b.top; });
    m_active.clear();
    std::size_t next = 0;
    // Pixel columns as doubles, clamped to the room (whose left is never
    // below 0, so that a cast rounds down).
    const double left = m_room.left(), right = m_room.right() + 1;
    const auto column = [&](double x) {
        const double v = std::clamp(x - 0.5, left, right);
        const int down = int(v);
        return down + (double(down) < v); // rounded up
    };
    for (int row = first; row <= last; ++row) {
        const double y = row + 0.5;
        // An edge crosses the centre line when top <= y < bottom.
        while (next < m_edges.size() && m_edges[next].top <= y)
            m_active.push_back(&m_edges[next++]);
        m_crossings.clear();
        for (std::size_t k = 0; k < m_active.size();) {
            const Edge *e = m_active[k];
            if (e->bottom <= y) {
                m_active[k] = m_active.back();
                m_active.pop_back();
                continue;
            }
            // Kept in order as they come: there are few.
            const double x = e->x + (y - e->top) * e->slope;
            auto at = m_crossings.end();
            while (at != m_crossings.begin() && *(at - 1) > x)
                --at;
            m_crossings.insert(at, x);
            ++k;
        }
        auto *pixels = reinterpret_cast<quint32 *>(m_bits + row * m_stride);
        for (std::size_t k = 0; k + 1 < m_crossings.size(); k += 2) {
            // The pixels whose centres lie in [from, to).
            const int from = column(m_crossings[k]), to = column(m_crossings[k + 1]);
            if (from < to)
                std::fill_n(pixels + from, to - from, colour);
        }
    }
}

} // namespace ddvue
