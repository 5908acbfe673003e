// SPDX-License-Identifier: MIT
#include "widthbands.h"

#include <QLineF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ddvue::dxf {

namespace {

// Pieces of an arc band per whole turn; an arc has at least four.
constexpr int piecesPerTurn = 128;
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

std::vector<std::vector<QPointF>> widthBands(const std::vector<WideVertex> &vertices, bool closed)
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
    std::vector<std::vector<QPointF>> bands;
    if (std::none_of(segments.begin(), segments.end(), [](const Segment &s) { return s.wide(); }))
        return bands;
    const std::size_t count = segments.size();
    // The segments before and after each one, round the ring when closed.
    const auto neighbour = [&](std::size_t i, bool next) -> const Segment * {
        if (next ? i + 1 < count : i > 0)
            return &segments[next ? i + 1 : i - 1];
        // A path that ends where it starts turns its corner there too.
        if (count < 2 || QLineF(segments.front().from, segments.back().to).length() > 0)
            return nullptr;
        return &segments[next ? 0 : count - 1];
    };
    for (std::size_t i = 0; i < count; ++i) {
        const Segment &s = segments[i];
        if (!s.wide())
            continue;
        if (!s.straight()) {
            bands.push_back(arcBand(s));
            continue;
        }
        QLineF left = s.left(), right = s.right();
        QPointF l1 = left.p1(), r1 = right.p1(), l2 = left.p2(), r2 = right.p2();
        const double reach = longestMitre * std::max(s.startWidth, s.endWidth);
        if (const Segment *before = neighbour(i, false); before && before->straight()) {
            l1 = corner(before->left(), left, s.from, reach).value_or(l1);
            r1 = corner(before->right(), right, s.from, reach).value_or(r1);
        }
        if (const Segment *after = neighbour(i, true); after && after->straight()) {
            l2 = corner(left, after->left(), s.to, reach).value_or(l2);
            r2 = corner(right, after->right(), s.to, reach).value_or(r2);
        }
        bands.push_back({l1, l2, r2, r1});
    }
    return bands;
}

} // namespace ddvue::dxf
