// SPDX-License-Identifier: MIT
#include "drawing.h"

#include "textmetrics.h"
#include "truetypefonts.h"

#include <QDataStream>
#include <QIODevice>
#include <QStringList>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ddvue {

namespace {

// Fills a drawing's flat lists and turns them into bytes and back. Each add call appends geometry
// to a shared list, then push() records an entity that names its range there by first number and
// count, so stored geometry must keep its place. finish() must follow the last add to derive the
// extents and the lines without end; index() builds the spatial index later, on demand.
// serialise() and deserialise() handle the same fields in the same order, and the latter checks
// the ranges before it calls finish().
QRectF boxOf(std::span<const QPointF> points)
{
    // Starts from the first point, so the span must not be empty; addPolyline() and addRings()
    // turn such input away beforehand.
    double x0 = points[0].x(), x1 = x0, y0 = points[0].y(), y1 = y0;
    for (const QPointF &p : points) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

} // namespace

void Drawing::push(EntityKind kind, QRgb colour, QRectF bounds, quint32 first, quint32 count, quint16 pattern)
{
    m_entities.push_back({kind, pattern, colour, bounds, first, count});
}

// Drawings use few dash patterns: each is kept once.
quint16 Drawing::dashIndex(const std::vector<double> &dashes)
{
    if (dashes.empty())
        return 0;
    // Compared exactly, number by number; the result is the place plus 1, because 0 means
    // unbroken.
    for (std::size_t i = 0; i < m_dashes.size(); ++i)
        if (m_dashes[i] == dashes)
            return quint16(i + 1);
    // Keeps the number within 16 bits. Once the table is full, a new pattern is drawn unbroken,
    // while those already in it are still found above.
    if (m_dashes.size() >= 0xFFFE)
        return 0;
    m_dashes.push_back(dashes);
    return quint16(m_dashes.size());
}

std::span<const double> Drawing::dashesOf(const Entity &e) const
{
    // A polygon's pattern number counts in m_hatches, so it must not be looked up here. For the
    // other kinds, pattern 3 is m_dashes[2].
    if (e.kind == EntityKind::Polygon || e.pattern == 0 || e.pattern > m_dashes.size())
        return {};
    return m_dashes[e.pattern - 1];
}

std::span<const HatchLine> Drawing::hatchOf(const Entity &e) const
{
    if (e.kind != EntityKind::Polygon || e.pattern == 0 || e.pattern > m_hatches.size())
        return {};
    return m_hatches[e.pattern - 1];
}

void Drawing::addPolyline(std::span<const QPointF> points, QRgb colour, const std::vector<double> &dashes)
{
    if (points.empty())
        return;
    // Taken before the insert, when the list's size is still the place of the first new point.
    const auto first = quint32(m_points.size());
    m_points.insert(m_points.end(), points.begin(), points.end());
    push(EntityKind::Polyline, colour, boxOf(points), first, quint32(points.size()), dashIndex(dashes));
}

// Appends the usable rings as one run in m_rings, starting at `first`, and their points to
// m_points. When it returns false nothing was added and `box` is untouched, so the callers record
// no entity.
bool Drawing::addRings(const std::vector<std::vector<QPointF>> &rings, quint32 &first, QRectF &box)
{
    first = quint32(m_rings.size());
    bool any = false;
    for (const std::vector<QPointF> &ring : rings) {
        if (ring.size() < 3)
            continue;
        m_rings.push_back({quint32(m_points.size()), quint32(ring.size())});
        m_points.insert(m_points.end(), ring.begin(), ring.end());
        // The first kept ring sets the box; uniting it with the default rectangle could draw the
        // origin in.
        box = any ? unite(box, boxOf(ring)) : boxOf(ring);
        any = true;
    }
    return any;
}

void Drawing::addPolygon(const std::vector<std::vector<QPointF>> &rings, QRgb colour,
                         const std::vector<HatchLine> &hatch)
{
    quint32 first = 0;
    QRectF box;
    if (!addRings(rings, first, box))
        return;
    quint16 pattern = 0;
    // Hatches are not compared or shared as dashes are. With the table full, the polygon keeps
    // pattern 0 and is filled instead.
    if (!hatch.empty() && m_hatches.size() < 0xFFFE) {
        m_hatches.push_back(hatch);
        pattern = quint16(m_hatches.size());
    }
    // The count comes from the list's growth, so rings that were passed over are not in it.
    push(EntityKind::Polygon, colour, box, first, quint32(m_rings.size()) - first, pattern);
}

void Drawing::addMask(const std::vector<std::vector<QPointF>> &rings)
{
    quint32 first = 0;
    QRectF box;
    if (addRings(rings, first, box))
        push(EntityKind::Mask, 0, box, first, quint32(m_rings.size()) - first);
}

void Drawing::addArc(const ArcItem &arc, QRgb colour, const std::vector<double> &dashes)
{
    const auto first = quint32(m_arcs.size());
    m_arcs.push_back(arc);
    push(EntityKind::Arc, colour, arcBounds(arc), first, 1, dashIndex(dashes));
}

void Drawing::addText(TextItem text, QRgb colour)
{
    // Measured before the move below empties `text`.
    const QRectF box = textBounds(text);
    const auto first = quint32(m_texts.size());
    m_texts.push_back(std::move(text));
    push(EntityKind::Text, colour, box, first, 1);
}

void Drawing::addPoint(QPointF point, QRgb colour)
{
    const auto first = quint32(m_points.size());
    m_points.push_back(point);
    push(EntityKind::Point, colour, QRectF(point, point), first, 1);
}

void Drawing::addUnbounded(QPointF base, QPointF through, bool bothWays, QRgb colour, const std::vector<double> &dashes)
{
    const auto first = quint32(m_points.size());
    m_points.push_back(base);
    m_points.push_back(through);
    // Only the base point serves as bounds, since the line itself has no end; finish() lists these
    // entities apart, so that a view need not rely on the index to find them.
    push(bothWays ? EntityKind::ConstructionLine : EntityKind::Ray, colour, QRectF(base, base), first, 2,
         dashIndex(dashes));
}

void Drawing::finish()
{
    // Everything derived is reset first, so a second call gives the same result and the next
    // index() builds afresh.
    m_indexed = false;
    m_extents = QRectF();
    m_unbounded.clear();
    bool any = false;
    for (std::size_t i = 0; i < m_entities.size(); ++i) {
        if (isUnbounded(m_entities[i].kind)) {
            m_unbounded.push_back(quint32(i));
            continue;
        }
        m_extents = any ? unite(m_extents, m_entities[i].bounds) : m_entities[i].bounds;
        any = true;
    }
    // A drawing of lines without end alone: the points they start from.
    for (std::size_t k = 0; !any && k < m_unbounded.size(); ++k)
        m_extents = k == 0 ? m_entities[m_unbounded[k]].bounds : unite(m_extents, m_entities[m_unbounded[k]].bounds);
}

const SpatialIndex &Drawing::index() const
{
    // Only finish() clears this flag: entities added after the index was built stay out of it
    // until finish() runs again. The members change inside a const method without a lock, so first
    // use belongs to one thread.
    if (!m_indexed) {
        std::vector<QRectF> boxes;
        boxes.reserve(m_entities.size());
        for (const Entity &e : m_entities)
            boxes.push_back(e.bounds);
        m_index.build(boxes);
        m_indexed = true;
    }
    return m_index;
}

namespace {

// Plain records cross as their bytes: both ends are this same program.
template <class T>
void putRecords(QDataStream &out, const std::vector<T> &items)
{
    // Raw bytes would be meaningless for a type that owns memory, such as TextItem or HatchLine;
    // those are written field by field.
    static_assert(std::is_trivially_copyable_v<T>);
    out << quint64(items.size());
    out.writeRawData(reinterpret_cast<const char *>(items.data()), int(items.size() * sizeof(T)));
}

template <class T>
bool takeRecords(QDataStream &in, std::vector<T> &items)
{
    quint64 n = 0;
    in >> n;
    // The count is checked before the resize, so damaged bytes cannot ask for a huge list.
    // Dividing the bytes left avoids the overflow that multiplying n could cause: 160 bytes admit
    // at most 10 records of 16 bytes.
    if (in.status() != QDataStream::Ok || n > quint64(in.device()->bytesAvailable()) / sizeof(T))
        return false;
    items.resize(n);
    return in.readRawData(reinterpret_cast<char *>(items.data()), int(n * sizeof(T))) == int(n * sizeof(T));
}

} // namespace

QByteArray Drawing::serialise() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << qint64(m_skipped);
    putRecords(out, m_entities);
    putRecords(out, m_points);
    putRecords(out, m_rings);
    putRecords(out, m_arcs);
    // A text's TrueType font goes by its row in a table of the fonts the
    // texts use, written after them: the other process knows it by its
    // file.
    std::vector<truetype::FontId> fonts;
    // Gives a TrueType face its row, adding the font when it is new: fonts 7, 4, 7 become rows 0,
    // 1, 0. Other kinds keep their font number as it is.
    const auto fontRow = [&](const TextFace &face) -> quint16 {
        if (face.kind != FaceKind::TrueType)
            return face.font;
        const auto found = std::find(fonts.begin(), fonts.end(), face.font);
        if (found != fonts.end())
            return quint16(found - fonts.begin());
        fonts.push_back(face.font);
        return quint16(fonts.size() - 1);
    };
    out << quint64(m_texts.size());
    for (const TextItem &t : m_texts)
        out << t.text << t.position << t.height << t.angle << quint8(t.anchor) << t.widthFactor << t.oblique
            << quint8((t.bold ? 1 : 0) | (t.italic ? 2 : 0) | (t.mirrored ? 8 : 0)) << quint8(t.face.kind)
            << fontRow(t.face);
    out << quint64(fonts.size());
    for (const truetype::FontId id : fonts) {
        // A font without a file still writes a row, an empty one, so that the rows after it keep
        // their numbers.
        const truetype::FontFile *f = truetype::fileOf(id);
        const truetype::FontFile none;
        const truetype::FontFile &file = f ? *f : none;
        out << file.family << file.path << qint32(file.index) << file.boldPath << qint32(file.boldIndex)
            << file.emPerHeight;
    }
    out << quint64(m_dashes.size());
    for (const std::vector<double> &d : m_dashes)
        putRecords(out, d);
    out << quint64(m_hatches.size());
    for (const std::vector<HatchLine> &hatch : m_hatches) {
        out << quint64(hatch.size());
        for (const HatchLine &line : hatch) {
            out << line.angle << line.base << line.offset;
            putRecords(out, line.dashes);
        }
    }
    return bytes;
}

std::optional<Drawing> Drawing::deserialise(const QByteArray &bytes)
{
    Drawing d;
    QDataStream in(bytes);
    in >> d.m_skipped;
    if (in.status() != QDataStream::Ok || d.m_skipped < 0)
        return std::nullopt;
    if (!takeRecords(in, d.m_entities) || !takeRecords(in, d.m_points) || !takeRecords(in, d.m_rings)
        || !takeRecords(in, d.m_arcs))
        return std::nullopt;
    quint64 texts = 0;
    in >> texts;
    // Each text takes more than one byte, so a larger count is damage. A failed read is caught by
    // the status check in count() further on.
    if (texts > quint64(bytes.size()))
        return std::nullopt;
    d.m_texts.resize(texts);
    for (TextItem &t : d.m_texts) {
        quint8 anchor = 0, flags = 0, kind = 0;
        quint16 font = 0;
        in >> t.text >> t.position >> t.height >> t.angle >> anchor >> t.widthFactor >> t.oblique >> flags >> kind
            >> font;
        // Brings a damaged value into the enum's range, which textBounds() divides into rows and
        // columns: 0 becomes BottomLeft, 200 BaselineRight.
        t.anchor = TextAnchor(std::clamp<int>(anchor, 1, 12));
        // The bits are those serialise() writes: 1 bold, 2 italic, 8 mirrored.
        t.bold = flags & 1;
        t.italic = flags & 2;
        t.mirrored = flags & 8;
        t.face = kind <= quint8(FaceKind::TrueType) ? TextFace{FaceKind(kind), font} : TextFace{};
    }
    // Reads a list's length. Each item takes at least one byte, so a length above the whole input
    // is refused before anything is resized.
    const auto count = [&](quint64 &n) {
        in >> n;
        return in.status() == QDataStream::Ok && n <= quint64(bytes.size());
    };
    // The TrueType fonts, found here by their files; a text whose font
    // cannot be had here is measured by the view's letters.
    quint64 fontCount = 0;
    if (!count(fontCount))
        return std::nullopt;
    std::vector<truetype::FontId> fonts;
    for (quint64 i = 0; i < fontCount; ++i) {
        truetype::FontFile file;
        qint32 index = 0, boldIndex = 0;
        in >> file.family >> file.path >> index >> file.boldPath >> boldIndex >> file.emPerHeight;
        file.index = index;
        file.boldIndex = boldIndex;
        if (in.status() != QDataStream::Ok)
            return std::nullopt;
        // Pushed even when the id is 0, so that row numbers still match.
        fonts.push_back(truetype::adopt(file));
    }
    // Until here a TrueType face holds a row number, not a font id; the table had to be read
    // first. A row outside the table, or an id of 0, gives the default face.
    for (TextItem &t : d.m_texts)
        if (t.face.kind == FaceKind::TrueType) {
            const truetype::FontId id = t.face.font < fonts.size() ? fonts[t.face.font] : 0;
            t.face = id ? TextFace{FaceKind::TrueType, id} : TextFace{};
        }
    quint64 dashes = 0;
    if (!count(dashes))
        return std::nullopt;
    d.m_dashes.resize(dashes);
    for (std::vector<double> &pattern : d.m_dashes)
        if (!takeRecords(in, pattern))
            return std::nullopt;
    quint64 hatches = 0;
    if (!count(hatches))
        return std::nullopt;
    d.m_hatches.resize(hatches);
    for (std::vector<HatchLine> &hatch : d.m_hatches) {
        quint64 lines = 0;
        if (!count(lines))
            return std::nullopt;
        hatch.resize(lines);
        for (HatchLine &line : hatch) {
            in >> line.angle >> line.base >> line.offset;
            if (!takeRecords(in, line.dashes))
                return std::nullopt;
        }
    }
    // Stream errors stick, so this one check also covers the hatch line fields read above without
    // a check.
    if (in.status() != QDataStream::Ok)
        return std::nullopt;
    // Every entity's numbers must lie inside the lists they point into.
    for (const Entity &e : d.m_entities) {
        // Widened to 64 bits because the sum could wrap in 32: first 4294967295 with count 2 would
        // come out as 1 and seem to fit.
        const auto inside = [&](std::size_t size) { return quint64(e.first) + e.count <= size; };
        // A line without end needs its two points and a point entity at least one; a range that
        // merely fits could be too short for them.
        if (quint8(e.kind) > quint8(EntityKind::Mask) || (isUnbounded(e.kind) && e.count != 2)
            || (e.kind == EntityKind::Point && e.count == 0))
            return std::nullopt;
        // Arcs and texts are looked up by `first` alone, so their count is not tested.
        const bool ok = hasRings(e.kind)              ? inside(d.m_rings.size())
                        : e.kind == EntityKind::Arc   ? e.first < d.m_arcs.size()
                        : e.kind == EntityKind::Text  ? e.first < d.m_texts.size()
                                                      : inside(d.m_points.size());
        if (!ok)
            return std::nullopt;
        // Numbers start at 1, so with 4 patterns the number 4 is still valid and names the last.
        const std::size_t patterns = e.kind == EntityKind::Polygon ? d.m_hatches.size() : d.m_dashes.size();
        if (e.pattern > patterns)
            return std::nullopt;
    }
    // Rings point onward into m_points, so a polygon's valid ring range alone is not enough.
    for (const Ring &r : d.m_rings)
        if (quint64(r.first) + r.count > d.m_points.size())
            return std::nullopt;
    // Extents and lines without end are not among the bytes; they are derived again here.
    d.finish();
    return d;
}

QRectF Drawing::textBounds(const TextItem &text)
{
    const QStringList lines = text.text.split(u'\n');
    double longest = 0;
    for (const QString &line : lines)
        longest = std::max(longest, advanceOf(line, text.bold, text.face));
    const double h = std::abs(text.height);
    // A factor of zero or less counts as 1, so the box keeps a positive width.
    const double factor = text.widthFactor > 0 ? text.widthFactor : 1.0;
    // At least half a height wide, so an empty text still has a box.
    const double w = h * factor * std::max(longest, 0.5);
    // From the first baseline to the last: three lines of height 10 give 2 × 1.667 × 10 = 33.34.
    const double block = h * TextItem::lineSpacing * double(lines.size() - 1);
    // The anchors run in rows of three from 1: MiddleCentre, 5, becomes 4, so column 1 and row 1;
    // BaselineRight, 12, becomes 11, so column 2 and row 3.
    const int anchor = int(text.anchor) - 1;
    const int column = anchor % 3, row = anchor / 3;
    const double x0 = column == 0 ? 0 : column == 1 ? -w / 2 : -w;
    // From the first line's top down to the last line's descent, drawing y up.
    double top = 0;
    switch (row) {
    case 0: top = block + h; break;             // bottom of the last line
    case 1: top = (block + h) / 2; break;       // middle of the block
    case 2: top = 0; break;                     // top of the first line
    default: top = h; break;                    // first line's baseline
    }
    // One height for the first line's letters and 0.3 for the last line's descent. Two lines of
    // height 10 anchored at the bottom have top 26.67 and bottom 26.67 - 16.67 - 13 = -3.
    const double bottom = top - block - h * 1.3;
    // Mirroring negates y, which swaps the edges; -top goes first so that the rectangle keeps a
    // positive height.
    const QRectF local = text.mirrored ? QRectF(QPointF(x0, -top), QPointF(x0 + w, -bottom))
                                       : QRectF(QPointF(x0, bottom), QPointF(x0 + w, top));
    const double a = qDegreesToRadians(text.angle);
    const double c = std::cos(a), s = std::sin(a);
    // Turns about the local origin, which is the anchor, so the shift to the text's position must
    // come last.
    const auto turned = [&](QPointF p) { return QPointF(p.x() * c - p.y() * s, p.x() * s + p.y() * c); };
    const QPointF corners[] = {turned(local.topLeft()), turned(local.topRight()), turned(local.bottomLeft()),
                               turned(local.bottomRight())};
    return boxOf(corners).translated(text.position);
}

QRectF Drawing::arcBounds(const ArcItem &arc)
{
    const double r = arc.radius;
    if (std::abs(arc.sweep) >= 360.0)
        return QRectF(arc.centre - QPointF(r, r), arc.centre + QPointF(r, r));
    // A clockwise arc is taken from its other end, so the rest can count upwards. Start 30 with
    // sweep -60 gives -30, then 330 below, and the arc runs from 330 to 390; its first quarter is
    // 360, the rightmost point.
    double from = std::fmod(arc.sweep >= 0 ? arc.start : arc.start + arc.sweep, 360.0);
    if (from < 0)
        from += 360.0;
    const double sweep = std::abs(arc.sweep);
    auto at = [&](double deg) {
        const double a = qDegreesToRadians(deg);
        return arc.centre + QPointF(r * std::cos(a), r * std::sin(a));
    };
    std::vector<QPointF> points{at(from), at(from + sweep)};
    // Every multiple of 90° that the arc passes is an extreme point.
    const double firstQuarter = std::ceil(from / 90.0) * 90.0;
    // Strictly less, because the end point is already in the list. A sweep under 360 passes at
    // most four quarters.
    for (int k = 0; k < 4 && firstQuarter + 90.0 * k < from + sweep; ++k)
        points.push_back(at(firstQuarter + 90.0 * k));
    return boxOf(points);
}

} // namespace ddvue
