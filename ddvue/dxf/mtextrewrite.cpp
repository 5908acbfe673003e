// SPDX-License-Identifier: MIT
#include "mtextrewrite.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace ddvue::dxf {

void LinkedColumns::link(const std::vector<QByteArray> &handles, double width)
{
    for (const QByteArray &handle : handles)
        if (m_widths.size() < 100000)
            m_widths[handle] = width;
}

std::optional<double> LinkedColumns::widthOf(const QByteArray &handle) const
{
    const auto found = m_widths.find(handle);
    if (found == m_widths.end())
        return std::nullopt;
    return found->second;
}

namespace {

// A paragraph's background fill.
struct Background {
    QPointF at;                       // the paragraph's insertion point
    double elevation = 0;
    int colour = 7;                   // colour index
    std::optional<qint32> trueColour; // 0xRRGGBB, before the index
    double margin = 0;                // beyond the columns, drawing units
    bool frame = false;               // a line around each column's fill
};

using GroupIterator = std::vector<Group>::const_iterator;

// The columns an MTEXT's embedded part describes: 71 their kind (1
// static, 2 dynamic), 72 how many, 44 their width, 45 the gutter, 41 the
// height of each, 46 the heights of dynamic columns of their own heights.
// `definedHeight` (the entity's own 46) holds where it is given. `width`,
// the entity's own, becomes the width of each column: in columns it is the
// width of them all with their gutters; without columns it holds, and is
// set where it is 0.
MTextColumns columnsOf(GroupIterator from, GroupIterator to, double definedHeight, double &width)
{
    MTextColumns columns;
    if (from == to)
        return columns;
    double columnWidth = 0, height = 0;
    for (auto g = from; g != to; ++g) {
        switch (g->code) {
        case 71: {
            const int kind = integer(g->value);
            columns.kind = kind == 1 ? MTextColumns::Kind::Static : kind == 2 ? MTextColumns::Kind::Dynamic
                                                                              : MTextColumns::Kind::None;
            break;
        }
        case 72: columns.count = std::clamp(integer(g->value), 0, 1000); break;
        case 44: columnWidth = number(g->value); break;
        case 45: columns.gutter = std::max(0.0, number(g->value)); break;
        case 41: height = number(g->value); break;
        case 46:
            if (columns.heights.size() < 1000)
                columns.heights.push_back(std::max(0.0, number(g->value)));
            break;
        default: break;
        }
    }
    columns.height = definedHeight > 0 ? definedHeight : height;
    if (columns.kind == MTextColumns::Kind::None) {
        if (!(width > 0) && columnWidth > 0)
            width = columnWidth;
    } else if (columnWidth > 0) {
        width = columnWidth;
    } else if (columns.count > 1 && width > 0) {
        // Each column its share of the whole, the gutters between them.
        const double share = (width - (columns.count - 1) * columns.gutter) / columns.count;
        if (share > 0)
            width = share;
    }
    return columns;
}

// The extension data names its parts ("ACAD_MTEXT_COLUMN_INFO_BEGIN" …),
// each a run of 1070 keys followed by their values: 75 the kind, 76 the
// count, 48 the width, 49 the gutter, 50 the count of heights that follow;
// 47 the count of column entities, whose handles follow; 46 the height.
// True for a later column of another paragraph.
bool xdataColumns(const std::vector<Group> &entity, MTextFrame &frame, LinkedColumns &linked)
{
    QByteArray handle, part;
    std::vector<QByteArray> later; // the handles of the later columns
    MTextColumns columns;
    double width = 0, definedHeight = 0;
    int key = -1;       // the key whose value comes next
    int heightsLeft = 0; // heights still to come
    for (const Group &g : entity) {
        if (g.code == 5 && handle.isEmpty())
            handle = g.value.trimmed().toUpper();
        if (g.code < 1000)
            continue;
        if (g.code == 1000) {
            part = g.value.trimmed();
            key = -1;
            heightsLeft = 0;
            continue;
        }
        if (part == "ACAD_MTEXT_COLUMNS_BEGIN" && g.code == 1005) {
            if (later.size() < 1000)
                later.push_back(g.value.trimmed().toUpper());
            continue;
        }
        if (heightsLeft > 0 && g.code == 1040) {
            if (columns.heights.size() < 1000)
                columns.heights.push_back(std::max(0.0, number(g.value)));
            --heightsLeft;
            continue;
        }
        if (key < 0) {
            if (g.code == 1070)
                key = integer(g.value);
            continue;
        }
        switch (key) {
        case 75: {
            const int kind = integer(g.value);
            columns.kind = kind == 1 ? MTextColumns::Kind::Static : kind == 2 ? MTextColumns::Kind::Dynamic
                                                                              : MTextColumns::Kind::None;
            break;
        }
        case 76: columns.count = std::clamp(integer(g.value), 0, 1000); break;
        case 48: width = number(g.value); break;
        case 49: columns.gutter = std::max(0.0, number(g.value)); break;
        case 46: definedHeight = number(g.value); break;
        case 50: heightsLeft = std::clamp(integer(g.value), 0, 1000); break;
        default: break;
        }
        key = -1;
    }
    if (columns.kind != MTextColumns::Kind::None) {
        columns.height = definedHeight;
        if (width > 0)
            frame.width = width;
        frame.columns = std::move(columns);
        linked.link(later, frame.width);
        return false;
    }
    linked.link(later, -1);
    // A column of another entity: as wide as its columns.
    const std::optional<double> columnWidth = linked.widthOf(handle);
    if (!columnWidth)
        return false;
    if (*columnWidth > 0)
        frame.width = *columnWidth;
    return true;
}

// Splits encoded MTEXT into values of at most 250 bytes, never inside a
// character or a code.
std::vector<QByteArray> chunks(const QByteArray &bytes, bool utf8)
{
    constexpr qsizetype most = 250;
    std::vector<QByteArray> out;
    qsizetype start = 0;
    while (bytes.size() - start > most) {
        qsizetype cut = start;
        // Walk whole characters (and two-byte codes) up to the limit.
        qsizetype i = start;
        while (i < bytes.size()) {
            qsizetype step = 1;
            const quint8 b = quint8(bytes[i]);
            if (b == '\\')
                step = 2;
            else if (utf8 && b >= 0xC0)
                step = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            else if (!utf8 && b >= 0x81)
                step = 2;
            if (i + step - start > most)
                break;
            i += step;
            cut = i;
        }
        if (cut == start)
            cut = start + most;
        out.push_back(bytes.mid(start, cut - start));
        start = cut;
    }
    out.push_back(bytes.mid(start));
    return out;
}

// A paragraph's own angle (from its direction where it has one) and
// whether its extrusion points away, from its own groups (those before an
// embedded object's).
void orient(Note &note, const std::vector<Group> &groups)
{
    double angle = 0, dx = 0, dy = 0;
    bool direction = false;
    for (const Group &g : groups) {
        if (g.code == 101)
            break;
        switch (g.code) {
        case 50: angle = number(g.value); break;
        case 11: dx = number(g.value); direction = true; break;
        case 21: dy = number(g.value); direction = true; break;
        case 230: note.flipped = number(g.value) < 0; break;
        default: break;
        }
    }
    note.turn = direction && (dx != 0 || dy != 0) ? qRadiansToDegrees(std::atan2(dy, dx)) : angle;
}

// A paragraph's background fill (groups 90, 63, 421, 45), from its own
// groups; nothing where it has none, or fills with the view's ground, which
// hides nothing here that the view does not show as ground already.
std::optional<Background> backgroundOf(GroupIterator begin, GroupIterator end)
{
    int flags = 0;
    std::optional<int> colour;
    Background b;
    double scale = 1.5, height = 0;
    for (auto g = begin; g != end; ++g) {
        switch (g->code) {
        case 10: b.at.setX(number(g->value)); break;
        case 20: b.at.setY(number(g->value)); break;
        case 30: b.elevation = number(g->value); break;
        case 40: height = number(g->value); break;
        case 45: scale = number(g->value); break;
        case 63: colour = integer(g->value); break;
        case 90: flags = integer(g->value); break;
        case 421: b.trueColour = integer(g->value) & 0xFFFFFF; break;
        default: break;
        }
    }
    b.frame = flags & 16;
    if (!(flags & 1) || (flags & 3) == 3 || (!colour && !b.trueColour))
        return std::nullopt;
    b.colour = colour && *colour >= 1 && *colour <= 255 ? *colour : 7;
    // The fill reaches past the columns by a share of the text's height: a
    // scale of 1 fits them exactly.
    if (std::isfinite(scale) && std::isfinite(height) && scale > 1 && scale <= 5 && height > 0)
        b.margin = height * (scale - 1);
    if (!std::isfinite(b.at.x()) || !std::isfinite(b.at.y()) || !std::isfinite(b.elevation))
        return std::nullopt;
    return b;
}

// The fill behind each column of a paragraph, as a SOLID of the fill's
// colour on the paragraph's layer, written before the paragraph so that its
// text stands on it. GDAL carries it through the blocks the paragraph is in.
void putBackground(std::vector<Group> &out, const Background &background, const MTextLayout &layout, double turn,
                   const std::vector<Group> &paragraph)
{
    const auto put = [&out](int code, const QByteArray &value) { out.push_back({code, value}); };
    const double a = qDegreesToRadians(turn);
    const double c = std::cos(a), s = std::sin(a);
    const QPointF at = background.at;
    const auto place = [&](double x, double y) { return at + QPointF(x * c - y * s, x * s + y * c); };
    const double margin = background.margin;
    for (const QRectF &box : layout.columns) {
        const QRectF fill = box.adjusted(-margin, -margin, margin, margin);
        put(0, "SOLID");
        for (const Group &g : paragraph)
            if (g.code == 8 || g.code == 67 || g.code == 410)
                put(g.code, g.value);
        put(100, "AcDbEntity");
        if (background.trueColour)
            put(420, QByteArray::number(*background.trueColour));
        put(62, QByteArray::number(background.colour));
        put(100, "AcDbTrace");
        // A SOLID's third and fourth corners are drawn the other way round.
        const QPointF corners[] = {place(fill.left(), fill.bottom()), place(fill.right(), fill.bottom()),
                                   place(fill.left(), fill.top()), place(fill.right(), fill.top())};
        for (int k = 0; k < 4; ++k) {
            put(10 + k, QByteArray::number(corners[k].x(), 'g', 17));
            put(20 + k, QByteArray::number(corners[k].y(), 'g', 17));
            put(30 + k, QByteArray::number(background.elevation, 'g', 17));
        }
        if (!background.frame)
            continue;
        // The text frame, in the paragraph's own colour, over the fill.
        put(0, "LWPOLYLINE");
        for (const Group &g : paragraph)
            if (g.code == 8 || g.code == 62 || g.code == 67 || g.code == 410 || g.code == 420)
                put(g.code, g.value);
        put(100, "AcDbEntity");
        put(100, "AcDbPolyline");
        put(90, "4");
        put(70, "1");
        put(38, QByteArray::number(background.elevation, 'g', 17));
        for (const int k : {0, 1, 3, 2}) {
            put(10, QByteArray::number(corners[k].x(), 'g', 17));
            put(20, QByteArray::number(corners[k].y(), 'g', 17));
        }
    }
}

} // namespace

Rewrite rewriteMText(std::vector<Group> entity, const DrawingTables &tables, LinkedColumns &linked, Aim aim)
{
    // Every paragraph goes to GDAL as its lines.
    if (aim == Aim::Judge)
        return replaced();
    QByteArray content, last, style = "STANDARD";
    MTextFrame frame;
    // Release 2018 and later write an "Embedded Object" after the entity's
    // own groups (from group 101 on), whose codes say other things; the
    // entity's own values hold, the embedded part gives the columns.
    const auto embedded = std::find_if(entity.begin(), entity.end(), [](const Group &g) { return g.code == 101; });
    double definedHeight = 0;
    for (auto g = entity.begin(); g != embedded; ++g) {
        if (g->code == 3)
            content += g->value;
        else if (g->code == 1)
            last = g->value;
        else if (g->code == 41)
            frame.width = number(g->value);
        else if (g->code == 40)
            frame.height = number(g->value);
        else if (g->code == 46)
            definedHeight = number(g->value);
        else if (g->code == 71)
            frame.attachment = integer(g->value);
        else if (g->code == 44)
            frame.lineSpacing = number(g->value);
        else if (g->code == 7)
            style = g->value;
    }
    content += last;
    frame.face = tables.faceOf(style);
    const std::optional<Background> background = backgroundOf(entity.begin(), embedded);
    // Its extension data (1000 and up) follows the embedded part.
    const auto extension = std::find_if(embedded, entity.end(), [](const Group &g) { return g.code >= 1000; });
    frame.columns = columnsOf(embedded, extension, definedHeight, frame.width);
    entity.erase(embedded, extension);
    // A later column's fill is its first column's, which covers them all.
    const bool laterColumn = frame.columns.kind == MTextColumns::Kind::None && xdataColumns(entity, frame, linked);
    Note note;
    note.mtext = layoutMText(tables.decode(content), frame);
    orient(note, entity);
    // GDAL's own label gets the lines as plain text.
    QStringList escaped;
    for (QString line : note.mtext->lines)
        escaped << line.replace(u'\\', QStringLiteral("\\\\"));
    const std::vector<QByteArray> pieces = chunks(tables.encode(escaped.join(QStringLiteral("\\P"))), tables.utf8);
    std::vector<Group> paragraph;
    bool written = false;
    for (Group &g : entity) {
        if (g.code == 1 || g.code == 3) {
            if (!written) {
                for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
                    paragraph.push_back({3, pieces[i]});
                paragraph.push_back({1, pieces.back()});
                written = true;
            }
            continue;
        }
        paragraph.push_back(std::move(g));
    }
    if (!written)
        paragraph.push_back({1, pieces.back()});
    std::vector<Group> out;
    if (background && !note.flipped && !laterColumn)
        putBackground(out, *background, *note.mtext, note.turn, paragraph);
    if (out.empty())
        out = std::move(paragraph);
    else
        out.insert(out.end(), std::make_move_iterator(paragraph.begin()), std::make_move_iterator(paragraph.end()));
    return replaced(std::move(out), std::move(note));
}

} // namespace ddvue::dxf
