// SPDX-License-Identifier: MIT
#include "hatchfill.h"

#include <QLineF>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <optional>

namespace ddvue::dxf {

namespace {

// Reads a boundary's groups in the order the format gives them; any other
// group than the one expected stops the reading.
class Walk {
public:
    Walk(const std::vector<Group> &groups, std::size_t from) : m_groups(&groups), m_at(from) {}

    bool ok() const { return m_ok; }
    bool at(int code) const { return m_at < m_groups->size() && (*m_groups)[m_at].code == code; }
    std::size_t position() const { return m_at; }

    double number(int code) { return take(code) ? dxf::number((*m_groups)[m_at - 1].value) : 0.0; }
    int integer(int code) { return take(code) ? dxf::integer((*m_groups)[m_at - 1].value) : 0; }
    QPointF point(int xCode)
    {
        const double x = number(xCode);
        return {x, number(xCode + 10)};
    }
    // How many of something a group counts: never more than there are
    // groups left.
    int count(int code)
    {
        const int n = integer(code);
        if (n < 0 || std::size_t(n) > m_groups->size() - m_at)
            m_ok = false;
        return m_ok ? n : 0;
    }

private:
    bool take(int code)
    {
        if (!m_ok || !at(code)) {
            m_ok = false;
            return false;
        }
        ++m_at;
        return true;
    }

    const std::vector<Group> *m_groups;
    std::size_t m_at;
    bool m_ok = true;
};

struct Ends {
    QPointF start, end;
};

QPointF onCircle(QPointF centre, double radius, double degrees)
{
    const double a = qDegreesToRadians(degrees);
    return centre + QPointF(radius * std::cos(a), radius * std::sin(a));
}

// An edge of a loop, read whole: where it starts and ends. A clockwise arc
// or ellipse keeps its angles as their complements (360 - angle).
std::optional<Ends> edge(Walk &w)
{
    const int type = w.integer(72);
    switch (type) {
    case 1: {
        const QPointF a = w.point(10), b = w.point(11);
        return Ends{a, b};
    }
    case 2: {
        const QPointF centre = w.point(10);
        const double radius = w.number(40), from = w.number(50), to = w.number(51);
        const bool ccw = w.integer(73) != 0;
        return Ends{onCircle(centre, radius, ccw ? from : -from), onCircle(centre, radius, ccw ? to : -to)};
    }
    case 3: {
        const QPointF centre = w.point(10), major = w.point(11);
        const double ratio = w.number(40), from = w.number(50), to = w.number(51);
        const bool ccw = w.integer(73) != 0;
        const QPointF minor(-major.y() * ratio, major.x() * ratio);
        const auto at = [&](double degrees) {
            const double t = qDegreesToRadians(ccw ? degrees : -degrees);
            return centre + major * std::cos(t) + minor * std::sin(t);
        };
        return Ends{at(from), at(to)};
    }
    case 4: {
        w.integer(94);
        const bool rational = w.integer(73) != 0;
        w.integer(74);
        const int knots = w.count(95), controls = w.count(96);
        for (int k = 0; k < knots; ++k)
            w.number(40);
        Ends ends;
        for (int k = 0; k < controls && w.ok(); ++k) {
            const QPointF p = w.point(10);
            if (rational && w.at(42))
                w.number(42);
            (k == 0 ? ends.start : ends.end) = p;
        }
        if (controls == 1)
            ends.end = ends.start;
        // Release 2010 and later: the fit points (from which the curve was
        // made, through its ends) and the end tangents.
        if (w.at(97)) {
            Walk ahead = w;
            const int fits = ahead.count(97);
            if (fits > 0 && ahead.at(11)) {
                w = ahead;
                for (int k = 0; k < fits && w.ok(); ++k)
                    (k == 0 ? ends.start : ends.end) = w.point(11);
                if (w.at(12))
                    w.point(12);
                if (w.at(13))
                    w.point(13);
            } else if (fits == 0 && (ahead.at(72) || ahead.at(97))) {
                w = ahead;
            }
        }
        return ends;
    }
    default:
        return std::nullopt;
    }
}

QByteArray numberText(double v) { return QByteArray::number(v, 'g', 17); }

} // namespace

bool closeLoops(std::vector<Group> &hatch)
{
    // The loops follow the count of them (91), after the hatch's own
    // subclass marker.
    std::size_t from = 0;
    while (from < hatch.size() && !(hatch[from].code == 100 && hatch[from].value.trimmed() == "AcDbHatch"))
        ++from;
    while (from < hatch.size() && hatch[from].code != 91)
        ++from;
    if (from >= hatch.size())
        return false;
    Walk w(hatch, from);
    const int loops = w.count(91);
    // What to change, found first: the closed flags to set and the closing
    // edges to insert (with the place of their loop's edge count).
    std::vector<std::size_t> closedFlags;
    struct Closing {
        std::size_t count, at;
        QPointF from, to;
    };
    std::vector<Closing> closings;
    for (int l = 0; l < loops && w.ok(); ++l) {
        const int flags = w.integer(92);
        std::vector<Ends> edges;
        std::size_t countAt = 0, flagAt = 0;
        bool closedPolyline = false;
        if (flags & 2) {
            const bool bulges = w.integer(72) != 0;
            flagAt = w.position();
            closedPolyline = w.integer(73) != 0;
            const int vertices = w.count(93);
            QPointF first, last;
            for (int k = 0; k < vertices && w.ok(); ++k) {
                last = w.point(10);
                if (k == 0)
                    first = last;
                if (bulges && w.at(42))
                    w.number(42);
            }
            if (vertices >= 2)
                edges.push_back({first, last});
        } else {
            countAt = w.position();
            const int n = w.count(93);
            for (int k = 0; k < n && w.ok(); ++k) {
                const std::optional<Ends> e = edge(w);
                if (!e)
                    return false;
                edges.push_back(*e);
            }
        }
        const std::size_t end = w.position();
        if (w.at(97)) {
            const int sources = w.count(97);
            for (int k = 0; k < sources && w.ok(); ++k)
                w.integer(330);
        }
        if (!w.ok() || edges.empty())
            return false;
        // How near is joined: a millionth of the loop's size.
        QRectF box(edges.front().start, QSizeF(0, 0));
        for (const Ends &e : edges)
            box = box.united(QRectF(e.start, QSizeF(0, 0))).united(QRectF(e.end, QSizeF(0, 0)));
        const double near = 1e-6 * std::max({box.width(), box.height(), 1e-3});
        const auto apart = [near](QPointF a, QPointF b) { return QLineF(a, b).length() > near; };
        if (flags & 2) {
            // A polyline's vertices are its chain: only the flag may be missing.
            if (!closedPolyline && apart(edges.front().start, edges.front().end))
                closedFlags.push_back(flagAt);
            continue;
        }
        for (std::size_t k = 1; k < edges.size(); ++k)
            if (apart(edges[k - 1].end, edges[k].start))
                return false; // not a chain in its stored order: left to GDAL
        if (apart(edges.back().end, edges.front().start))
            closings.push_back({countAt, end, edges.back().end, edges.front().start});
    }
    if (!w.ok() || (closedFlags.empty() && closings.empty()))
        return false;
    for (std::size_t at : closedFlags)
        hatch[at].value = "1";
    // From the last loop back, so that the places found stay right.
    for (auto c = closings.rbegin(); c != closings.rend(); ++c) {
        hatch[c->count].value = QByteArray::number(integer(hatch[c->count].value) + 1);
        const Group line[] = {{72, "1"},
                              {10, numberText(c->from.x())},
                              {20, numberText(c->from.y())},
                              {11, numberText(c->to.x())},
                              {21, numberText(c->to.y())}};
        hatch.insert(hatch.begin() + std::ptrdiff_t(c->at), std::begin(line), std::end(line));
    }
    return true;
}

std::vector<HatchLine> inDrawingPlane(const std::vector<HatchLine> &lines, const double (&extrusion)[3])
{
    double n[3] = {extrusion[0], extrusion[1], extrusion[2]};
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0) || !std::isfinite(length))
        return lines;
    for (double &v : n)
        v /= length;
    if (std::abs(n[0]) < 1e-12 && std::abs(n[1]) < 1e-12 && n[2] > 0)
        return lines;
    // The plane's axes by the arbitrary axis rule: x is the world's y (its
    // z where the extrusion lies near z) crossed with the extrusion.
    const auto crossed = [](const double (&a)[3], const double (&b)[3], double (&out)[3]) {
        out[0] = a[1] * b[2] - a[2] * b[1];
        out[1] = a[2] * b[0] - a[0] * b[2];
        out[2] = a[0] * b[1] - a[1] * b[0];
    };
    const bool nearZ = std::abs(n[0]) < 1.0 / 64 && std::abs(n[1]) < 1.0 / 64;
    const double world[3] = {0, nearZ ? 1.0 : 0.0, nearZ ? 0.0 : 1.0};
    double ax[3], ay[3];
    crossed(world, n, ax);
    const double ax1 = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
    for (double &v : ax)
        v /= ax1;
    crossed(n, ax, ay);
    // A vector of the plane as the drawing sees it from above.
    const auto plan = [&](QPointF v) { return QPointF(v.x() * ax[0] + v.y() * ay[0], v.x() * ax[1] + v.y() * ay[1]); };
    std::vector<HatchLine> out;
    out.reserve(lines.size());
    for (const HatchLine &line : lines) {
        HatchLine l = line;
        const double a = qDegreesToRadians(line.angle);
        const QPointF along = plan(QPointF(std::cos(a), std::sin(a)));
        if (!(std::hypot(along.x(), along.y()) > 1e-12))
            continue; // the plane seen edge on: its lines fall on one another
        l.angle = qRadiansToDegrees(std::atan2(along.y(), along.x()));
        l.base = plan(line.base);
        l.offset = plan(line.offset);
        out.push_back(std::move(l));
    }
    return out;
}

} // namespace ddvue::dxf
