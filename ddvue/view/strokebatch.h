// SPDX-License-Identifier: MIT
#pragma once
// Unbroken strokes and dots gathered by colour and drawn with one pen and
// one call per colour, instead of a pen change and a call per entity.
//
// Strokes keep the drawing's order towards fills (the painter draws the
// batch before every fill) but not towards strokes of other colours: those
// meet only in the pixels where they cross.

#include <QLineF>
#include <QPainter>
#include <QPointF>
#include <QRgb>

#include <vector>

namespace ddvue {

class PixelWriter;

class StrokeBatch {
public:
    void line(QRgb colour, QPointF a, QPointF b) { bucket(colour).lines.emplace_back(a, b); }
    void dot(QRgb colour, QPointF p) { bucket(colour).dots.push_back(p); }
    // Draws what was gathered with cosmetic pens one pixel wide, and empties
    // the batch (keeping its room for the next paint). True when it set the
    // painter's pen; drawn straight into a plain picture, it leaves the
    // painter as it was.
    bool flush(QPainter &painter);
    // The same with the writer of the painter's picture, made once for a
    // whole paint.
    bool flush(QPainter &painter, PixelWriter &pixels);
    bool isEmpty() const { return m_used == 0; }

private:
    struct Bucket {
        QRgb colour = 0;
        std::vector<QLineF> lines;
        std::vector<QPointF> dots;
    };
    Bucket &bucket(QRgb colour)
    {
        if (m_last < m_used && m_buckets[m_last].colour == colour)
            return m_buckets[m_last];
        return find(colour);
    }
    Bucket &find(QRgb colour);

    std::vector<Bucket> m_buckets; // [0, m_used) hold strokes
    std::size_t m_used = 0;
    std::size_t m_last = 0; // the bucket used last
};

} // namespace ddvue
