// SPDX-License-Identifier: MIT
#include "fitcurve.h"

#include <QLineF>

#include <cmath>

namespace ddvue::dxf {

namespace {

// The square root of the distance makes the curve centripetal: points 4 apart give a step of 2.
// The floor keeps a repeated point from giving a step of zero.
double knotStep(QPointF a, QPointF b)
{
    const double d = std::hypot(b.x() - a.x(), b.y() - a.y());
    return std::max(std::sqrt(d), 1e-9);
}

// One span from p1 to p2 of the centripetal curve through p0 … p3
// (Barry–Goldman's pyramid).
void span(QPointF p0, QPointF p1, QPointF p2, QPointF p3, int steps, std::vector<QPointF> &out)
{
    const double t0 = 0, t1 = t0 + knotStep(p0, p1), t2 = t1 + knotStep(p1, p2), t3 = t2 + knotStep(p2, p3);
    // Where the two knots are equal, as when a tiny step is lost in rounding, it returns `a`
    // rather than divide by zero.
    const auto lerp = [](QPointF a, QPointF b, double ta, double tb, double t) {
        return (tb - ta) == 0 ? a : a * ((tb - t) / (tb - ta)) + b * ((t - ta) / (tb - ta));
    };
    // Starts at 1 because p1 is already the last point of `out`; at i == steps, t is t2 and the
    // point is p2.
    for (int i = 1; i <= steps; ++i) {
        const double t = t1 + (t2 - t1) * i / steps;
        const QPointF a1 = lerp(p0, p1, t0, t1, t), a2 = lerp(p1, p2, t1, t2, t), a3 = lerp(p2, p3, t2, t3, t);
        const QPointF b1 = lerp(a1, a2, t0, t2, t), b2 = lerp(a2, a3, t1, t3, t);
        out.push_back(lerp(b1, b2, t1, t2, t));
    }
}

} // namespace

std::vector<QPointF> curveThrough(const std::vector<QPointF> &fit, bool closed, int perSpan)
{
    const std::size_t n = fit.size();
    if (n < 3)
        return fit;
    std::vector<QPointF> out{fit[0]};
    const auto at = [&](long i) {
        // Adding n before the second remainder keeps index -1 in range: with 4 points it gives 3.
        if (closed)
            return fit[std::size_t((i % long(n) + long(n)) % long(n))];
        // Past the ends, the end point mirrored through its neighbour.
        if (i < 0)
            return fit[0] * 2 - fit[1];
        if (i >= long(n))
            return fit[n - 1] * 2 - fit[n - 2];
        return fit[std::size_t(i)];
    };
    // Closed, a last span leads back to fit[0], so the first point is repeated at the end: 4
    // points at 16 per span give 65 points, open ones 49.
    const long spans = closed ? long(n) : long(n) - 1;
    for (long i = 0; i < spans; ++i)
        span(at(i - 1), at(i), at(i + 1), at(i + 2), perSpan, out);
    return out;
}

std::optional<std::pair<QPointF, double>> circleThrough(QPointF a, QPointF b, QPointF c)
{
    // Four times the signed area of the triangle, so near zero for points on one line or
    // coinciding.
    const double d = 2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    if (std::abs(d) < 1e-12)
        return std::nullopt;
    const double a2 = a.x() * a.x() + a.y() * a.y(), b2 = b.x() * b.x() + b.y() * b.y(),
                 c2 = c.x() * c.x() + c.y() * c.y();
    const QPointF centre((a2 * (b.y() - c.y()) + b2 * (c.y() - a.y()) + c2 * (a.y() - b.y())) / d,
                         (a2 * (c.x() - b.x()) + b2 * (a.x() - c.x()) + c2 * (b.x() - a.x())) / d);
    // Coordinates that are not numbers pass the test of `d`, as comparisons with NaN are false;
    // they are caught here.
    const double r = QLineF(centre, a).length();
    if (!std::isfinite(r) || r <= 0)
        return std::nullopt;
    return std::make_pair(centre, r);
}

} // namespace ddvue::dxf
