// SPDX-License-Identifier: MIT
#include "proxygraphics.h"

#include "fitcurve.h"

#include <QLineF>
#include <QString>
#include <QtEndian>
#include <QtMath>

#include <array>
#include <cmath>
#include <cstring>

namespace ddvue::dxf {

namespace {

// Command types of the proxy graphics.
enum Command : quint32 {
    // These numbers come from the data itself, so they must not be renumbered. Types not listed
    // here fall to the default branch of Reader::command and draw nothing.
    Circle = 2,
    Circle3P = 3,
    CircularArc = 4,
    CircularArc3P = 5,
    Polyline = 6,
    Polygon = 7,
    Text = 10,
    Text2 = 11,
    Colour = 14,
    Fill = 20,
    TrueColour = 22,
    PushMatrix = 29,
    PopMatrix = 31,
    PolylineWithNormals = 32,
    UnicodeText = 36,
    UnicodeText2 = 38,
};

// The most points one command may give; a count past it is a lie.
constexpr quint32 mostPoints = 1 << 20;
// A coordinate or size beyond this, either way, fails the whole command, as an infinity or NaN
// does.
constexpr double farthest = 1e15;

struct Vec3 {
    double x = 0, y = 0, z = 0;
};

// One command's data, read with every length checked; values within it are
// padded to 4 bytes.
class Data {
public:
    // Keeps a pointer into the caller's bytes and copies nothing, so the buffer must outlive this
    // object.
    Data(const char *bytes, qsizetype size) : m_bytes(bytes), m_size(size) {}
    // Failure sticks: after one bad read the numeric reads give 0 and this stays false. Callers
    // can therefore read a run of fields and check once, before they use any of them.
    bool ok() const { return m_ok; }

    quint32 u32()
    {
        const char *p = take(4);
        return p ? qFromLittleEndian<quint32>(p) : 0;
    }
    double number()
    {
        const char *p = take(8);
        if (!p)
            return 0;
        // The byte order is put right on the integer, and the bits are then copied into the
        // double. That needs neither an aligned source nor a cast between pointer types.
        const quint64 bits = qFromLittleEndian<quint64>(p);
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v) || std::abs(v) > farthest) {
            m_ok = false;
            return 0;
        }
        return v;
    }
    Vec3 vertex()
    {
        Vec3 v;
        v.x = number();
        v.y = number();
        v.z = number();
        return v;
    }
    // A string ended by a NUL byte (two for UTF-16), padded to 4 bytes.
    QByteArray string(bool unicode)
    {
        // UTF-16 is searched two bytes at a time from the string's start, so a zero low byte next
        // to a zero high byte of the neighbouring character is not taken for the end.
        const qsizetype step = unicode ? 2 : 1;
        for (qsizetype end = m_at; end + step <= m_size; end += step) {
            if (m_bytes[end] == 0 && (!unicode || m_bytes[end + 1] == 0)) {
                const QByteArray raw(m_bytes + m_at, end - m_at);
                // Steps past the terminator and rounds up to a multiple of 4, counted from the
                // start of the command's data. With a one-byte terminator at offset 5, (5 + 1 + 3)
                // & ~3 gives 8. The bound keeps m_at within the data where the last padding is
                // missing.
                m_at = std::min(m_size, (end + step + 3) & ~qsizetype(3));
                if (!unicode)
                    return raw;
                QString text(raw.size() / 2, Qt::Uninitialized);
                for (qsizetype i = 0; i < text.size(); ++i)
                    text[i] = QChar(qFromLittleEndian<quint16>(raw.constData() + 2 * i));
                return text.toUtf8();
            }
        }
        // No terminator before the end of the data: the command fails rather than giving a cut
        // string.
        m_ok = false;
        return {};
    }

private:
    const char *take(qsizetype n)
    {
        // m_at never exceeds m_size, so the subtraction cannot go negative, and no sum of offset
        // and length can overflow.
        if (!m_ok || m_size - m_at < n) {
            m_ok = false;
            return nullptr;
        }
        const char *p = m_bytes + m_at;
        m_at += n;
        return p;
    }

    const char *m_bytes;
    qsizetype m_size;
    qsizetype m_at = 0;
    bool m_ok = true;
};

// The matrix of the commands that follow (rows of four, a point a column),
// of which only its plan view counts.
struct Matrix {
    // Row by row: m[3] and m[7] are the shifts in x and y. map() leaves the last two rows unused,
    // but they are still read with the rest.
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool identity = true;
    QPointF map(const Vec3 &v) const
    {
        if (identity)
            return {v.x, v.y};
        return {m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3], m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7]};
    }
};

double degrees(double radians) { return qRadiansToDegrees(radians); }

// In degrees from -180 to 180, so a difference of two such angles may need a full turn added.
double angleOf(QPointF centre, QPointF p) { return degrees(std::atan2(p.y() - centre.y(), p.x() - centre.x())); }


// Turns commands into shapes, one call of command() each, in file order. Colour, fill and matrices
// stay in force from one command to the next, so the order of calls matters; add() stamps the
// current colour on each shape. A drawing command whose data fails adds no shape.
class Reader {
public:
    std::vector<ProxyShape> shapes;

    void command(quint32 type, Data &d)
    {
        switch (type) {
        case Colour: {
            const quint32 n = d.u32();
            // At most one of the two colours is set at a time, so each colour command clears the
            // other. A number above 256 leaves both unset.
            m_trueColour.reset();
            m_colour = n <= 256 ? std::optional<int>(int(n)) : std::nullopt;
            break;
        }
        case TrueColour: {
            const quint32 raw = d.u32();
            // The highest byte says how the rest is meant: 0xC2 a colour of
            // its own, 0xC3 a colour number, 0xC0 / 0xC1 by layer / block.
            m_trueColour.reset();
            m_colour.reset();
            // For example, 0xC2FF8000 gives the true colour 0xFF8000, and 0xC3000005 gives colour
            // number 5. With another highest byte neither colour is set.
            switch (raw >> 24) {
            case 0xC2: m_trueColour = raw & 0xFFFFFF; break;
            case 0xC3: m_colour = int(raw & 0xFF); break;
            case 0xC0: m_colour = 256; break;
            case 0xC1: m_colour = 0; break;
            default: break;
            }
            break;
        }
        case Fill:
            m_fill = d.u32() != 0;
            break;
        case PushMatrix: {
            Matrix matrix;
            for (double &v : matrix.m)
                v = d.number();
            matrix.identity = false;
            if (d.ok())
                m_matrices.push_back(matrix);
            break;
        }
        case PopMatrix:
            if (!m_matrices.empty())
                m_matrices.pop_back();
            break;
        case Polyline:
        case Polygon:
        case PolylineWithNormals: {
            const quint32 count = d.u32();
            if (count > mostPoints)
                return;
            ProxyShape s;
            // Stops at the first failed read, so a count larger than the data holds costs no more
            // than the data's length. The check after the loop then drops the whole shape,
            // including the zero point the failed read left.
            for (quint32 i = 0; i < count && d.ok(); ++i)
                s.points.push_back(map(d.vertex()));
            if (!d.ok() || s.points.empty())
                return;
            s.closed = type == Polygon;
            // The fill state matters to polygons only, and two points enclose nothing to fill.
            s.filled = s.closed && m_fill && s.points.size() > 2;
            add(std::move(s));
            break;
        }
        case Circle: {
            const Vec3 centre = d.vertex();
            const double r = d.number();
            // It is read all the same, so that data too short to hold it fails the check below.
            d.vertex(); // the normal: the circle looks the same from below
            if (d.ok() && r > 0)
                arc(centre, r, 0, 360, true);
            break;
        }
        case Circle3P: {
            const QPointF a = flat(d.vertex()), b = flat(d.vertex()), c = flat(d.vertex());
            if (!d.ok())
                return;
            if (const auto circle = circleThrough(a, b, c))
                arc({circle->first.x(), circle->first.y(), 0}, circle->second, 0, 360, true);
            break;
        }
        case CircularArc: {
            const Vec3 centre = d.vertex();
            const double r = d.number();
            const Vec3 normal = d.vertex();
            const Vec3 startVector = d.vertex();
            double sweep = degrees(d.number());
            if (!d.ok() || !(r > 0))
                return;
            // Seen from below (a normal along -Z), it turns the other way.
            if (normal.z < 0)
                sweep = -sweep;
            arc(centre, r, degrees(std::atan2(startVector.y, startVector.x)), sweep, false);
            break;
        }
        case CircularArc3P: {
            const QPointF a = flat(d.vertex()), b = flat(d.vertex()), c = flat(d.vertex());
            if (!d.ok())
                return;
            const auto circle = circleThrough(a, b, c);
            if (!circle)
                return;
            const QPointF centre = circle->first;
            const double from = angleOf(centre, a);
            // Brings both angles to a counter-clockwise turn from the first point. With points at
            // 170, -170 and -100 degrees, the end is 90 on and the middle 20, so the sweep is 90.
            // With 0, -90 and 90, the middle (270) lies past the end (90), so the arc runs the
            // other way: 90 - 360 = -270.
            const auto ccw = [](double d) { return d < 0 ? d + 360 : d; };
            const double toEnd = ccw(angleOf(centre, c) - from), toMiddle = ccw(angleOf(centre, b) - from);
            arc({centre.x(), centre.y(), 0}, circle->second, from, toMiddle <= toEnd ? toEnd : toEnd - 360, false);
            break;
        }
        case Text:
        case UnicodeText:
        case Text2:
        case UnicodeText2: {
            const bool unicode = type == UnicodeText || type == UnicodeText2;
            const Vec3 start = d.vertex();
            d.vertex(); // the normal
            const Vec3 direction = d.vertex();
            ProxyShape s;
            s.kind = ProxyShape::Kind::Text;
            s.unicode = unicode;
            if (type == Text || type == UnicodeText) {
                s.height = d.number();
                s.widthFactor = d.number();
                d.number(); // obliquing
                s.text = d.string(unicode);
            } else {
                s.text = d.string(unicode);
                d.u32(); // its length
                d.u32(); // raw: codes not to be read as such
                s.height = d.number();
                s.widthFactor = d.number();
            }
            if (!d.ok() || s.text.isEmpty() || !(s.height > 0))
                return;
            s.centre = map(start);
            // The difference of two mapped points, so the matrix's shift cancels out and only its
            // turn and stretch affect the angle.
            const QPointF along = map({start.x + direction.x, start.y + direction.y, start.z + direction.z}) - s.centre;
            s.angle = degrees(std::atan2(along.y(), along.x()));
            // The direction turned a quarter in plan, mapped likewise. Its length over the
            // unmapped one is the stretch across the line of text: a matrix that doubles
            // everything makes (0, 1) into (0, 2), and the height doubles.
            const QPointF up = map({start.x - direction.y, start.y + direction.x, start.z}) - s.centre;
            const double scale = std::hypot(direction.x, direction.y);
            if (scale > 0)
                s.height *= std::hypot(up.x(), up.y()) / scale;
            if (!(s.widthFactor > 0) || s.widthFactor > 100)
                s.widthFactor = 1;
            // The text is UTF-8 or single bytes by now, so these bytes cannot be half of a UTF-16
            // unit. A CR LF pair becomes two spaces.
            s.text.replace('\r', ' ').replace('\n', ' ');
            add(std::move(s));
            break;
        }
        default:
            break;
        }
    }

private:
    QPointF flat(const Vec3 &v) const { return map(v); }
    QPointF map(const Vec3 &v) const { return m_matrices.empty() ? QPointF(v.x, v.y) : m_matrices.back().map(v); }

    // An arc (or a whole circle) about `centre`; under a matrix, as the
    // points it passes through.
    void arc(const Vec3 &centre, double r, double start, double sweep, bool whole)
    {
        ProxyShape s;
        if (m_matrices.empty()) {
            s.kind = whole ? ProxyShape::Kind::Circle : ProxyShape::Kind::Arc;
            s.centre = QPointF(centre.x, centre.y);
            s.radius = r;
            s.start = start;
            s.sweep = sweep;
        } else {
            // 64 steps give 65 points, both ends included; a sweep of 90 degrees is cut every
            // 1.40625. Points are used because a matrix may stretch the arc into something that a
            // centre and a radius cannot describe.
            const int steps = 64;
            for (int i = 0; i <= steps; ++i) {
                const double a = qDegreesToRadians(start + sweep * i / steps);
                s.points.push_back(map({centre.x + r * std::cos(a), centre.y + r * std::sin(a), centre.z}));
            }
            s.closed = whole;
        }
        add(std::move(s));
    }

    void add(ProxyShape s)
    {
        s.colour = m_colour;
        s.trueColour = m_trueColour;
        shapes.push_back(std::move(s));
    }

    std::optional<int> m_colour;
    std::optional<quint32> m_trueColour;
    bool m_fill = false;
    std::vector<Matrix> m_matrices;
};

} // namespace

std::vector<ProxyShape> proxyShapes(const QByteArray &graphics)
{
    Reader reader;
    const qsizetype size = graphics.size();
    // Sizes are signed, so graphics shorter than this make the difference below negative and the
    // loop does not run.
    qsizetype at = 8; // past the total size and the command count
    while (size - at >= 8) {
        const quint32 length = qFromLittleEndian<quint32>(graphics.constData() + at);
        const quint32 type = qFromLittleEndian<quint32>(graphics.constData() + at + 4);
        // The length counts its own 8 bytes of header. A smaller one would give negative data, and
        // 0 would never advance; one past the end would read outside the buffer. The walk stops
        // there and keeps the shapes found so far.
        if (length < 8 || length > quint64(size - at))
            break;
        Data data(graphics.constData() + at + 8, qsizetype(length) - 8);
        reader.command(type, data);
        // Advances by the stated length, however much the reader took, so unknown types, unread
        // trailing fields and failed commands do not shift the next one.
        at += length;
    }
    // A member of a local is not moved from implicitly, so without the move the vector would be
    // copied.
    return std::move(reader.shapes);
}

} // namespace ddvue::dxf
