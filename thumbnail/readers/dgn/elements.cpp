#include "elements.h"

#include "platform/codepage/codepage.h"

#include <QFile>
#include <QFileInfo>

#include <cpl_error.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogrsf_frmts.h>

#include <memory>
#include <mutex>

namespace thumbnail::dgn {

namespace {

// GDAL's messages while it reads one file: counted, never printed. The
// handler is GDAL's per-thread one, so other threads keep theirs.
class QuietGdal {
public:
    QuietGdal() { CPLPushErrorHandlerEx(&QuietGdal::handle, this); }
    ~QuietGdal() { CPLPopErrorHandler(); }
    QuietGdal(const QuietGdal &) = delete;
    QuietGdal &operator=(const QuietGdal &) = delete;

    bool failed() const { return m_errors > 0; }

private:
    static void CPL_STDCALL handle(CPLErr level, CPLErrorNum, const char *)
    {
        auto *self = static_cast<QuietGdal *>(CPLGetErrorHandlerUserData());
        if (self && (level == CE_Failure || level == CE_Fatal))
            ++self->m_errors;
    }

    int m_errors = 0;
};

void registerDriver()
{
    static std::once_flag once;
    // Only the DGN driver: nothing else is loaded or ever asked.
    std::call_once(once, [] { RegisterOGRDGN(); });
}

// The name GDAL is given: absolute, and never one of GDAL's own virtual
// file names ("/vsizip/…", "/vsicurl/…"): a real folder of that name is
// reached through "/.".
QByteArray gdalName(const QString &path)
{
    QByteArray name = QFile::encodeName(QFileInfo(path).absoluteFilePath());
    if (name.startsWith("/vsi"))
        name.prepend("/.");
    return name;
}

struct DatasetClose {
    void operator()(GDALDatasetH h) const { GDALClose(h); }
};
struct FeatureDestroy {
    void operator()(OGRFeatureH h) const { OGR_F_Destroy(h); }
};
struct StyleManagerDestroy {
    void operator()(OGRStyleMgrH h) const { OGR_SM_Destroy(h); }
};
struct StyleToolDestroy {
    void operator()(OGRStyleToolH h) const { OGR_ST_Destroy(h); }
};
using Dataset = std::unique_ptr<std::remove_pointer_t<GDALDatasetH>, DatasetClose>;
using Feature = std::unique_ptr<std::remove_pointer_t<OGRFeatureH>, FeatureDestroy>;
using StyleManager = std::unique_ptr<std::remove_pointer_t<OGRStyleMgrH>, StyleManagerDestroy>;
using StyleTool = std::unique_ptr<std::remove_pointer_t<OGRStyleToolH>, StyleToolDestroy>;

// What the feature's style says: the pen's colour, the brush's, the label.
struct Style {
    QColor pen{Qt::black};
    QColor brush;
    bool label = false;
    QString text;
    double size = 0;
    double angle = 0;
};

QColor colourOf(OGRStyleToolH tool, int param)
{
    int isNull = 1;
    const char *text = OGR_ST_GetParamStr(tool, param, &isNull);
    int r = 0, g = 0, b = 0, a = 255;
    if (isNull || !text || !OGR_ST_GetRGBFromString(tool, text, &r, &g, &b, &a))
        return {};
    return QColor(r, g, b);
}

// Text comes as the file holds it: UTF-8 where GDAL made it so, else the
// ANSI code page.
QString textOf(const char *bytes)
{
    const QByteArray raw(bytes ? bytes : "");
    const QString utf8 = QString::fromUtf8(raw);
    return utf8.toUtf8() == raw ? utf8 : codepage::fromAnsi(raw);
}

Style styleOf(OGRFeatureH feature)
{
    Style style;
    const StyleManager manager(OGR_SM_Create(nullptr));
    const char *string = OGR_SM_InitFromFeature(manager.get(), feature);
    if (!string)
        return style;
    const int parts = OGR_SM_GetPartCount(manager.get(), string);
    for (int i = 0; i < parts; ++i) {
        const StyleTool tool(OGR_SM_GetPart(manager.get(), i, string));
        if (!tool)
            continue;
        OGR_ST_SetUnit(tool.get(), OGRSTUGround, 1.0);
        int isNull = 1;
        switch (OGR_ST_GetType(tool.get())) {
        case OGRSTCPen:
            if (const QColor c = colourOf(tool.get(), OGRSTPenColor); c.isValid())
                style.pen = c;
            break;
        case OGRSTCBrush: style.brush = colourOf(tool.get(), OGRSTBrushFColor); break;
        case OGRSTCLabel:
            style.label = true;
            style.text = textOf(OGR_ST_GetParamStr(tool.get(), OGRSTLabelTextString, &isNull));
            style.size = OGR_ST_GetParamDbl(tool.get(), OGRSTLabelSize, &isNull);
            style.angle = OGR_ST_GetParamDbl(tool.get(), OGRSTLabelAngle, &isNull);
            if (const QColor c = colourOf(tool.get(), OGRSTLabelFColor); c.isValid())
                style.pen = c;
            break;
        default: break;
        }
    }
    return style;
}

class Collector {
public:
    explicit Collector(Drawing &drawing) : m_drawing(drawing) {}

    // False once the drawing holds as many points as we read.
    bool add(OGRGeometryH geometry, const Style &style)
    {
        if (!geometry)
            return true;
        switch (wkbFlatten(OGR_G_GetGeometryType(geometry))) {
        case wkbPoint: return point(geometry, style);
        case wkbLineString: return line(geometry, Element::Kind::Line, style);
        case wkbPolygon:
            for (int i = 0, n = OGR_G_GetGeometryCount(geometry); i < n; ++i)
                if (!line(OGR_G_GetGeometryRef(geometry, i), Element::Kind::Shape, style))
                    return false;
            return true;
        case wkbMultiPoint:
        case wkbMultiLineString:
        case wkbMultiPolygon:
        case wkbGeometryCollection:
            for (int i = 0, n = OGR_G_GetGeometryCount(geometry); i < n; ++i)
                if (!add(OGR_G_GetGeometryRef(geometry, i), style))
                    return false;
            return true;
        default: {
            // Curves: as the line segments GDAL strokes them into.
            if (!OGR_G_HasCurveGeometry(geometry, TRUE))
                return true;
            const OGRGeometryH linear = OGR_G_GetLinearGeometry(geometry, 0, nullptr);
            const bool ok = add(linear, style);
            OGR_G_DestroyGeometry(linear);
            return ok;
        }
        }
    }

private:
    bool take(qint64 points)
    {
        m_points += points;
        return m_points <= maxPoints;
    }

    void extend(const QPolygonF &points)
    {
        // A line along an axis has a box of no width or height, which
        // united() would pass over: the corners are taken one by one.
        for (const QPointF &p : points) {
            if (!m_any) {
                m_low = m_high = p;
                m_any = true;
            }
            m_low = QPointF(std::min(m_low.x(), p.x()), std::min(m_low.y(), p.y()));
            m_high = QPointF(std::max(m_high.x(), p.x()), std::max(m_high.y(), p.y()));
        }
        m_drawing.extent = QRectF(m_low, m_high);
    }

    bool point(OGRGeometryH geometry, const Style &style)
    {
        if (OGR_G_IsEmpty(geometry))
            return true;
        if (!take(1))
            return false;
        Element e;
        e.kind = style.label ? Element::Kind::Text : Element::Kind::Point;
        e.points << QPointF(OGR_G_GetX(geometry, 0), OGR_G_GetY(geometry, 0));
        e.colour = style.pen;
        e.text = style.text;
        e.textSize = style.size;
        e.angle = style.angle;
        m_drawing.elements.push_back(std::move(e));
        extend(m_drawing.elements.back().points);
        return true;
    }

    bool line(OGRGeometryH geometry, Element::Kind kind, const Style &style)
    {
        const int n = OGR_G_GetPointCount(geometry);
        if (n < 1)
            return true;
        if (!take(n))
            return false;
        Element e;
        e.kind = kind;
        e.colour = style.pen;
        if (kind == Element::Kind::Shape)
            e.fill = style.brush;
        e.points.resize(n);
        for (int i = 0; i < n; ++i)
            e.points[i] = QPointF(OGR_G_GetX(geometry, i), OGR_G_GetY(geometry, i));
        m_drawing.elements.push_back(std::move(e));
        extend(m_drawing.elements.back().points);
        return true;
    }

    Drawing &m_drawing;
    qint64 m_points = 0;
    bool m_any = false;
    QPointF m_low, m_high;
};

} // namespace

std::optional<Drawing> readElements(const QString &path)
{
    registerDriver();
    QuietGdal quiet;
    const QByteArray name = gdalName(path);
    const char *const drivers[] = {"DGN", nullptr};
    const char *const noSiblings[] = {nullptr};
    const Dataset dataset(GDALOpenEx(name.constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr,
                                     noSiblings));
    if (!dataset || quiet.failed())
        return std::nullopt;

    Drawing drawing;
    Collector collector(drawing);
    for (int l = 0, layers = GDALDatasetGetLayerCount(dataset.get()); l < layers; ++l) {
        const OGRLayerH layer = GDALDatasetGetLayer(dataset.get(), l);
        OGR_L_ResetReading(layer);
        while (Feature feature{OGR_L_GetNextFeature(layer)}) {
            if (!collector.add(OGR_F_GetGeometryRef(feature.get()), styleOf(feature.get())))
                return std::nullopt; // more points than a thumbnail needs: a file we do not read
            if (quiet.failed())
                return std::nullopt;
        }
    }
    if (quiet.failed())
        return std::nullopt;
    return drawing;
}

} // namespace thumbnail::dgn
