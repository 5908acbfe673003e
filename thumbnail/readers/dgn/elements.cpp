#include "elements.h"

#include "style.h"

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
using Dataset = std::unique_ptr<std::remove_pointer_t<GDALDatasetH>, DatasetClose>;
using Feature = std::unique_ptr<std::remove_pointer_t<OGRFeatureH>, FeatureDestroy>;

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
            if (!collector.add(OGR_F_GetGeometryRef(feature.get()), parseStyle(OGR_F_GetStyleString(feature.get()))))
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
