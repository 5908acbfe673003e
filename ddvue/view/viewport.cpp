// SPDX-License-Identifier: MIT
#include "viewport.h"

#include <algorithm>
#include <cmath>

namespace ddvue {

namespace {

// Converts points between drawing units and view pixels, and moves or rescales the view. toDrawing
// and toPixel are inverses built on the same centre, size and scale, and transform expresses
// toPixel as one matrix. The scales that fit and zoom compute pass through bounded, which turns a
// non-finite value into 1 and clamps the rest above zero. zoomToWindow ends in zoom, so it keeps
// the same limits.
double bounded(double scale)
{
    if (!std::isfinite(scale))
        return 1;
    return std::clamp(scale, Viewport::smallestScale, Viewport::largestScale);
}

} // namespace

QPointF Viewport::toDrawing(QPointF pixel) const
{
    return {m_centre.x() + (pixel.x() - m_size.width() / 2.0) / m_scale,
            m_centre.y() - (pixel.y() - m_size.height() / 2.0) / m_scale};
}

QPointF Viewport::toPixel(QPointF drawing) const
{
    return {(drawing.x() - m_centre.x()) * m_scale + m_size.width() / 2.0,
            m_size.height() / 2.0 - (drawing.y() - m_centre.y()) * m_scale};
}

QTransform Viewport::transform() const
{
    return QTransform(m_scale, 0, 0, -m_scale, m_size.width() / 2.0 - m_centre.x() * m_scale,
                      m_size.height() / 2.0 + m_centre.y() * m_scale);
}

QRectF Viewport::visible() const
{
    // The lower left pixel corner has the smallest drawing x and y, because pixel y runs down;
    // starting there keeps width and height positive.
    const QPointF a = toDrawing(QPointF(0, m_size.height()));
    const QPointF b = toDrawing(QPointF(m_size.width(), 0));
    return QRectF(a, b);
}

void Viewport::fit(const QRectF &extents)
{
    m_centre = extents.center();
    const double w = std::max(1, m_size.width()) * (1 - 2 * margin);
    const double h = std::max(1, m_size.height()) * (1 - 2 * margin);
    if (extents.width() <= 0 && extents.height() <= 0) {
        m_scale = 1;
        return;
    }
    const double sx = extents.width() > 0 ? w / extents.width() : largestScale;
    const double sy = extents.height() > 0 ? h / extents.height() : largestScale;
    m_scale = bounded(std::min(sx, sy));
}

void Viewport::zoom(double factor)
{
    if (std::isfinite(factor) && factor > 0)
        m_scale = bounded(m_scale * factor);
}

void Viewport::pan(QPointF pixels)
{
    // At scale 2 a pan by (10, 10) pixels moves the centre by (-5, +5) units.
    m_centre -= QPointF(pixels.x() / m_scale, -pixels.y() / m_scale);
}

void Viewport::zoomToWindow(const QRectF &pixels)
{
    const QRectF window = pixels.normalized();
    if (window.width() < 1 && window.height() < 1)
        return;
    // Must be read while the old centre and scale still hold, since the window's pixels refer to
    // them.
    const QPointF centre = toDrawing(window.center());
    const double factor = std::min(m_size.width() / std::max(1.0, window.width()),
                                   m_size.height() / std::max(1.0, window.height()));
    m_centre = centre;
    zoom(factor);
}

} // namespace ddvue
