// SPDX-License-Identifier: MIT
#include "strokebatch.h"

#include "pixelwriter.h"

#include <QPen>

namespace ddvue {

// Finds the bucket of a colour when it is not the one used last: a linear search over the buckets
// in use, then a new one at their end. The reference holds only until a later call grows the
// vector.
StrokeBatch::Bucket &StrokeBatch::find(QRgb colour)
{
    for (std::size_t i = 0; i < m_used; ++i)
        if (m_buckets[i].colour == colour) {
            m_last = i;
            return m_buckets[i];
        }
    // Buckets from m_used on were emptied by an earlier flush, so one is reused by setting its
    // colour alone.
    if (m_used == m_buckets.size())
        m_buckets.emplace_back();
    Bucket &b = m_buckets[m_used];
    b.colour = colour;
    m_last = m_used++;
    return b;
}

bool StrokeBatch::flush(QPainter &painter)
{
    PixelWriter pixels;
    pixels.aim(painter);
    return flush(painter, pixels);
}

bool StrokeBatch::flush(QPainter &painter, PixelWriter &pixels)
{
    if (pixels.isValid()) {
        // Straight into the picture: the painter's own way costs as much
        // per line as per pixel.
        for (std::size_t i = 0; i < m_used; ++i) {
            Bucket &b = m_buckets[i];
            // The pixel is stored as given, so alpha is forced to opaque: 0x00FF0000 becomes
            // 0xFFFF0000.
            const quint32 colour = 0xFF000000u | b.colour;
            for (const QLineF &l : b.lines)
                pixels.line(l, colour);
            for (const QPointF &p : b.dots)
                pixels.dot(p, colour);
            b.lines.clear();
            b.dots.clear();
        }
        m_used = 0;
        m_last = 0;
        // The painter's pen is untouched, so ScenePainter may keep its record of it.
        return false;
    }
    for (std::size_t i = 0; i < m_used; ++i) {
        Bucket &b = m_buckets[i];
        QPen pen{QColor(b.colour)};
        pen.setWidth(0);
        pen.setCosmetic(true);
        painter.setPen(pen);
        if (!b.lines.empty())
            painter.drawLines(b.lines.data(), int(b.lines.size()));
        if (!b.dots.empty())
            painter.drawPoints(b.dots.data(), int(b.dots.size()));
        b.lines.clear();
        b.dots.clear();
    }
    m_used = 0;
    m_last = 0;
    // Makes ScenePainter forget its remembered pen and fill.
    return true;
}

} // namespace ddvue
