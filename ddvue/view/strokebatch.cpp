#include "strokebatch.h"

#include <QPen>

namespace ddvue {

StrokeBatch::Bucket &StrokeBatch::find(QRgb colour)
{
    for (std::size_t i = 0; i < m_used; ++i)
        if (m_buckets[i].colour == colour) {
            m_last = i;
            return m_buckets[i];
        }
    if (m_used == m_buckets.size())
        m_buckets.emplace_back();
    Bucket &b = m_buckets[m_used];
    b.colour = colour;
    m_last = m_used++;
    return b;
}

void StrokeBatch::flush(QPainter &painter)
{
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
}

} // namespace ddvue
