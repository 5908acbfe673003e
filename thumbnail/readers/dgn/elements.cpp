// SPDX-License-Identifier: MIT
#include "elements.h"

#include "gdal.h"
#include "style.h"

#include "thumbnail/pipeline/paths.h"

#include <memory>

#include <unistd.h>

namespace thumbnail::dgn {

namespace {

// GDAL's messages while it reads one file: counted, never printed. The
// handler is GDAL's per-thread one, so other threads keep theirs.
class QuietGdal {
public:
    // Pushing and popping follow the object's lifetime, so each early return of the reader
    // restores the previous handler. GDAL keeps `this` as user data, which is why the object must
    // not be copied.
    explicit QuietGdal(const Gdal &g) : m_g(g) { m_g.CPLPushErrorHandlerEx(&QuietGdal::handle, this); }
    ~QuietGdal() { m_g.CPLPopErrorHandler(); }
    QuietGdal(const QuietGdal &) = delete;
    QuietGdal &operator=(const QuietGdal &) = delete;

    bool failed() const { return m_errors > 0; }

private:
    // A plain function without an object: it finds its QuietGdal through the user data given at
    // the push. Warnings and debug messages are dropped uncounted.
    static void CPL_STDCALL handle(CPLErr level, CPLErrorNum, const char *)
    {
        const Gdal *g = gdal();
        auto *self = g ? static_cast<QuietGdal *>(g->CPLGetErrorHandlerUserData()) : nullptr;
        if (self && (level == CE_Failure || level == CE_Fatal))
            ++self->m_errors;
    }

    const Gdal &m_g;
    int m_errors = 0;
};

// The name GDAL is given: the file's own bytes, absolute, and never one of
// GDAL's own virtual file names ("/vsizip/…", "/vsicurl/…"): a real folder
// of that name is reached through "/.".
std::optional<QByteArray> gdalName(const QString &path)
{
    auto name = paths::kernelName(path);
    if (!name)
        return std::nullopt;
    // Made absolute before the "/vsi" test, because the working folder may itself begin that way:
    // "a.dgn" in "/vsidata" becomes "/vsidata/a.dgn", then "/./vsidata/a.dgn".
    if (!name->startsWith('/')) {
        char cwd[4096];
        if (!::getcwd(cwd, sizeof cwd))
            return std::nullopt;
        name->prepend(QByteArray(cwd) + '/');
    }
    if (name->startsWith("/vsi"))
        name->prepend("/.");
    return name;
}

struct DatasetClose {
    void operator()(GDALDatasetH h) const { gdal()->GDALClose(h); }
};
struct FeatureDestroy {
    void operator()(OGRFeatureH h) const { gdal()->OGR_F_Destroy(h); }
};
using Dataset = std::unique_ptr<std::remove_pointer_t<GDALDatasetH>, DatasetClose>;
using Feature = std::unique_ptr<std::remove_pointer_t<OGRFeatureH>, FeatureDestroy>;

// Turns GDAL's geometries into elements of the drawing. add() sorts by type and calls itself for
// collections; point() and line() each ask take() before storing an element and call extend()
// after. A false from take() passes up through every level and ends the whole read, whereas empty
// or unsupported geometries return true and are merely passed over.
class Collector {
public:
    Collector(const Gdal &g, Drawing &drawing) : m_g(g), m_drawing(drawing) {}

    // False once the drawing holds as many points as we read.
    bool add(OGRGeometryH geometry, const Style &style)
    {
        if (!geometry)
            return true;
        // Flattening drops the Z and M variants of a type, so a point with a height is handled as
        // wkbPoint too.
        switch (m_g.OGR_GT_Flatten(m_g.OGR_G_GetGeometryType(geometry))) {
        case wkbPoint: return point(geometry, style);
        case wkbLineString: return line(geometry, Element::Kind::Line, style);
        case wkbPolygon:
            // Each ring, outer or inner, becomes a Shape element of its own with the same style.
            for (int i = 0, n = m_g.OGR_G_GetGeometryCount(geometry); i < n; ++i)
                if (!line(m_g.OGR_G_GetGeometryRef(geometry, i), Element::Kind::Shape, style))
                    return false;
            return true;
        case wkbMultiPoint:
        case wkbMultiLineString:
        case wkbMultiPolygon:
        case wkbGeometryCollection:
            for (int i = 0, n = m_g.OGR_G_GetGeometryCount(geometry); i < n; ++i)
                if (!add(m_g.OGR_G_GetGeometryRef(geometry, i), style))
                    return false;
            return true;
        default: {
            // Curves: as the line segments GDAL strokes them into.
            if (!m_g.OGR_G_HasCurveGeometry(geometry, TRUE))
                return true;
            // The linear copy belongs to us and is destroyed once add() has copied its
            // coordinates. An angle of 0 leaves the step size to GDAL.
            const OGRGeometryH linear = m_g.OGR_G_GetLinearGeometry(geometry, 0, nullptr);
            const bool ok = add(linear, style);
            m_g.OGR_G_DestroyGeometry(linear);
            return ok;
        }
        }
    }

private:
    // Called before the points are copied, so a line that would pass the limit is never allocated.
    // A total of exactly maxPoints is still accepted.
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
            // The first point sets both corners. Starting from (0, 0) instead, a drawing from
            // (100, 100) to (120, 130) would get a box reaching back to the origin.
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
        if (m_g.OGR_G_IsEmpty(geometry))
            return true;
        if (!take(1))
            return false;
        Element e;
        // A label makes the point a Text element; its text, size and angle are copied in either
        // case.
        e.kind = style.label ? Element::Kind::Text : Element::Kind::Point;
        e.points << QPointF(m_g.OGR_G_GetX(geometry, 0), m_g.OGR_G_GetY(geometry, 0));
        e.colour = style.pen;
        e.text = style.text;
        e.textSize = style.size;
        e.angle = style.angle;
        m_drawing.elements.push_back(std::move(e));
        // `e` has been moved from, so the points are read back from the stored element.
        extend(m_drawing.elements.back().points);
        return true;
    }

    bool line(OGRGeometryH geometry, Element::Kind kind, const Style &style)
    {
        const int n = m_g.OGR_G_GetPointCount(geometry);
        if (n < 1)
            return true;
        if (!take(n))
            return false;
        Element e;
        e.kind = kind;
        e.colour = style.pen;
        // Only shapes take the brush; an open line keeps the element's default fill.
        if (kind == Element::Kind::Shape)
            e.fill = style.brush;
        e.points.resize(n);
        for (int i = 0; i < n; ++i)
            e.points[i] = QPointF(m_g.OGR_G_GetX(geometry, i), m_g.OGR_G_GetY(geometry, i));
        m_drawing.elements.push_back(std::move(e));
        extend(m_drawing.elements.back().points);
        return true;
    }

    const Gdal &m_g;
    Drawing &m_drawing;
    qint64 m_points = 0;
    bool m_any = false;
    QPointF m_low, m_high;
};

} // namespace

// Opens the file with GDAL and passes every feature of every layer to one Collector, so the point
// limit and the extent span the whole drawing. The result is all or nothing: a failure GDAL
// reports or too many points discards what was gathered. A file without usable geometry still
// gives a drawing, with no elements.
std::optional<Drawing> readElements(const QString &path)
{
    const Gdal *g = gdal();
    if (!g)
        return std::nullopt;
    // Declared before the dataset and so destroyed after it: messages from closing the file are
    // still kept quiet.
    QuietGdal quiet(*g);
    const auto name = gdalName(path);
    if (!name)
        return std::nullopt;
    // Only the DGN driver may try the file, and the empty sibling list spares GDAL a scan of its
    // folder.
    const char *const drivers[] = {"DGN", nullptr};
    const char *const noSiblings[] = {nullptr};
    const Dataset dataset(
        g->GDALOpenEx(name->constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, noSiblings));
    // A dataset opened with a reported failure is refused as well.
    if (!dataset || quiet.failed())
        return std::nullopt;

    Drawing drawing;
    Collector collector(*g, drawing);
    for (int l = 0, layers = g->GDALDatasetGetLayerCount(dataset.get()); l < layers; ++l) {
        const OGRLayerH layer = g->GDALDatasetGetLayer(dataset.get(), l);
        g->OGR_L_ResetReading(layer);
        // Style string and geometry are lent by the feature, so both are used before it is
        // destroyed at the end of the turn.
        while (Feature feature{g->OGR_L_GetNextFeature(layer)}) {
            const Style style = parseStyle(g->OGR_F_GetStyleString(feature.get()));
            if (!collector.add(g->OGR_F_GetGeometryRef(feature.get()), style))
                return std::nullopt; // more points than a thumbnail needs: a file we do not read
            if (quiet.failed())
                return std::nullopt;
        }
    }
    // A null feature means either the end of the layer or a read error; this catches an error that
    // ended the loop above.
    if (quiet.failed())
        return std::nullopt;
    return drawing;
}

} // namespace thumbnail::dgn
