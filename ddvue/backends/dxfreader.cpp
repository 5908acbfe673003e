/*
 * Turns the features OGR finds in a DXF file into the items of a Drawing. For each feature,
 * readDxf drops paper space, styleOf reads pen, brush and label from the style, and a Collector
 * breaks the geometry down to points, lines and rings. OGR delivers arcs and circles as chains of
 * points, so fitArc recovers the circle where the entity's subclass names one. The session's
 * failure count tells the end of a layer from a broken read, and a drawing is handed back only
 * after the layers have been read through.
 */
#include "dxfreader.h"

#include "gdalsession.h"

#include <gdal_priv.h>
#include <ogr_featurestyle.h>
#include <ogrsf_frmts.h>

#include <QLineF>
#include <QtMath>

#include <cmath>
#include <memory>

namespace ddvue {

namespace {

constexpr QRgb defaultInk = 0xFF000000;
// Coordinates beyond this are taken as garbage rather than drawn.
constexpr double farthest = 1e15;

// What styleOf gathers for one feature. The defaults serve a feature without a style: black,
// visible, unfilled, no label.
struct Style {
    QRgb pen = defaultInk;
    bool hidden = false;
    bool filled = false;
    QRgb fill = defaultInk;
    bool label = false;
    TextItem text;
    QRgb labelColour = defaultInk;
};

// "#rrggbb" or "#rrggbbaa"; white ink becomes black on the white ground, as
// a CAD program shows its colour 7.
bool colourOf(const char *text, QRgb &colour, bool &transparent)
{
    // On failure colour and transparent keep their old values, so the caller's default stays and
    // transparent means something only when the result is true.
    int r = 0, g = 0, b = 0, a = 255;
    if (!text || !OGRStyleTool::GetRGBFromString(text, r, g, b, a))
        return false;
    // Only alpha 0 hides; any other alpha is dropped, since qRgb makes an opaque colour.
    transparent = a == 0;
    if (r >= 0xF0 && g >= 0xF0 && b >= 0xF0)
        r = g = b = 0;
    colour = qRgb(r, g, b);
    return true;
}

// A later pen, brush or label replaces the values of an earlier one, but hidden, once set, stays
// set.
Style styleOf(OGRFeature &feature)
{
    Style style;
    OGRStyleMgr manager;
    if (!manager.InitFromFeature(&feature))
        return style;
    const int parts = manager.GetPartCount();
    for (int i = 0; i < parts; ++i) {
        std::unique_ptr<OGRStyleTool> tool(manager.GetPart(i));
        if (!tool)
            continue;
        // Has to come before Size is read below, so that the text height comes back in drawing
        // units.
        tool->SetUnit(OGRSTUGround, 1.0);
        GBool unset = FALSE;
        bool transparent = false;
        switch (tool->GetType()) {
        case OGRSTCPen: {
            auto *pen = static_cast<OGRStylePen *>(tool.get());
            if (colourOf(pen->Color(unset), style.pen, transparent) && transparent)
                style.hidden = true;
            break;
        }
        case OGRSTCBrush: {
            auto *brush = static_cast<OGRStyleBrush *>(tool.get());
            if (colourOf(brush->ForeColor(unset), style.fill, transparent)) {
                style.filled = true;
                style.hidden = style.hidden || transparent;
            }
            break;
        }
        case OGRSTCLabel: {
            auto *label = static_cast<OGRStyleLabel *>(tool.get());
            style.label = true;
            const char *text = label->TextString(unset);
            style.text.text = text && !unset ? QString::fromUtf8(text) : QString();
            // Each getter overwrites unset, so it has to be tested before the next call.
            style.text.height = label->Size(unset);
            if (unset || !std::isfinite(style.text.height) || style.text.height <= 0)
                style.text.height = 2.5;
            style.text.angle = label->Angle(unset);
            if (unset || !std::isfinite(style.text.angle))
                style.text.angle = 0;
            // The cast holds only while TextAnchor numbers its values as OGR does, 1 to 12;
            // anything else falls back to the left end of the baseline.
            const int anchor = label->Anchor(unset);
            style.text.anchor = !unset && anchor >= 1 && anchor <= 12 ? TextAnchor(anchor) : TextAnchor::BaselineLeft;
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
    return std::isfinite(x) && std::isfinite(y) && std::abs(x) < farthest && std::abs(y) < farthest;
}

std::vector<QPointF> pointsOf(const OGRSimpleCurve &curve)
{
    std::vector<QPointF> points;
    const int n = curve.getNumPoints();
    points.reserve(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        const double x = curve.getX(i), y = curve.getY(i);
        // One bad coordinate drops the whole line: leaving out just that point would join its
        // neighbours by a segment the file does not have.
        if (!usable(x, y))
            return {};
        points.emplace_back(x, y);
    }
    return points;
}

double normalised(double degrees)
{
    // fmod keeps the sign, hence the correction: -90 gives 270, and 450 gives 90.
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

double angleAt(QPointF centre, QPointF p)
{
    return qRadiansToDegrees(std::atan2(p.y() - centre.y(), p.x() - centre.x()));
}

// The arc or circle on which every point lies, if there is one.
std::optional<ArcItem> fitArc(const std::vector<QPointF> &p)
{
    // Three points not in line always lie on some circle, so a fit proves something only from four
    // on.
    const std::size_t n = p.size();
    if (n < 4)
        return std::nullopt;
    // A rough size of the figure, so that the gap allowed between the ends of a closed one grows
    // with it: 1e-9 up to size 1, 5e-6 at size 5000.
    const double span = std::max(std::abs(p[0].x() - p[n / 2].x()), std::abs(p[0].y() - p[n / 2].y()));
    const bool closed = QLineF(p.front(), p.back()).length() <= 1e-9 * std::max(1.0, span);
    const QPointF a = p[0];
    // In a closed ring the first and last points coincide and would fix no circle, so the samples
    // are taken a third of the way apart.
    const QPointF b = closed ? p[n / 3] : p[n / 2];
    const QPointF c = closed ? p[2 * n / 3] : p[n - 1];
    // Four times the signed area of the triangle abc; near zero the points are in line and have no
    // centre. With (0,0), (1,0) and (0,1) it is 2, and the centre comes out at (0.5,0.5).
    const double d = 2 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    if (std::abs(d) < 1e-12)
        return std::nullopt;
    const double a2 = a.x() * a.x() + a.y() * a.y(), b2 = b.x() * b.x() + b.y() * b.y(),
                 c2 = c.x() * c.x() + c.y() * c.y();
    const QPointF centre((a2 * (b.y() - c.y()) + b2 * (c.y() - a.y()) + c2 * (a.y() - b.y())) / d,
                         (a2 * (c.x() - b.x()) + b2 * (a.x() - c.x()) + c2 * (b.x() - a.x())) / d);
    const double r = QLineF(centre, a).length();
    if (!std::isfinite(r) || r <= 0 || !usable(centre.x(), centre.y()))
        return std::nullopt;
    // The circle is made from three points only, so all are checked against it, to about a
    // millionth of the radius: 0.0001 at radius 100.
    for (const QPointF &q : p)
        if (std::abs(QLineF(centre, q).length() - r) > 1e-6 * r + 1e-9)
            return std::nullopt;
    ArcItem arc;
    arc.centre = centre;
    arc.radius = r;
    if (closed) {
        arc.start = 0;
        arc.sweep = 360;
        return arc;
    }
    // End and middle are measured counterclockwise from the start. If the middle comes first, the
    // arc runs counterclockwise; if not, it runs clockwise and the sweep is negative. From 90 over
    // 45 to 0 degrees, ccw is 270 and mid 315, so the sweep is -90.
    const double from = angleAt(centre, a);
    const double ccw = normalised(angleAt(centre, c) - from);
    const double mid = normalised(angleAt(centre, b) - from);
    arc.start = normalised(from);
    arc.sweep = mid <= ccw ? ccw : -(360.0 - ccw);
    return arc;
}

class Collector {
public:
    explicit Collector(Drawing &drawing) : m_drawing(drawing) {}

    void add(const OGRGeometry &geometry, const Style &style, bool arcLike)
    {
        // Flattening removes the Z and M flags, so 3D geometry meets the same cases and its height
        // is ignored.
        const OGRwkbGeometryType type = wkbFlatten(geometry.getGeometryType());
        switch (type) {
        case wkbPoint: {
            const auto &point = *geometry.toPoint();
            if (!usable(point.getX(), point.getY()))
                return;
            if (style.label) {
                if (style.text.text.trimmed().isEmpty())
                    return;
                // A copy, because the same style serves every part of a multipoint.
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
            // A circle is tried only where the subclass names one; points that do not fit it are
            // still drawn as a polyline.
            if (arcLike)
                if (const auto arc = fitArc(points)) {
                    m_drawing.addArc(*arc, style.pen);
                    return;
                }
            m_drawing.addPolyline(points, style.pen);
            return;
        }
        case wkbPolygon: {
            const OGRPolygon &polygon = *geometry.toPolygon();
            std::vector<std::vector<QPointF>> rings;
            for (const OGRLinearRing *ring : polygon) {
                std::vector<QPointF> points = pointsOf(*ring);
                if (!points.empty())
                    rings.push_back(std::move(points));
            }
            // Filled, all rings go in one call as one area; unfilled, each is an outline of its
            // own in the pen colour.
            if (style.filled) {
                m_drawing.addPolygon(rings, style.fill);
            } else {
                for (const std::vector<QPointF> &ring : rings)
                    m_drawing.addPolyline(ring, style.pen);
            }
            return;
        }
        case wkbMultiPoint:
        case wkbMultiLineString:
        case wkbMultiPolygon:
        case wkbGeometryCollection:
        case wkbMultiCurve:
        case wkbMultiSurface: {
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
            // The linear copy belongs to the caller. It has line segments in place of the curves,
            // so the recursive call ends in one of the cases above.
            std::unique_ptr<OGRGeometry> linear(geometry.getLinearGeometry());
            if (linear)
                add(*linear, style, false);
            return;
        }
        default:
            return;
        }
    }

private:
    Drawing &m_drawing;
};

bool isArcLike(const OGRFeature &feature, int subclassField)
{
    // GetFieldIndex gives -1 for a field the layer lacks; its entities then stay polylines.
    if (subclassField < 0 || !feature.IsFieldSetAndNotNull(subclassField))
        return false;
    const QByteArray subclasses(feature.GetFieldAsString(subclassField));
    return (subclasses.contains("AcDbCircle") || subclasses.contains("AcDbArc")) && !subclasses.contains("AcDbEllipse");
}

bool inPaperSpace(const OGRFeature &feature, int paperField)
{
    return paperField >= 0 && feature.IsFieldSetAndNotNull(paperField) && feature.GetFieldAsInteger(paperField) != 0;
}

} // namespace

DxfRead readDxf(const QByteArray &gdalName, bool everyLayer)
{
    DxfRead result;
    // Made before the file is opened, so that its message can be read when opening fails, and
    // destroyed after the dataset.
    GdalSession session;
    const Dataset dataset = openDxf(gdalName);
    if (!dataset) {
        result.error = session.message();
        return result;
    }
    Drawing drawing;
    Collector collector(drawing);
    for (OGRLayer *layer : dataset->GetLayers()) {
        OGRFeatureDefn *definition = layer->GetLayerDefn();
        const int subclassField = definition->GetFieldIndex("SubClasses");
        const int paperField = definition->GetFieldIndex("PaperSpace");
        layer->ResetReading();
        for (;;) {
            const qint64 failuresBefore = session.failures();
            std::unique_ptr<OGRFeature> feature{layer->GetNextFeature()};
            if (!feature) {
                // A failure that ends the reading is the file's, not one
                // entity's: what was read may be any part of the drawing.
                if (session.failures() > failuresBefore) {
                    result.error = session.message();
                    return result;
                }
                break;
            }
            // OGR reports an entity it cannot translate and goes on with
            // the next one: each such report is one entity left out.
            result.skipped += session.failures() - failuresBefore;
            // Counted before the filters below, so features in paper space and hidden ones use up
            // the limit too.
            if (++result.features > maxFeatures) {
                result.error = QStringLiteral("more than %1 features").arg(maxFeatures);
                return result;
            }
            if (inPaperSpace(*feature, paperField))
                continue;
            const OGRGeometry *geometry = feature->GetGeometryRef();
            if (!geometry)
                continue;
            const Style style = styleOf(*feature);
            if (style.hidden && !everyLayer)
                continue;
            collector.add(*geometry, style, isArcLike(*feature, subclassField));
        }
    }
    // A message may stand beside a complete drawing, so a caller has to judge by whether the
    // drawing is there, not by the error.
    result.error = session.message();
    // A file of which nothing at all could be read is refused as before.
    if (result.features == 0 && result.skipped > 0)
        return result;
    drawing.setSkipped(result.skipped);
    drawing.finish();
    result.drawing = std::move(drawing);
    return result;
}

} // namespace ddvue
