// SPDX-License-Identifier: MIT
#include "dxfreader.h"

#include "dxfprepass.h"
#include "fitcurve.h"
#include "gdalsession.h"
#include "labelstyle.h"
#include "memorybudget.h"

#include <gdal_priv.h>
#include <ogr_featurestyle.h>
#include <ogrsf_frmts.h>

#include <QLineF>
#include <QList>
#include <QtMath>

#include <cmath>
#include <memory>

namespace ddvue {

namespace {

// Opaque black, the ink that stays where a feature's style gives no readable colour.
constexpr QRgb defaultInk = 0xFF000000;
// Coordinates beyond this are taken as garbage rather than drawn.
constexpr double farthest = 1e15;

// What one feature's OGR style string comes to. styleOf fills it, readDxf skips the feature when
// it is hidden, and Collector picks the parts that suit the geometry. The text has no position
// yet; that comes from the point.
struct Style {
    QRgb pen = defaultInk;
    // Dashes positive and gaps negative, in turn; empty when the pen gives no usable pattern.
    std::vector<double> dashes;
    // Set when the pen, the brush or the label is fully transparent, which is how layers that are
    // off or frozen arrive.
    bool hidden = false;
    bool filled = false;
    QRgb fill = defaultInk;
    bool label = false;
    TextItem text;
    QRgb labelColour = defaultInk;
    // A label from a mirrored insert: GDAL hands back its size times the
    // insert's y scale and its stretch times x scale / y scale, signs and all.
    bool flipX = false, flipY = false;
};

// "#rrggbb" or "#rrggbbaa"; white ink becomes black on the white ground, as
// a CAD program shows its colour 7.
bool colourOf(const char *text, QRgb &colour, bool &transparent)
{
    // Alpha starts opaque, so "#rrggbb" without an alpha part does not count as transparent. On
    // failure both output arguments keep their old values.
    int r = 0, g = 0, b = 0, a = 255;
    if (!text || !OGRStyleTool::GetRGBFromString(text, r, g, b, a))
        return false;
    transparent = a == 0;
    // Near-white counts as white: all three channels must reach 240, so #F5F5F5 turns black while
    // yellow, #FFFF00, stays.
    if (r >= 0xF0 && g >= 0xF0 && b >= 0xF0)
        r = g = b = 0;
    // qRgb makes the colour opaque, so partial transparency is dropped; only an alpha of 0 is
    // passed on, through `transparent`.
    colour = qRgb(r, g, b);
    return true;
}

// OGR's pen pattern ("2.5g 1.25g …"): dash and gap lengths in turn.
std::vector<double> dashesOf(const char *pattern)
{
    std::vector<double> dashes;
    const QList<QByteArray> parts = QByteArray(pattern).simplified().split(' ');
    // At most 32 lengths are kept. Each part either adds one length or ends the function, so the
    // parity of i tells dash from gap.
    for (qsizetype i = 0; i < parts.size() && dashes.size() < 32; ++i) {
        // The unit is cut off from the end: "2.5g" becomes "2.5". A part without digits ends up
        // empty, fails to parse and gives up the whole pattern, since dropping one length would
        // swap the dashes and gaps after it.
        QByteArray part = parts[i];
        while (!part.isEmpty() && !(part.back() >= '0' && part.back() <= '9') && part.back() != '.')
            part.chop(1);
        bool ok = false;
        const double length = std::abs(part.toDouble(&ok));
        if (!ok || !std::isfinite(length) || length > farthest)
            return {};
        // "2.5g 1.25g" gives {2.5, -1.25}. The sign was taken off above, so the place in the list
        // alone decides it.
        dashes.push_back(i % 2 ? -length : length);
    }
    double period = 0;
    for (double d : dashes)
        period += std::abs(d);
    // A single length or a period of zero cannot repeat along a line, so the pattern counts as
    // none.
    return dashes.size() >= 2 && period > 0 ? dashes : std::vector<double>{};
}

// `quotesEscaped`: GDAL escaped the quotes of the feature's label text
// (labelstyle.h).
Style styleOf(OGRFeature &feature, bool quotesEscaped)
{
    // A feature with no style string, or one OGR cannot parse, keeps these defaults: visible,
    // black, neither filled nor a label.
    Style style;
    OGRStyleMgr manager;
    const char *given = feature.GetStyleString();
    if (!given || !manager.InitStyleString(dxf::mendedLabel(QByteArray(given), quotesEscaped).constData()))
        return style;
    const int parts = manager.GetPartCount();
    for (int i = 0; i < parts; ++i) {
        // GetPart hands over a new tool that the caller owns, hence the unique_ptr.
        std::unique_ptr<OGRStyleTool> tool(manager.GetPart(i));
        if (!tool)
            continue;
        // Sizes are asked for in ground units at scale 1, so they come back in drawing units
        // rather than millimetres or points.
        tool->SetUnit(OGRSTUGround, 1.0);
        GBool unset = FALSE;
        bool transparent = false;
        switch (tool->GetType()) {
        case OGRSTCPen: {
            auto *pen = static_cast<OGRStylePen *>(tool.get());
            // colourOf sets `transparent` only when it succeeds, so it must stand first in the
            // condition.
            if (colourOf(pen->Color(unset), style.pen, transparent) && transparent)
                style.hidden = true;
            const char *pattern = pen->Pattern(unset);
            // Each getter overwrites `unset`, so it has to be read before the next getter is
            // called.
            if (pattern && !unset)
                style.dashes = dashesOf(pattern);
            break;
        }
        case OGRSTCBrush: {
            auto *brush = static_cast<OGRStyleBrush *>(tool.get());
            if (colourOf(brush->ForeColor(unset), style.fill, transparent)) {
                style.filled = true;
                // Or-ed with the earlier value, so that a visible brush does not bring back a
                // feature whose pen already hid it.
                style.hidden = style.hidden || transparent;
            }
            break;
        }
        case OGRSTCLabel: {
            auto *label = static_cast<OGRStyleLabel *>(tool.get());
            style.label = true;
            const char *text = label->TextString(unset);
            style.text.text = text && !unset ? QString::fromUtf8(text) : QString();
            const double size = label->Size(unset);
            // A missing, zero or non-finite size falls back to a height of 2.5. A negative one is
            // kept as its magnitude, the sign going to flipY.
            const bool sizeSet = !unset && std::isfinite(size) && size != 0;
            style.flipY = sizeSet && size < 0;
            style.text.height = sizeSet ? std::abs(size) : 2.5;
            style.text.angle = label->Angle(unset);
            if (unset || !std::isfinite(style.text.angle))
                style.text.angle = 0;
            const double stretch = label->Stretch(unset);
            // The stretch is negative when the x and y scales differ in sign, so x is flipped when
            // exactly one of "stretch negative" and flipY holds. Scales -1 and 1 give a positive
            // size and stretch -100: flipX alone. Scales -1 and -1 give a negative size and
            // stretch 100: both flips.
            style.flipX = (!unset && std::isfinite(stretch) && stretch < 0) != style.flipY;
            // The stretch is a percentage, 80 becoming 0.8. Values outside 1 to 10000 leave the
            // text's default width factor.
            if (!unset && std::isfinite(stretch) && std::abs(stretch) > 1 && std::abs(stretch) < 10000)
                style.text.widthFactor = std::abs(stretch) / 100.0;
            // Mirrored in x is mirrored about the baseline and turned half round.
            style.text.mirrored = style.flipX != style.flipY;
            // A flip in both axes is thus a plain half turn without mirroring, and a flip in y
            // alone mirrors the text without turning it.
            if (style.flipX)
                style.text.angle += 180;
            const int anchor = label->Anchor(unset);
            // The range is checked before the cast, so no value outside 1 to 12 becomes a
            // TextAnchor.
            style.text.anchor = !unset && anchor >= 1 && anchor <= 12 ? TextAnchor(anchor) : TextAnchor::BaselineLeft;
            // The label's colour is kept apart from the pen's: addText gets this one for GDAL's
            // labels, while texts made back from frames take the pen's.
            if (colourOf(label->ForeColor(unset), style.labelColour, transparent) && transparent)
                style.hidden = true;
            break;
        }
        default:
            break;
        }
    }
    return style;
}

bool usable(double x, double y)
{
    // isfinite turns away NaN and infinities, and the limit is tested on each axis alone.
    return std::isfinite(x) && std::isfinite(y) && std::abs(x) < farthest && std::abs(y) < farthest;
}

// The curve's points in plan, without z. It is all or nothing: one unusable coordinate gives an
// empty list, so callers drop the whole curve instead of joining its neighbours across the gap.
std::vector<QPointF> pointsOf(const OGRSimpleCurve &curve)
{
    std::vector<QPointF> points;
    const int n = curve.getNumPoints();
    points.reserve(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const double x = curve.getX(i), y = curve.getY(i);
        if (!usable(x, y))
            return {};
        points.emplace_back(x, y);
    }
    return points;
}

// Brings an angle into the turn from 0 to 360. fmod keeps the sign of its argument, so -90 stays
// -90 there and the last line makes it 270.
double normalised(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// Direction from the centre to p in degrees, counterclockwise from the x axis, between -180 and
// 180.
double angleAt(QPointF centre, QPointF p)
{
    return qRadiansToDegrees(std::atan2(p.y() - centre.y(), p.x() - centre.x()));
}

// The arc or circle on which every point lies, if there is one.
std::optional<ArcItem> fitArc(const std::vector<QPointF> &p)
{
    const std::size_t n = p.size();
    // Three points not in line lie on some circle anyway, so only a fourth can show that the chain
    // really is an arc.
    if (n < 4)
        return std::nullopt;
    // The distance from the first to the middle point, on the larger axis, gives the size of the
    // figure; the tolerance for closing grows with it.
    const double span = std::max(std::abs(p[0].x() - p[n / 2].x()), std::abs(p[0].y() - p[n / 2].y()));
    const bool closed = QLineF(p.front(), p.back()).length() <= 1e-9 * std::max(1.0, span);
    const QPointF a = p[0];
    // Three points set well apart fix the circle. In a closed chain the last repeats the first and
    // cannot serve, so points at the thirds are taken: 0, 24 and 48 of 73. In an open chain of 10
    // they are 0, 5 and 9.
    const QPointF b = closed ? p[n / 3] : p[n / 2];
    const QPointF c = closed ? p[2 * n / 3] : p[n - 1];
    const auto circle = dxf::circleThrough(a, b, c);
    if (!circle || !usable(circle->first.x(), circle->first.y()))
        return std::nullopt;
    const auto [centre, r] = *circle;
    // Every point has to lie on the circle, within about a millionth of the radius: 0.001 for a
    // radius of 1000. One that strays leaves the chain a polyline.
    for (const QPointF &q : p)
        if (std::abs(QLineF(centre, q).length() - r) > 1e-6 * r + 1e-9)
            return std::nullopt;
    ArcItem arc;
    arc.centre = centre;
    arc.radius = r;
    if (closed) {
        // A full circle starts at 0 whichever point the chain began with.
        arc.start = 0;
        arc.sweep = 360;
        return arc;
    }
    // `ccw` is the counterclockwise way from the first point to the last, and `mid` the way to the
    // middle one.
    const double from = angleAt(centre, a);
    const double ccw = normalised(angleAt(centre, c) - from);
    const double mid = normalised(angleAt(centre, b) - from);
    arc.start = normalised(from);
    // If the middle point is met before the end, the arc runs counterclockwise, otherwise the
    // other way round. From 0 to 90 with the middle at 45 the sweep is 90; with the middle at 225
    // it is -270.
    arc.sweep = mid <= ccw ? ccw : -(360.0 - ccw);
    return arc;
}

// Turns the geometry and style of one feature at a time into items of the Drawing, to which it
// keeps only a reference. `hatch` and `ground` hold for the next add, so readDxf sets both anew
// before each call.
class Collector {
public:
    explicit Collector(Drawing &drawing) : m_drawing(drawing) {}

    // The hatch pattern of the feature being added; none for a fill.
    const std::vector<HatchLine> *hatch = nullptr;
    // The feature's areas hide what lies under them (a wipeout).
    bool ground = false;

    // Recurses through collections, surfaces and curves down to points, lines and polygons.
    // Geometry with unusable coordinates and types not listed here draw nothing, and are not
    // counted as skipped.
    void add(const OGRGeometry &geometry, const Style &style, bool arcLike)
    {
        // Flattening drops the Z and M variants, so that 3D geometry meets the same cases.
        const OGRwkbGeometryType type = wkbFlatten(geometry.getGeometryType());
        switch (type) {
        case wkbPoint: {
            const auto &point = *geometry.toPoint();
            if (!usable(point.getX(), point.getY()))
                return;
            if (style.label) {
                // A label of nothing but spaces would add an item with nothing to see.
                if (style.text.text.trimmed().isEmpty())
                    return;
                TextItem text = style.text;
                text.position = QPointF(point.getX(), point.getY());
                m_drawing.addText(std::move(text), style.labelColour);
            } else {
                m_drawing.addPoint(QPointF(point.getX(), point.getY()), style.pen);
            }
            return;
        }
        case wkbLineString:
        case wkbLinearRing: {
            const std::vector<QPointF> points = pointsOf(*geometry.toSimpleCurve());
            if (points.empty())
                return;
            // The subclass only suggests an arc; when the points do not fit one, the chain is
            // drawn as a polyline below.
            if (arcLike)
                if (const auto arc = fitArc(points)) {
                    m_drawing.addArc(*arc, style.pen, style.dashes);
                    return;
                }
            m_drawing.addPolyline(points, style.pen, style.dashes);
            return;
        }
        case wkbPolygon: {
            const OGRPolygon &polygon = *geometry.toPolygon();
            std::vector<std::vector<QPointF>> rings;
            for (const OGRLinearRing *ring : polygon) {
                std::vector<QPointF> points = pointsOf(*ring);
                // A ring with a bad coordinate is dropped alone; the other rings of the polygon
                // stay.
                if (!points.empty())
                    rings.push_back(std::move(points));
            }
            // Asked before `filled`, because a wipeout reaches GDAL as a solid HATCH and would
            // otherwise be painted instead of masking.
            if (ground) {
                m_drawing.addMask(rings);
            } else if (style.filled) {
                m_drawing.addPolygon(rings, style.fill, hatch ? *hatch : std::vector<HatchLine>{});
            } else {
                // Without a fill the polygon is only its outlines, drawn with the pen.
                for (const std::vector<QPointF> &ring : rings)
                    m_drawing.addPolyline(ring, style.pen, style.dashes);
            }
            return;
        }
        case wkbMultiPoint:
        case wkbMultiLineString:
        case wkbMultiPolygon:
        case wkbGeometryCollection:
        case wkbMultiCurve:
        case wkbMultiSurface: {
            // The parts share the feature's style and arcLike, so each line among them is tried as
            // an arc on its own.
            for (const OGRGeometry *part : *geometry.toGeometryCollection())
                if (part)
                    add(*part, style, arcLike);
            return;
        }
        case wkbPolyhedralSurface:
        case wkbTIN: {
            for (const OGRPolygon *face : *geometry.toPolyhedralSurface())
                if (face)
                    add(*face, style, false);
            return;
        }
        case wkbCircularString:
        case wkbCompoundCurve:
        case wkbCurvePolygon: {
            // getLinearGeometry returns a new geometry that we own. It holds straight segments
            // only, so the recursion does not come back to this case.
            std::unique_ptr<OGRGeometry> linear(geometry.getLinearGeometry());
            if (linear)
                add(*linear, style, false);
            return;
        }
        default:
            return;
        }
    }

    // Two distinct points are needed to give the line a place and a direction; anything else is
    // left undrawn.
    void addUnbounded(const OGRGeometry &geometry, const Style &style, bool bothWays)
    {
        if (wkbFlatten(geometry.getGeometryType()) != wkbLineString)
            return;
        const std::vector<QPointF> points = pointsOf(*geometry.toSimpleCurve());
        if (points.size() == 2 && points[0] != points[1])
            m_drawing.addUnbounded(points[0], points[1], bothWays, style.pen, style.dashes);
    }

    // A one-line text that our pass gave GDAL as its frame.
    void addFramed(const OGRGeometry &geometry, const Style &style, const dxf::TextNote &note)
    {
        if (wkbFlatten(geometry.getGeometryType()) != wkbLineString || note.text.trimmed().isEmpty())
            return;
        const std::vector<QPointF> frame = pointsOf(*geometry.toSimpleCurve());
        // textInFrame works from exactly three points. pointsOf gives none for a bad coordinate,
        // so that case ends here too.
        if (frame.size() != 3)
            return;
        // The feature is a line and has no label style, so the text's ink is the pen's colour. A
        // frame that yields no text adds nothing.
        if (std::optional<TextItem> text = dxf::textInFrame(note, frame[0], frame[1], frame[2]))
            m_drawing.addText(std::move(*text), style.pen);
    }

    // An MTEXT as our pass laid it out, placed where GDAL put its label
    // (the insertion point, turned and scaled with any block it is in).
    void addLayout(const OGRGeometry &geometry, const Style &style, const dxf::Note &note)
    {
        // The caller has checked that note.mtext is set.
        const dxf::MTextLayout &layout = *note.mtext;
        // Written as a negation so that NaN is turned away along with zero and negative heights;
        // the height is divided by below.
        if (wkbFlatten(geometry.getGeometryType()) != wkbPoint || !(layout.height > 0))
            return;
        const auto &point = *geometry.toPoint();
        if (!usable(point.getX(), point.getY()))
            return;
        const QPointF at(point.getX(), point.getY());
        // The label's height holds the scale of the inserts, the layout's does not. A layout
        // height of 2.5 and a label height of 5 give 2, and all positions and heights are doubled.
        const double scale = style.text.height / layout.height;
        // The paragraph's own axes: mirrored by a mirrored insert, and
        // upside down where its extrusion points away, as CAD programs draw it.
        // GDAL adds the inserts' angles to the paragraph's own, which an
        // insert mirroring it turns the other way.
        double angle = style.text.angle - (style.flipX ? 180 : 0);
        // Under a mirroring insert the paragraph's own turn has to count the other way. With a
        // turn of 30 and no turn of the insert, GDAL's 30 becomes 30 - 60 = -30.
        if (style.flipX != style.flipY)
            angle -= 2 * note.turn;
        const double a = qDegreesToRadians(angle);
        // A flipped insert and an extrusion pointing away cancel each other in y.
        const double fx = style.flipX ? -1 : 1, fy = (style.flipY != note.flipped) ? -1 : 1;
        const double c = std::cos(a) * scale, s = std::sin(a) * scale;
        // Takes a point of the layout to the drawing. The mirroring is in the paragraph's own
        // axes, so it comes before the turn; scaling and the shift to the insertion point follow.
        // With scale 2 and angle 90, (3, 0) lands at (0, 6) from that point.
        const auto place = [&](QPointF p) {
            p = QPointF(p.x() * fx, p.y() * fy);
            return at + QPointF(p.x() * c - p.y() * s, p.x() * s + p.y() * c);
        };
        for (const dxf::MTextRun &run : layout.runs) {
            TextItem text;
            text.text = run.text;
            text.position = place(run.at);
            text.height = run.height * scale;
            // As in styleOf, a flip in x is given as mirroring about the baseline and a half turn,
            // so both lines here belong together.
            text.angle = angle + (fx < 0 ? 180 : 0);
            text.mirrored = fx != fy;
            text.widthFactor = run.widthFactor;
            text.oblique = run.oblique;
            text.bold = run.bold;
            text.italic = run.italic;
            text.face = run.face;
            m_drawing.addText(std::move(text), style.labelColour);
        }
        // The layout's strokes are placed like its texts and take the same ink, without dashes.
        for (const QLineF &stroke : layout.strokes) {
            const QPointF ends[] = {place(stroke.p1()), place(stroke.p2())};
            m_drawing.addPolyline(ends, style.labelColour);
        }
    }

private:
    Drawing &m_drawing;
};

// Tells from the subclass names whether a chain of points is worth trying as an arc. Without the
// field the answer is no, and the feature stays a polyline.
bool isArcLike(const OGRFeature &feature, int subclassField)
{
    if (subclassField < 0 || !feature.IsFieldSetAndNotNull(subclassField))
        return false;
    const QByteArray subclasses(feature.GetFieldAsString(subclassField));
    return (subclasses.contains("AcDbCircle") || subclasses.contains("AcDbArc")) && !subclasses.contains("AcDbEllipse");
}

// GDAL writes a multileader's text into its label as it is.
bool isMultileader(const OGRFeature &feature, int subclassField)
{
    return subclassField >= 0 && feature.IsFieldSetAndNotNull(subclassField)
           && QByteArray(feature.GetFieldAsString(subclassField)).contains("AcDbMLeader");
}

// A construction line (both ways) or a ray (forwards), as our pass hands
// them to GDAL: lines marked by their own subclass.
std::optional<bool> unboundedBothWays(const OGRFeature &feature, int subclassField)
{
    // Nothing means an ordinary feature, which is not the same as false: false is a ray. Callers
    // must test the optional before its value.
    if (subclassField < 0 || !feature.IsFieldSetAndNotNull(subclassField))
        return std::nullopt;
    const QByteArray subclasses(feature.GetFieldAsString(subclassField));
    if (subclasses.contains("AcDbXline"))
        return true;
    if (subclasses.contains("AcDbRay"))
        return false;
    return std::nullopt;
}

// True only when the field exists, is set and is not zero, so a feature that does not say belongs
// to model space.
bool inPaperSpace(const OGRFeature &feature, int paperField)
{
    return paperField >= 0 && feature.IsFieldSetAndNotNull(paperField) && feature.GetFieldAsInteger(paperField) != 0;
}

// GDAL reads texts by the drawing's code page; drawings of release 2007 and
// later keep theirs in UTF-8 whatever the header says.
class EncodingOption {
public:
    // Sets the option for this thread as long as the object lives. The destructor clears it on
    // each way out of readDxf, so that the next drawing is read by its own code page.
    explicit EncodingOption(bool utf8) : m_set(utf8)
    {
        if (m_set)
            CPLSetThreadLocalConfigOption("DXF_ENCODING", "UTF-8");
    }
    ~EncodingOption()
    {
        // A null value removes the thread's setting.
        if (m_set)
            CPLSetThreadLocalConfigOption("DXF_ENCODING", nullptr);
    }
    // Not copyable, since the copy's destructor would clear the option while the first object
    // still needs it.
    EncodingOption(const EncodingOption &) = delete;
    EncodingOption &operator=(const EncodingOption &) = delete;

private:
    bool m_set;
};

// What our pass noted of the entity a feature comes from.
const dxf::Note *noteOf(const dxf::PrePass &pass, const OGRFeature &feature, int linetypeField)
{
    // The linetype name is the key under which the pass filed its note. The pointer returned leads
    // into the pass and lives no longer than it.
    if (pass.notes.empty() || linetypeField < 0 || !feature.IsFieldSetAndNotNull(linetypeField))
        return nullptr;
    return pass.noteOf(feature.GetFieldAsString(linetypeField));
}

} // namespace

// Runs our pass, refuses what is too large, then opens the file or copy the pass names and turns
// its features into the drawing one by one. Each early return leaves result.drawing empty with the
// refusal and error saying why.
DxfRead readDxf(const QByteArray &gdalName, bool convertedDwg)
{
    DxfRead result;
    // Made before the pass and the dataset, and so destroyed after them. Its failure count and
    // out-of-memory state are asked throughout the reading.
    GdalSession session;
    // Must outlive the dataset: the copy GDAL may be reading is removed with the pass, and the
    // notes used in the loop belong to it.
    const dxf::PrePass pass = dxf::prePass(gdalName, convertedDwg);
    if (!pass.error.isEmpty()) {
        result.error = pass.error;
        return result;
    }
    // The count stops just past 2^40, far above maxFeatures, so a capped count is refused here as
    // well.
    if (pass.expanded > maxFeatures) {
        // GDAL would expand it insert by insert until memory or time ran out.
        result.refusal = Refusal::TooManyEntities;
        result.error = QStringLiteral("the drawing's inserts make more than %1 entities").arg(maxFeatures);
        return result;
    }
    if (!roomForEntities(pass.expanded)) {
        // Told at once, rather than after GDAL has spent the time to fill
        // the memory.
        result.refusal = Refusal::TooMuchMemory;
        result.error = QStringLiteral("its %1 entities would take more memory than the reader may have").arg(pass.expanded);
        return result;
    }
    // What the pass left out counts from the start; OGR's failures are added to it in the loop.
    result.skipped = pass.setAside;
    // Made before the file is opened, and in force until the function returns.
    const EncodingOption encoding(pass.utf8);
    const Dataset dataset = openDxf(pass.gdalName);
    if (!dataset) {
        result.refusal = session.outOfMemory() ? Refusal::TooMuchMemory : Refusal::Unreadable;
        result.error = session.message();
        return result;
    }
    // Filled locally and moved into the result only at the end, so a refusal halfway leaves no
    // partial drawing.
    Drawing drawing;
    Collector collector(drawing);
    for (OGRLayer *layer : dataset->GetLayers()) {
        OGRFeatureDefn *definition = layer->GetLayerDefn();
        // Looked up once per layer. A field the layer lacks gives -1, which the helpers above take
        // as "not set".
        const int subclassField = definition->GetFieldIndex("SubClasses");
        const int paperField = definition->GetFieldIndex("PaperSpace");
        const int linetypeField = definition->GetFieldIndex("Linetype");
        layer->ResetReading();
        for (;;) {
            const qint64 failuresBefore = session.failures();
            std::unique_ptr<OGRFeature> feature{layer->GetNextFeature()};
            // Our pass has seen the file whole, so every failure OGR reports
            // is one entity it could not translate and went past.
            result.skipped += session.failures() - failuresBefore;
            // Tested after the failures are added, so that those reported on the last call, which
            // brings no feature, count too.
            if (!feature)
                break;
            // Counts each feature delivered, also those in paper space or hidden, which are passed
            // over only below. Exactly maxFeatures is still accepted.
            if (++result.features > maxFeatures) {
                result.refusal = Refusal::TooManyEntities;
                result.error = QStringLiteral("more than %1 features").arg(maxFeatures);
                return result;
            }
            // Asked after each feature, so that a reading that ran out of memory is refused rather
            // than shown in part.
            if (session.outOfMemory()) {
                result.refusal = Refusal::TooMuchMemory;
                result.error = session.message();
                return result;
            }
            if (inPaperSpace(*feature, paperField))
                continue;
            const OGRGeometry *geometry = feature->GetGeometryRef();
            if (!geometry)
                continue;
            // Multileader texts are the ones GDAL does not escape, hence the negation.
            Style style = styleOf(*feature, !isMultileader(*feature, subclassField));
            if (style.hidden)
                continue;
            const dxf::Note *note = noteOf(pass, *feature, linetypeField);
            // Comes before the tests for labels, because a framed text arrives as a line and has
            // none.
            if (note && note->text) {
                collector.addFramed(*geometry, style, *note->text);
                continue;
            }
            if (style.label && note && note->mtext) {
                collector.addLayout(*geometry, style, *note);
                continue;
            }
            // Other noted labels keep GDAL's text and place and take only obliquing and typeface
            // from the note. They go on to collector.add.
            if (style.label && note) {
                style.text.oblique = note->oblique;
                style.text.face = note->face;
            }
            if (const std::optional<bool> bothWays = unboundedBothWays(*feature, subclassField)) {
                collector.addUnbounded(*geometry, style, *bothWays);
                continue;
            }
            // Set for each feature, to null or false where there is no note, so that a hatch or
            // mask does not carry over to the next one.
            collector.hatch = note && !note->hatch.empty() ? &note->hatch : nullptr;
            collector.ground = note && note->ground;
            collector.add(*geometry, style, isArcLike(*feature, subclassField));
        }
    }
    result.error = session.message();
    // A file of which nothing at all could be read is refused as before.
    if (result.features == 0 && result.skipped > 0) {
        // Only a file with failures and not one feature is refused; a drawing that is simply empty
        // still succeeds. GDAL's own message is kept where there is one.
        if (result.error.isEmpty())
            result.error = QStringLiteral("no entity of the drawing could be read");
        return result;
    }
    // The drawing carries the count itself, so it is handed over before the drawing is moved into
    // the result.
    drawing.setSkipped(result.skipped);
    drawing.finish();
    result.drawing = std::move(drawing);
    return result;
}

} // namespace ddvue
