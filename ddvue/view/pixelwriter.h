// SPDX-License-Identifier: MIT
#pragma once
// Strokes one pixel wide, dots and plain fills written straight into the
// rows of a picture, as the painter itself would write them without
// antialiasing: the painter's own way costs as much for a short line or a
// small fill as for many pixels, and a drawing has hundreds of thousands.

#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPointF>
#include <QRect>

#include <vector>

namespace ddvue {

class PixelWriter {
public:
    // Writes into the picture `painter` draws into, where its pixels may be
    // written here (an opaque 32-bit image of its own, no transform, no
    // clip but a rectangle), as the painter's state is now; else the writer
    // is not valid.
    bool aim(QPainter &painter);
    bool isValid() const { return m_bits != nullptr; }

    void line(QLineF l, quint32 colour);
    void dot(QPointF p, quint32 colour);
    // The pixels whose centres lie inside the ring (even-odd: a ring that
    // crosses itself leaves out what it encloses twice).
    void fill(const QPointF *ring, int count, quint32 colour);

private:
    void put(int x, int y, quint32 colour) { reinterpret_cast<quint32 *>(m_bits + y * m_stride)[x] = colour; }

    struct Edge {
        double top, bottom; // y, top < bottom
        double x, slope;    // x at `top`, and dx/dy
    };

    uchar *m_bits = nullptr;
    qsizetype m_stride = 0;
    QRect m_room; // where pixels may go
    std::vector<Edge> m_edges;
    std::vector<const Edge *> m_active;
    std::vector<double> m_crossings;
};

} // namespace ddvue
