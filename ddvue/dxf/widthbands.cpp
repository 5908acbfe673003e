// SPDX-License-Identifier: MIT
#include "widthbands.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ddvue::dxf {

namespace {

// Pieces of an arc band per whole turn; an arc has at least four.
constexpr int piecesPerTurn = 64;
// Rays closer to parallel than this (radians) meet at no useful corner.
constexpr double nearlyParallel = 0.0314;
// A mitre reaching farther than this many widths from its vertex (a path
// that turns back on itself) is cut off at the segment's own end.
constexpr double longestMitre = 10;

double length(QPointF v) { return std::hypot(v.x(), v.y()); }

struct Segment {
    QPointF from, to;
    double startWidth, endWidth, bulge;
    bool straight() const { return bulge == 0; }
    bool wide() const { return startWidth != 0 || endWidth != 0; }
    // The band's two edges: left and right of the way from `from` to `to`.
    QLineF left() const { return edge(1); }
    QLineF right() const { return edge(-1); }

    QLineF edge(double side) const
    {
        const QPointF along = (to - from) / length(to - from);
        const QPointF normal(-along.y() * side, along.x() * side);
        return QLineF(from + normal * (startWidth / 2), to + normal * (endWidth / 2));
    }
};

// Where two band edges meet, if they do near `vertex`.
std::optional<QPointF> corner(const QLineF &a, const QLineF &b, QPointF vertex, double reach)
{
    const QPointF da = a.p2() - a.p1(), db = b.p2() - b.p1();
    const double la = length(da), lb = length(db);
    if (!(la > 0) || !(lb > 0))
        return std::nullopt;
    const double cross = (da.x() * db.y() - da.y() * db.x()) / (la * lb);
    const double dot = (da.x() * db.x() + da.y() * db.y()) / (la * lb);
    if (std::abs(std::atan2(cross, dot)) < nearlyParallel)
        return std::nullopt;
    QPointF at;
    if (a.intersects(b, &at) == QLineF::NoIntersection)
        return std::nullopt;
    if (!std::isfinite(at.x()) || !std::isfinite(at.y()) || length(at - vertex) > reach)
        return std::nullopt;
    return at;
}

std::vector<QPointF> arcBand(const Segment &s)
{
    const QPointF chord = s.to - s.from;
    const double c = length(chord);
    const QPointF left(-chord.y() / c, chord.x() / c);
    const QPointF centre = (s.from + s.to) / 2 + left * (c / 2 * (1 - s.bulge * s.bulge) / (2 * s.bulge));
    const double radius = length(s.from - centre);
    const double start = std::atan2(s.from.y() - centre.y(), s.from.x() - centre.x());
    const double sweep = 4 * std::atan(s.bulge);
    const int pieces = std::clamp(int(std::ceil(std::abs(sweep) / (2 * M_PI) * piecesPerTurn)), 4, piecesPerTurn);
    std::vector<QPointF> outer, inner;
    outer.reserve(std::size_t(pieces) + 1);
    inner.reserve(std::size_t(pieces) + 1);
    for (int i = 0; i <= pieces; ++i) {
        const double t = double(i) / pieces;
        const double a = start + sweep * t;
        const double half = (s.startWidth + (s.endWidth - s.startWidth) * t) / 2;
        const QPointF ray(std::cos(a), std::sin(a));
        outer.push_back(centre + ray * (radius + half));
        inner.push_back(centre + ray * std::max(radius - half, 0.0));
    }
    outer.insert(outer.end(), inner.rbegin(), inner.rend());
    return outer;
}

} // namespace

std::vector<Area> widthBands(const std::vector<WideVertex> &vertices, bool closed)
{
    std::vector<Segment> segments;
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i + 1 < n || (closed && i < n && n > 1); ++i) {
        const WideVertex &v = vertices[i];
        const QPointF to = vertices[(i + 1) % n].at;
        if (!(length(to - v.at) > 0))
            continue;
        segments.push_back({v.at, to, std::abs(v.startWidth), std::abs(v.endWidth),
                            std::isfinite(v.bulge) ? v.bulge : 0.0});
    }
    std::vector<Area> areas;
    if (std::none_of(segments.begin(), segments.end(), [](const Segment &s) { return s.wide(); }))
        return areas;
    const std::size_t count = segments.size();
    // A path that ends where it starts turns its corner there too.
    const bool ring = count > 1 && !(QLineF(segments.front().from, segments.back().to).length() > 0);
    const auto at = [&](std::size_t i) -> const Segment & { return segments[i % count]; };
    const auto straightAndWide = [&](std::size_t i) { return at(i).straight() && at(i).wide(); };
    // The corners of each straight segment's band: left and right, at its
    // start and at its end, mitred with its straight neighbours.
    struct Corners {
        QPointF l1, l2, r1, r2;
    };
    const auto cornersOf = [&](std::size_t i) {
        const Segment &s = at(i);
        const QLineF left = s.left(), right = s.right();
        Corners c{left.p1(), left.p2(), right.p1(), right.p2()};
        const double reach = longestMitre * std::max(s.startWidth, s.endWidth);
        if ((i % count > 0 || ring) && at(i + count - 1).straight()) {
            const Segment &before = at(i + count - 1);
            c.l1 = corner(before.left(), left, s.from, reach).value_or(c.l1);
            c.r1 = corner(before.right(), right, s.from, reach).value_or(c.r1);
        }
        if ((i % count + 1 < count || ring) && at(i + 1).straight()) {
            const Segment &after = at(i + 1);
            c.l2 = corner(left, after.left(), s.to, reach).value_or(c.l2);
            c.r2 = corner(right, after.right(), s.to, reach).value_or(c.r2);
        }
        return c;
    };
    const auto add = [](std::vector<QPointF> &chain, QPointF p) {
        if (chain.empty() || length(chain.back() - p) > 1e-12)
            chain.push_back(p);
    };
    // A run of straight wide segments is one area: its left edge out, its
    // right edge back; all round a ring, the two edges as two rings.
    if (ring && std::all_of(segments.begin(), segments.end(), [](const Segment &s) { return s.straight() && s.wide(); })) {
        std::vector<QPointF> left, right;
        for (std::size_t i = 0; i < count; ++i) {
            const Corners c = cornersOf(i);
            add(left, c.l1), add(left, c.l2), add(right, c.r1), add(right, c.r2);
        }
        if (left.size() > 1 && length(left.front() - left.back()) <= 1e-12)
            left.pop_back();
        if (right.size() > 1 && length(right.front() - right.back()) <= 1e-12)
            right.pop_back();
        areas.push_back({std::move(left), std::move(right)});
        return areas;
    }
    // Round a ring, start where a run begins, so that no run is cut in two.
    std::size_t first = 0;
    if (ring)
        while (first < count && straightAndWide(first + count - 1))
            ++first;
    for (std::size_t k = 0; k < count;) {
        const std::size_t i = first + k;
        if (!at(i).wide()) {
            ++k;
            continue;
        }
        if (!at(i).straight()) {
            areas.push_back({arcBand(at(i))});
            ++k;
            continue;
        }
        std::vector<QPointF> left, right;
        for (; k < count && straightAndWide(first + k); ++k) {
            const Corners c = cornersOf(first + k);
            add(left, c.l1), add(left, c.l2), add(right, c.r1), add(right, c.r2);
        }
        left.insert(left.end(), right.rbegin(), right.rend());
        areas.push_back({std::move(left)});
    }
    return areas;
}

} // namespace ddvue::dxf
