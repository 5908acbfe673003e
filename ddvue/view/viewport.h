// SPDX-License-Identifier: MIT
#pragma once
// Which part of the drawing a view of a given size shows: the drawing point
// at the view's centre and the scale in pixels per drawing unit. Drawing y
// runs up, pixel y runs down.
//
// The centre pixel of a view w × h is (w / 2, h / 2): that is where the
// centre point lands, so reading back the centre pixel gives the centre.

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QTransform>

namespace ddvue {

class Viewport {
public:
    Viewport() = default;
    Viewport(QSize size, QPointF centre, double scale) : m_size(size), m_centre(centre), m_scale(scale) {}

    QSize size() const { return m_size; }
    QPointF centre() const { return m_centre; }
    double scale() const { return m_scale; }
    void setSize(QSize size) { m_size = size; }

    QPointF toDrawing(QPointF pixel) const;
    QPointF toPixel(QPointF drawing) const;
    // Drawing → pixels, for a painter.
    QTransform transform() const;
    // The drawing rectangle that the view shows.
    QRectF visible() const;

    // Shows `extents` whole with a margin, centred.
    void fit(const QRectF &extents);
    // Scale × factor about the view's centre.
    void zoom(double factor);
    // Moves the picture by a pixel distance (the drawing follows the hand).
    void pan(QPointF pixels);
    // Shows the drawing under a pixel rectangle as large as the view allows.
    void zoomToWindow(const QRectF &pixels);

    friend bool operator==(const Viewport &, const Viewport &) = default;

    // The part of the view that a fitted drawing leaves free on each side.
    static constexpr double margin = 0.03;
    static constexpr double smallestScale = 1e-12;
    static constexpr double largestScale = 1e12;

private:
    QSize m_size{1, 1};
    QPointF m_centre;
    double m_scale = 1;
};

} // namespace ddvue
