// SPDX-License-Identifier: MIT
#include "player.h"

#include "records.h"

#include "platform/codepage/codepage.h"
#include "thumbnail/readers/dib/dib.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtEndian>

#include <cmath>
#include <numbers>
#include <variant>
#include <vector>

namespace thumbnail::metafile {

namespace {

// Pen, brush and hatch styles, mapping modes and text flags of the records.
enum : quint16 { PenNull = 5 };
enum : quint16 { BrushSolid = 0, BrushNull = 1, BrushHatched = 2, BrushPattern = 3, BrushDibPattern = 5,
                 BrushDibPatternPt = 6 };
enum : quint16 { MapText = 1, MapIsotropic = 7, MapAnisotropic = 8 };
enum : quint16 { BkTransparent = 1 };
enum : quint16 { FillWinding = 2 };
// AlignCenter contains the bit of AlignRight, and AlignBaseline that of AlignBottom. text()
// therefore compares the full value of the wider one before it tests the single bit.
enum : quint16 { AlignUpdateCp = 0x01, AlignRight = 0x02, AlignCenter = 0x06, AlignBottom = 0x08,
                 AlignBaseline = 0x18 };
enum : quint16 { TextOpaque = 0x02, TextClipped = 0x04 };
enum : quint32 { Blackness = 0x00000042, Whiteness = 0x00FF0062, DstInvert = 0x00550009, SrcAnd = 0x008800C6,
                 SrcPaint = 0x00EE0086, SrcInvert = 0x00660046 };

// The parameters of one record, 16-bit words from the first; words past the
// record read as 0.
class Params {
public:
    // Holds a pointer into the metafile's bytes, not a copy, so it must not outlive them. The
    // count leaves out the three words of size and function in front.
    Params(const uchar *words, qint64 count) : m_p(words), m_count(count) {}
    qint64 count() const { return m_count; }
    bool has(qint64 words) const { return words <= m_count; }
    qint16 s(qint64 i) const { return i < m_count ? qFromLittleEndian<qint16>(m_p + 2 * i) : 0; }
    quint16 u(qint64 i) const { return quint16(s(i)); }
    // The low word comes first: the words 0x0062, 0x00FF give 0x00FF0062, which is Whiteness.
    quint32 u32(qint64 i) const { return quint32(u(i)) | quint32(u(i + 1)) << 16; }
    // Two words hold red, green, blue and a byte that is not used. If the second word lies past
    // the record, the colour is black.
    QColor colour(qint64 i) const { return i + 1 < m_count ? QColor(m_p[2 * i], m_p[2 * i + 1], m_p[2 * i + 2]) : Qt::black; }
    QPointF point(qint64 yAt) const { return QPointF(s(yAt + 1), s(yAt)); } // stored y, x
    // The rectangle stored as bottom, right, top, left from word i.
    QRectF rect(qint64 i) const { return QRectF(QPointF(s(i + 3), s(i + 2)), QPointF(s(i + 1), s(i))).normalized(); }
    // Gives the whole range or an empty view, never a shortened one, so a caller can tell a cut
    // string by comparing sizes. fromWord is checked first, which keeps the subtraction after it
    // from going negative.
    QByteArrayView bytes(qint64 fromWord, qint64 length) const
    {
        if (fromWord > m_count || length < 0 || length > 2 * (m_count - fromWord))
            return {};
        return QByteArrayView(reinterpret_cast<const char *>(m_p + 2 * fromWord), length);
    }
    // A start beyond the record asks for length -1, which bytes() answers with an empty view.
    QByteArrayView rest(qint64 fromWord) const { return bytes(fromWord, fromWord <= m_count ? 2 * (m_count - fromWord) : -1); }

private:
    const uchar *m_p;
    qint64 m_count;
};

struct Pen {
    bool none = false;
    int width = 0; // logical units; 0 is one pixel
    QColor colour = Qt::black;
};

struct Brush {
    Qt::BrushStyle style = Qt::SolidPattern;
    QColor colour = Qt::white;
    // Set together with Qt::TexturePattern; the other styles leave it null.
    QImage pattern;
};

struct Font {
    int height = 0; // logical units; negative: of the characters without their leading
    int escapement = 0; // tenths of a degree, counter-clockwise
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    QString face;
};

// Objects that are not drawn with still have to take a slot: records name objects by slot number,
// and leaving one out would shift the numbers of those created after it.
struct Kept {}; // a palette, a region, an old-style pattern brush

using Object = std::variant<Pen, Brush, Font, Kept>;

// What SaveDc stores and RestoreDc brings back. Pen, brush and font are copies of the table's
// objects, so deleting an object leaves the one in use as it is.
struct State {
    Pen pen;
    Brush brush;
    Font font;
    QColor background = Qt::white;
    bool opaqueBackground = true;
    QColor text = Qt::black;
    quint16 align = 0;
    Qt::FillRule fill = Qt::OddEvenFill;
    quint16 mapMode = MapAnisotropic;
    // mapping() divides by the window extent, so it must not become 0. It starts at 1, and the
    // records that set or scale it refuse 0.
    QPointF windowOrg{0, 0}, windowExt{1, 1}, viewportOrg{0, 0}, viewportExt{1, 1};
    QPointF position;
    bool clipped = false;
    // Kept in pixels so that later changes of the mapping do not move a clip already set.
    QRectF clip; // in pixels, when clipped
};

Qt::BrushStyle hatchStyle(quint16 hatch)
{
    switch (hatch) {
    case 0: return Qt::HorPattern;
    case 1: return Qt::VerPattern;
    case 2: return Qt::FDiagPattern;
    case 3: return Qt::BDiagPattern;
    case 4: return Qt::CrossPattern;
    case 5: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

// The part `source` of the image stretched over `target` (pixels; a
// negative width or height mirrors), nearest pixel by pixel, cut to what
// lies inside `bounds`: a picture to draw unscaled at `at`. Source points
// beyond the image take its edge pixels. Scaling is done here, over the
// pixels that show, whatever the sizes asked for.
struct Stretched {
    QImage image;
    QPoint at;
};

Stretched stretched(const QImage &image, const QRectF &source, const QRectF &target, const QRect &bounds)
{
    // The normalized area says which pixels are covered; the signs of `target` itself are looked
    // at again below to mirror.
    const QRectF area = target.normalized();
    if (source.isEmpty() || area.isEmpty() || !area.intersects(QRectF(bounds)))
        return {};
    // Cut in floating point first: the target may lie far beyond any pixel.
    const QRect visible = area.intersected(QRectF(bounds)).toAlignedRect().intersected(bounds);
    if (visible.isEmpty())
        return {};
    // Only the visible part gets memory, so its size is bounded by `bounds` however far the target
    // is stretched.
    QImage out(visible.size(), QImage::Format_RGB32);
    if (out.isNull())
        return {};
    const int lastX = image.width() - 1, lastY = image.height() - 1;
    // The source column of each target column is worked out once and used again for every row.
    std::vector<int> columns(size_t(visible.width()));
    for (int x = 0; x < visible.width(); ++x) {
        // Samples at pixel centres. For a source 2 wide on a target 8 wide that starts at 0, x = 3
        // gives f = 3.5 / 8 = 0.4375 and column 0, x = 4 gives 0.5625 and column 1. Mirrored, x =
        // 3 gives 1 - 0.4375 = 0.5625 and so column 1.
        qreal f = (visible.left() + x + 0.5 - area.left()) / area.width();
        if (target.width() < 0)
            f = 1 - f;
        columns[size_t(x)] = std::clamp(int(std::floor(source.left() + f * source.width())), 0, lastX);
    }
    for (int y = 0; y < visible.height(); ++y) {
        qreal f = (visible.top() + y + 0.5 - area.top()) / area.height();
        if (target.height() < 0)
            f = 1 - f;
        const int row = std::clamp(int(std::floor(source.top() + f * source.height())), 0, lastY);
        // Reads four bytes a pixel, so the image must be a 32-bit one; bitmapOf() converts to
        // RGB32 for this.
        const auto *from = reinterpret_cast<const QRgb *>(image.constScanLine(row));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < visible.width(); ++x)
            to[x] = from[columns[size_t(x)]];
    }
    return {out, visible.topLeft()};
}

// Keeps a scaled extent away from 0 and from huge values. An extent of 1 scaled by 1/100 becomes
// 0.01; scaled so once more it would be 0.0001, which is refused.
bool usableExtent(qreal e) { return std::abs(e) >= 1e-3 && std::abs(e) <= 1e9; }

// Plays the records of one metafile on one picture. record() either changes m_state or the object
// table, or draws. The painter's world transform has to match the mapping in m_state, so code that
// changes the mapping calls applyMapping() at once. Pen and brush are the other way round:
// selecting them touches m_state alone, and the prepare functions hand them to the painter just
// before a shape is drawn.
class Player {
public:
    // The object table gets its length here, from the metafile's header, and does not grow later.
    // The viewport starts as the whole picture.
    Player(const Metafile &metafile, QImage &picture)
        : m_painter(&picture), m_objects(metafile.objects), m_size(picture.size()),
          m_text(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        m_state.viewportExt = QPointF(picture.width(), picture.height());
        m_painter.setRenderHint(QPainter::Antialiasing, false);
        m_painter.setRenderHint(QPainter::TextAntialiasing, false);
        applyMapping();
    }

    void record(quint16 function, const Params &p);

private:
    // Mapping and state.
    QTransform mapping() const;
    void applyMapping() { m_painter.setWorldTransform(mapping()); }
    void applyClip();
    qreal pixelsPerUnit() const;
    QRectF box(const QRectF &logical) const;
    void preparePen();
    void prepareBrush();
    // The brush is switched off because drawPath() would otherwise fill an open arc.
    void prepareStroke() { preparePen(); m_painter.setBrush(Qt::NoBrush); }
    void prepareFill() { preparePen(); prepareBrush(); }
    void restore(qint16 which);

    // Objects.
    void create(Object object);
    void select(quint16 index);
    Font fontOf(const Params &p) const;
    Brush patternBrushOf(const Params &p);
    QImage bitmapOf(QByteArrayView packed);

    // Drawing.
    void arc(quint16 function, const Params &p);
    void polyPolygon(const Params &p);
    void points(const Params &p, bool closed);
    void text(QPointF at, QByteArrayView bytes, quint16 options, const QRectF &box);
    void bitmap(quint32 operation, QRectF target, QRectF source, QByteArrayView packed, bool bottomUpSource);
    void patBlt(quint32 operation, const QRectF &target);

    QPainter m_painter;
    // The position in the vector is the object number that records use; an empty slot is free for
    // the next object.
    std::vector<std::optional<Object>> m_objects;
    std::vector<State> m_saved;
    State m_state;
    QSize m_size;
    bool m_text; // fonts need the application's font database
    // These three totals lie outside State, so RestoreDc does not give back what was spent.
    qint64 m_points = 0;     // drawn so far, against maxPoints
    qint64 m_characters = 0; // against maxCharacters
    qint64 m_bitmapPixels = 0; // against maxAllBitmapPixels

    // Compares with what is left, so the sum cannot overflow. A refusal spends nothing: with 8 of
    // 10 spent, 3 more are refused, but 2 are still granted.
    bool spend(qint64 &spent, qint64 count, qint64 limit)
    {
        if (count > limit - spent)
            return false;
        spent += count;
        return true;
    }
};

// Puts the window origin on the viewport origin and scales by viewport over window extent. With
// window origin 100, window extent 200 and a viewport of 80 at 0, sx = 0.4 and the shift is 0 -
// 100 × 0.4 = -40, so x = 100 lands on 0 and x = 300 on 80.
QTransform Player::mapping() const
{
    const State &s = m_state;
    qreal sx = 1, sy = 1;
    if (s.mapMode != MapText) {
        sx = s.viewportExt.x() / s.windowExt.x();
        sy = s.viewportExt.y() / s.windowExt.y();
        if (s.mapMode == MapIsotropic) {
            // The smaller scale serves both axes, while each keeps its own sign so that a flipped
            // axis stays flipped: 0.4 and -0.2 become 0.2 and -0.2.
            const qreal both = std::min(std::abs(sx), std::abs(sy));
            sx = std::copysign(both, sx);
            sy = std::copysign(both, sy);
        }
    }
    return QTransform(sx, 0, 0, sy, s.viewportOrg.x() - s.windowOrg.x() * sx, s.viewportOrg.y() - s.windowOrg.y() * sy);
}

// One scale for pen widths where the axes may differ: the geometric mean, so 0.4 and 0.1 give 0.2.
qreal Player::pixelsPerUnit() const
{
    const QTransform t = mapping();
    return std::sqrt(std::abs(t.m11() * t.m22()));
}

// The system's player leaves out the right and bottom edge of a box: one
// pixel less each way than the box's logical size maps to.
QRectF Player::box(const QRectF &logical) const
{
    const QTransform t = mapping();
    QRectF pixels = t.mapRect(logical);
    // A box narrower than a pixel shrinks to width 0 instead of a negative one.
    pixels.setWidth(std::max<qreal>(0, pixels.width() - 1));
    pixels.setHeight(std::max<qreal>(0, pixels.height() - 1));
    // Goes back to logical units because the callers draw with the mapping set on the painter.
    return t.inverted().mapRect(pixels);
}

void Player::applyClip()
{
    if (!m_state.clipped) {
        m_painter.setClipping(false);
        return;
    }
    // setClipRect() reads its rectangle through the world transform. The clip is already in
    // pixels, so the transform is taken off for the call and put back after it.
    m_painter.resetTransform();
    m_painter.setClipRect(m_state.clip);
    applyMapping();
}

void Player::preparePen()
{
    const Pen &pen = m_state.pen;
    if (pen.none) {
        m_painter.setPen(Qt::NoPen);
        return;
    }
    // Pens are at least a pixel wide; wider ones are capped where they
    // would cover far more than the picture anyway.
    const qreal limit = 4.0 * std::max(m_size.width(), m_size.height());
    // A width of 10 units at 0.2 pixels a unit gives 2 pixels. The upper limit for a picture of 80
    // × 40 is 320.
    const qreal pixels = std::clamp(std::round(pen.width * pixelsPerUnit()), 1.0, limit);
    QPen qpen(pen.colour, pixels <= 1 ? 0 : pixels);
    // The width is in pixels by now; a cosmetic pen keeps the painter from scaling it a second
    // time. Width 0 is Qt's one-pixel line.
    qpen.setCosmetic(true);
    m_painter.setPen(qpen);
}

void Player::prepareBrush()
{
    const Brush &brush = m_state.brush;
    // The background mode decides whether the gaps between hatch lines are filled with the
    // background colour or left open.
    m_painter.setBackgroundMode(m_state.opaqueBackground ? Qt::OpaqueMode : Qt::TransparentMode);
    m_painter.setBackground(m_state.background);
    if (brush.style == Qt::TexturePattern) {
        // Patterns lie on the pixels, whatever the mapping.
        QBrush qbrush(brush.pattern);
        // The painter applies its world transform to a texture as well; the inverse cancels that.
        qbrush.setTransform(m_painter.worldTransform().inverted());
        m_painter.setBrush(qbrush);
        return;
    }
    m_painter.setBrush(QBrush(brush.colour, brush.style));
}

void Player::restore(qint16 which)
{
    // Negative: that many states back; positive: the state saved as number
    // `which` (the first save is 1).
    const qint64 depth = qint64(m_saved.size());
    // With three states saved, -1 gives index 2, the latest, and 1 gives index 0, the oldest. 0
    // gives -1 and is ignored.
    const qint64 target = which < 0 ? depth + which : qint64(which) - 1;
    if (target < 0 || target >= depth)
        return;
    m_state = m_saved[size_t(target)];
    // Drops the restored state together with those saved after it.
    m_saved.resize(size_t(target));
    // The copied state alone would leave the painter with its old transform and clip. applyClip()
    // also covers a restored state without a clip, by switching clipping off.
    applyMapping();
    applyClip();
}

void Player::create(Object object)
{
    // The lowest free slot is taken, as the numbers in later records count on it: with 0, 1 and 2
    // in use and 1 deleted, the next object becomes number 1.
    for (auto &slot : m_objects)
        if (!slot) {
            slot = std::move(object);
            return;
        }
    // A full table: the object is not made, as the system's player does.
}

void Player::select(quint16 index)
{
    // A number outside the table or an empty slot leaves the selection as it was.
    if (index >= m_objects.size() || !m_objects[index])
        return;
    const Object &object = *m_objects[index];
    // Kept matches none of these branches, so selecting such an object changes nothing.
    if (const auto *pen = std::get_if<Pen>(&object))
        m_state.pen = *pen;
    else if (const auto *brush = std::get_if<Brush>(&object))
        m_state.brush = *brush;
    else if (const auto *font = std::get_if<Font>(&object))
        m_state.font = *font;
}

Font Player::fontOf(const Params &p) const
{
    Font font;
    font.height = p.s(0);
    font.escapement = p.s(2);
    font.weight = std::clamp(int(p.s(4)), 0, 1000);
    // The flags are the 8 bytes of words 5 to 8. In a shorter record the view is empty and the
    // flags keep their false.
    const QByteArrayView flags = p.bytes(5, 8);
    if (flags.size() == 8) {
        font.italic = flags[0] != 0;
        font.underline = flags[1] != 0;
        font.strikeOut = flags[2] != 0;
    }
    // The face name takes up to 32 bytes and may be cut by the end of the record: 12 words leave 3
    // of them, 6 bytes. It ends at its first zero byte, or fills the field without one.
    const QByteArrayView face = p.bytes(9, std::min<qint64>(32, 2 * std::max<qint64>(0, p.count() - 9)));
    const qsizetype end = face.indexOf('\0');
    font.face = codepage::fromAnsi(face.first(end < 0 ? face.size() : end));
    return font;
}

// A packed bitmap as a picture we may draw; null when it is none or too large.
QImage Player::bitmapOf(QByteArrayView packed)
{
    const auto layout = dib::layoutOf(packed);
    if (!layout)
        return {};
    // The size is known from the bitmap's layout, so one that is too large is turned away before
    // its pixels are decoded. The product is taken in 64 bits.
    const qint64 pixels = qint64(layout->width) * layout->height;
    if (pixels > maxBitmapPixels || !spend(m_bitmapPixels, pixels, maxAllBitmapPixels))
        return {};
    const QImage image = dib::decode(packed, *layout);
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

Brush Player::patternBrushOf(const Params &p)
{
    const quint16 style = p.u(0);
    if (style != BrushPattern) {
        // The packed bitmap begins after two words, of which the first is the style.
        const QImage pattern = bitmapOf(p.rest(2));
        if (!pattern.isNull() && pattern.width() <= 256 && pattern.height() <= 256)
            return Brush{Qt::TexturePattern, Qt::black, pattern};
    }
    // An old-style bitmap or one we cannot read: a grey fill keeps the shape.
    return Brush{Qt::SolidPattern, Qt::gray, {}};
}

void Player::arc(quint16 function, const Params &p)
{
    if (!p.has(8))
        return;
    const QRectF box = this->box(p.rect(4));
    const QPointF centre = box.center();
    // The two points need not lie on the ellipse: just their direction from the centre counts.
    const QPointF end = p.point(0), start = p.point(2);
    auto angle = [&](QPointF at) {
        // y grows downwards, while the path's angles run counter-clockwise from three o'clock,
        // hence the minus sign.
        return std::atan2(-(at.y() - centre.y()), at.x() - centre.x()) * 180.0 / std::numbers::pi;
    };
    const qreal from = angle(start);
    qreal sweep = angle(end) - from;
    // Brings the sweep above 0 and up to 360, so the arc runs counter-clockwise. From 90 to 0 the
    // difference of -90 becomes 270; equal directions give 0 and then the full ellipse.
    while (sweep <= 0)
        sweep += 360;
    QPainterPath path;
    // A pie starts at the centre, so arcTo() adds the first straight side and closing the path the
    // second. A chord starts on the arc and gets just the line between its ends.
    if (function == Pie)
        path.moveTo(centre);
    else
        path.arcMoveTo(box, from);
    path.arcTo(box, from, sweep);
    if (function == Arc) {
        prepareStroke();
    } else {
        path.closeSubpath();
        prepareFill();
    }
    path.setFillRule(m_state.fill);
    m_painter.drawPath(path);
}

void Player::points(const Params &p, bool closed)
{
    const qint64 count = p.u(0);
    // The whole list must be there before room is reserved: 4 points need 1 + 2 × 4 = 9 words.
    if (count < 1 || !p.has(1 + 2 * count) || !spend(m_points, count, maxPoints))
        return;
    QPolygonF polygon;
    polygon.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        polygon << QPointF(p.s(1 + 2 * i), p.s(2 + 2 * i));
    if (closed) {
        prepareFill();
        m_painter.drawPolygon(polygon, m_state.fill);
    } else {
        prepareStroke();
        m_painter.drawPolyline(polygon);
    }
}

void Player::polyPolygon(const Params &p)
{
    const qint64 polygons = p.u(0);
    if (!p.has(1 + polygons))
        return;
    QPainterPath path;
    path.setFillRule(m_state.fill);
    // The points of all polygons follow the list of their counts. Two polygons of 3 and 4 points
    // have counts in words 1 and 2 and points from word 3; the second starts at word 9, and the
    // record needs 17 words.
    qint64 at = 1 + polygons;
    for (qint64 i = 0; i < polygons; ++i) {
        const qint64 count = p.u(1 + i);
        // One polygon that is cut short or over the limit drops the whole record, since drawing
        // comes after the loop.
        if (!p.has(at + 2 * count) || !spend(m_points, count, maxPoints))
            return;
        QPolygonF polygon;
        polygon.reserve(count);
        for (qint64 k = 0; k < count; ++k, at += 2)
            polygon << QPointF(p.s(at), p.s(at + 1));
        // The polygons share one path so that the fill rule works across them: with the odd-even
        // rule, one inside another cuts a hole.
        path.addPolygon(polygon);
        path.closeSubpath();
    }
    prepareFill();
    m_painter.drawPath(path);
}

void Player::text(QPointF at, QByteArrayView bytes, quint16 options, const QRectF &box)
{
    const QTransform t = mapping();
    // The box is needed in pixels further down, where the painter's transform has been reset and a
    // clip rectangle would be taken as pixels.
    const QRectF boxPixels = t.mapRect(box);
    // The box is filled before the tests for text, so an opaque record with an empty string still
    // paints its ground.
    if (options & TextOpaque && !box.isNull())
        m_painter.fillRect(box, m_state.background);
    if (!m_text || bytes.isEmpty() || !spend(m_characters, bytes.size(), maxCharacters))
        return;
    const Font &f = m_state.font;
    const qreal limit = 4.0 * std::max(m_size.width(), m_size.height());
    // Height 0 stands for 12 units here, and the sign is dropped: -20 at a vertical scale of 0.5
    // gives 10 pixels.
    const qreal pixels = std::abs(f.height == 0 ? 12 : f.height) * std::abs(t.m22());
    if (pixels < 1 || pixels > limit)
        return; // too small to see, or larger than the picture many times over
    QFont font(f.face);
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setWeight(QFont::Weight(std::clamp(f.weight == 0 ? 400 : f.weight, 1, 1000)));
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setStrikeOut(f.strikeOut);
    font.setStyleStrategy(QFont::NoAntialias);
    const QString string = codepage::fromAnsi(bytes);
    const QFontMetricsF metrics(font);

    const bool updatePosition = m_state.align & AlignUpdateCp;
    // With AlignUpdateCp the text starts at the current position, and the point in the record is
    // not used.
    const QPointF origin = t.map(updatePosition ? m_state.position : at);
    const qreal width = metrics.horizontalAdvance(string);
    QPointF offset(0, 0);
    // The offset is taken from the origin in pixels, before the turn, so the text rotates about
    // its reference point.
    if ((m_state.align & AlignCenter) == AlignCenter)
        offset.rx() = -width / 2;
    else if (m_state.align & AlignRight)
        offset.rx() = -width;
    // drawText() places the baseline. Text hung from its top therefore moves down by the ascent,
    // text standing on its bottom moves up by the descent, and baseline text stays.
    if ((m_state.align & AlignBaseline) != AlignBaseline)
        offset.ry() = m_state.align & AlignBottom ? -metrics.descent() : metrics.ascent();

    // Text is drawn in plain pixels, its font size already scaled; under the mapping the letters
    // would be scaled again, or mirrored where an axis is flipped.
    m_painter.save();
    m_painter.resetTransform();
    if (options & TextClipped && !box.isNull())
        m_painter.setClipRect(boxPixels, Qt::IntersectClip);
    m_painter.translate(origin);
    // Qt turns clockwise for positive angles, the record counts counter-clockwise in tenths: 900
    // becomes -90, and the text runs upwards.
    if (f.escapement != 0)
        m_painter.rotate(-f.escapement / 10.0);
    m_painter.setFont(font);
    m_painter.setPen(m_state.text);
    m_painter.setBackgroundMode(Qt::TransparentMode); // the ground of the text is ours to fill
    // The strip behind the text is filled unless the record has asked for its own opaque box.
    if (m_state.opaqueBackground && !(options & TextOpaque))
        m_painter.fillRect(QRectF(offset.x(), offset.y() - metrics.ascent(), width, metrics.height()), m_state.background);
    m_painter.drawText(offset, string);
    m_painter.restore();
    // The current position is kept in logical units, so the end point in pixels is mapped back.
    if (updatePosition)
        m_state.position = t.inverted().map(origin + QPointF(width, 0));
}

void Player::bitmap(quint32 operation, QRectF target, QRectF source, QByteArrayView packed, bool bottomUpSource)
{
    const QImage image = bitmapOf(packed);
    if (image.isNull())
        return;
    // Turns a source measured from the bottom into one from the top: in a bitmap 100 high, top 10
    // and height 20 become 100 - 10 - 20 = 70.
    if (bottomUpSource)
        source.moveTop(image.height() - source.top() - source.height());
    // Where the target lands in pixels, with the sign of each side kept: a
    // negative one (from the record or from the mapping) mirrors.
    const QTransform t = mapping();
    const QRectF pixels(t.map(target.topLeft()), t.map(target.bottomRight()));
    const Stretched placed = stretched(image, source.normalized(), pixels, QRect(QPoint(0, 0), m_size));
    if (placed.image.isNull())
        return;
    m_painter.save();
    // The stretched image already has its final pixels, so it is placed without the mapping; the
    // clip stays in force.
    m_painter.resetTransform();
    switch (operation) {
    case SrcAnd: m_painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination); break;
    case SrcPaint: m_painter.setCompositionMode(QPainter::RasterOp_SourceOrDestination); break;
    case SrcInvert: m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination); break;
    // Operations not named here replace the pixels with the source.
    default: break;
    }
    m_painter.drawImage(placed.at, placed.image);
    m_painter.restore();
}

void Player::patBlt(quint32 operation, const QRectF &target)
{
    switch (operation) {
    case Blackness: m_painter.fillRect(target, Qt::black); return;
    case Whiteness: m_painter.fillRect(target, Qt::white); return;
    case DstInvert: return;
    default:
        // Operations not named above are painted with the current brush. The pen plays no part, as
        // fillRect() draws no outline.
        prepareBrush();
        m_painter.fillRect(target, m_painter.brush());
        return;
    }
}

// Carries out one record. Most of them store their parameters in the reverse order of the drawing
// call, last argument first, which is why y stands before x and height before width. Short records
// read as zeros through Params; where that would draw something false, the case or its helper
// checks the length.
void Player::record(quint16 function, const Params &p)
{
    State &s = m_state;
    switch (function) {
    case SaveDc:
        if (m_saved.size() < size_t(maxSavedStates))
            m_saved.push_back(s);
        break;
    case RestoreDc: restore(p.s(0)); break;
    case SetBkColor: s.background = p.colour(0); break;
    case SetBkMode: s.opaqueBackground = p.u(0) != BkTransparent; break;
    case SetMapMode:
        // Other modes are passed over, and the mapping in force stays.
        if (const quint16 mode = p.u(0); mode == MapText || mode == MapIsotropic || mode == MapAnisotropic) {
            s.mapMode = mode;
            applyMapping();
        }
        break;
    case SetPolyFillMode: s.fill = p.u(0) == FillWinding ? Qt::WindingFill : Qt::OddEvenFill; break;
    case SetTextColor: s.text = p.colour(0); break;
    case SetTextAlign: s.align = p.u(0); break;
    case SetWindowOrg: s.windowOrg = p.point(0); applyMapping(); break;
    case OffsetWindowOrg: s.windowOrg += p.point(0); applyMapping(); break;
    case SetViewportOrg: s.viewportOrg = p.point(0); applyMapping(); break;
    case SetWindowExt:
    case SetViewportExt:
        // An extent of 0 is refused, as the system's player refuses it.
        if (const QPointF ext = p.point(0); ext.x() != 0 && ext.y() != 0) {
            (function == SetWindowExt ? s.windowExt : s.viewportExt) = ext;
            applyMapping();
        }
        break;
    case ScaleWindowExt:
        // Words 0 to 3 are the vertical divisor and factor, then the horizontal ones. A zero
        // divisor cannot be used, and a zero factor would give an extent of 0. A factor of 1 over
        // 2 turns 1000 into 500.
        if (p.s(0) != 0 && p.s(2) != 0 && p.s(1) != 0 && p.s(3) != 0) {
            const QPointF ext(s.windowExt.x() * p.s(3) / p.s(2), s.windowExt.y() * p.s(1) / p.s(0));
            // Repeated scaling must not run the mapping out of numbers.
            if (usableExtent(ext.x()) && usableExtent(ext.y())) {
                s.windowExt = ext;
                applyMapping();
            }
        }
        break;
    case IntersectClipRect: {
        // The rectangle goes through the mapping of this moment, and a second one can only narrow
        // the clip; RestoreDc is what widens it again.
        const QRectF pixels = mapping().mapRect(p.rect(0));
        s.clip = s.clipped ? s.clip.intersected(pixels) : pixels;
        s.clipped = true;
        applyClip();
        break;
    }
    case CreatePenIndirect:
        // The width is stored as a point: word 1 is used, word 2 skipped, and the colour follows
        // at word 3.
        create(Pen{p.u(0) == PenNull, p.s(1), p.colour(3)});
        break;
    case CreateBrushIndirect: {
        const quint16 style = p.u(0);
        // The colour is in words 1 and 2, the hatch in word 3. Styles other than null and hatched
        // are drawn solid.
        create(style == BrushNull      ? Brush{Qt::NoBrush, Qt::black, {}}
               : style == BrushHatched ? Brush{hatchStyle(p.u(3)), p.colour(1), {}}
                                       : Brush{Qt::SolidPattern, p.colour(1), {}});
        break;
    }
    case CreateFontIndirect: create(fontOf(p)); break;
    case DibCreatePatternBrush: create(patternBrushOf(p)); break;
    case CreatePalette:
    case CreatePatternBrush:
    case CreateRegion: create(Kept{}); break;
    case SelectObject: select(p.u(0)); break;
    case DeleteObject:
        if (const quint16 index = p.u(0); index < m_objects.size())
            m_objects[index].reset();
        break;
    case MoveTo: s.position = p.point(0); break;
    case LineTo: {
        const QPointF to = p.point(0);
        prepareStroke();
        m_painter.drawLine(s.position, to);
        // The end becomes the current position, so a row of LineTo records draws a connected line.
        s.position = to;
        break;
    }
    case Rectangle: prepareFill(); m_painter.drawRect(box(p.rect(0))); break;
    case RoundRect:
        prepareFill();
        // Words 0 and 1 are the full height and width of the corner ellipse, in front of the
        // rectangle. The painter wants radii, so 20 becomes 10.
        m_painter.drawRoundedRect(box(p.rect(2)), std::abs(p.s(1)) / 2.0, std::abs(p.s(0)) / 2.0);
        break;
    case Ellipse: prepareFill(); m_painter.drawEllipse(box(p.rect(0))); break;
    case Arc:
    case Pie:
    case Chord: arc(function, p); break;
    case Polygon: points(p, true); break;
    case Polyline: points(p, false); break;
    case PolyPolygon: polyPolygon(p); break;
    case SetPixel: {
        const QPointF at = mapping().map(p.point(2));
        // Tested before the conversion to int, which would cut -0.5 to 0 and colour a pixel inside
        // the picture.
        if (!QRectF(QPointF(0, 0), m_size).contains(at))
            break;
        const QPoint pixel(int(at.x()), int(at.y()));
        m_painter.save();
        m_painter.resetTransform();
        // Drawn without the mapping, so that it stays one pixel at any scale.
        m_painter.fillRect(QRect(pixel, QSize(1, 1)), p.colour(0));
        m_painter.restore();
        break;
    }
    case PatBlt: patBlt(p.u32(0), QRectF(p.s(5), p.s(4), p.s(3), p.s(2)).normalized()); break;
    case TextOut: {
        const qint64 count = std::max<qint64>(0, p.s(0));
        // The string is padded to whole words, and the point follows it: 5 characters take 3
        // words, y is word 4, x word 5, and the record needs 6 words.
        const qint64 words = (count + 1) / 2;
        if (p.has(1 + words + 2))
            text(p.point(1 + words), p.bytes(1, count), 0, {});
        break;
    }
    case ExtTextOut: {
        const qint64 count = std::max<qint64>(0, p.s(2));
        const quint16 options = p.u(3);
        const bool boxed = options & (TextOpaque | TextClipped);
        // The rectangle is in the record only when one of the two flags is set, and it moves the
        // string from word 4 to word 8. Unlike the other rectangles it is stored left, top, right,
        // bottom.
        const QRectF box = boxed ? QRectF(QPointF(p.s(4), p.s(5)), QPointF(p.s(6), p.s(7))).normalized() : QRectF();
        const QByteArrayView string = p.bytes(boxed ? 8 : 4, count);
        // A string that runs past the record comes back empty, and its text is then not drawn.
        if (string.size() == count)
            text(p.point(0), string, options, box);
        break;
    }
    // The record has one size for source and target, so words 5 and 4 serve both. In the form
    // without a bitmap the extra word moves height, width, y and x on by one, to words 5 to 8.
    case DibBitBlt:
        // Without a bitmap (one reserved word more): a fill by the operation.
        if (p.count() == 9)
            patBlt(p.u32(0), QRectF(p.s(8), p.s(7), p.s(6), p.s(5)).normalized());
        else
            bitmap(p.u32(0), QRectF(p.s(7), p.s(6), p.s(5), p.s(4)), QRectF(p.s(3), p.s(2), p.s(5), p.s(4)),
                   p.rest(8), false);
        break;
    // Source and target have sizes of their own here, and the bitmap starts at word 10. The target
    // is not normalized, because a negative width or height asks for a mirrored picture.
    case DibStretchBlt:
        if (p.count() == 11)
            patBlt(p.u32(0), QRectF(p.s(10), p.s(9), p.s(8), p.s(7)).normalized());
        else
            bitmap(p.u32(0), QRectF(p.s(9), p.s(8), p.s(7), p.s(6)), QRectF(p.s(5), p.s(4), p.s(3), p.s(2)),
                   p.rest(10), false);
        break;
    // Word 2 is skipped, which puts the sizes one word later than in DibStretchBlt and the bitmap
    // at word 11. Here the source is measured from the bottom.
    case StretchDib:
        bitmap(p.u32(0), QRectF(p.s(10), p.s(9), p.s(8), p.s(7)), QRectF(p.s(6), p.s(5), p.s(4), p.s(3)),
               p.rest(11), true);
        break;
    default: break;
    }
}

} // namespace

// Walks the records from the end of the header. Each starts with its size in words, 32 bits, and
// its function, 16 bits; what was drawn before a broken record stays in the picture.
void play(const Metafile &metafile, QImage &picture)
{
    Player player(metafile, picture);
    const auto *bytes = reinterpret_cast<const uchar *>(metafile.bytes.constData());
    const qint64 size = metafile.bytes.size();
    for (qint64 at = metafile.recordsAt; size - at >= 6;) {
        const qint64 words = qFromLittleEndian<quint32>(bytes + at);
        const quint16 function = qFromLittleEndian<quint16>(bytes + at + 4);
        // The size counts its own three words, so less than 3 is broken, and 0 would keep the loop
        // on the same record. Halving the bytes left, instead of doubling the size, compares in
        // words.
        if (words < 3 || words > (size - at) / 2 || function == Eof)
            return;
        // A record of 5 words is 10 bytes long: 6 of size and function, then 2 words of
        // parameters.
        player.record(function, Params(bytes + at + 6, words - 3));
        at += 2 * words;
    }
}

} // namespace thumbnail::metafile
