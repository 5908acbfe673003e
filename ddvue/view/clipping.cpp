// SPDX-License-Identifier: MIT
#include "clipping.h"

#include <algorithm>

namespace ddvue {

// Cuts geometry to a box by arithmetic alone, keeping no state between calls. A segment is
// narrowed to an interval of its parameter t, and its ends are rewritten only on success. A ring
// passes through four half-plane cuts, each working on the result of the one before.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &box)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    // Each side reads p * t <= q. From (-10, 5) to (10, 5) in a box with x 0 to 8, left gives t0 =
    // 0.5 and right t1 = 0.9.
    const double q[4] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(), box.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            // Parallel to this side: wholly outside it, or not limited by it.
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
        // Called only when a and b lie on opposite sides of the edge, so the divisor is not zero.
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

} // namespace ddvue
