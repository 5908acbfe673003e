// SPDX-License-Identifier: MIT
#include "viewpicture.h"

#include <QPainter>

#include <cmath>

namespace ddvue {

const QImage &ViewPicture::paint(ScenePainter &painter, const Drawing &drawing, const Viewport &view)
{
    // How far the picture moved, in whole pixels; a pan by a fraction of
    // a pixel or any other change paints everything again.
    const QPointF shift = view.toPixel(m_view.centre()) - m_view.toPixel(m_view.centre());
    const int dx = int(std::lround(shift.x())), dy = int(std::lround(shift.y()));
    const bool panned = m_valid && m_drawing == &drawing && view.size() == m_view.size()
                        && view.scale() == m_view.scale() && std::abs(shift.x() - dx) < 1e-6
                        && std::abs(shift.y() - dy) < 1e-6 && std::abs(dx) < view.size().width()
                        && std::abs(dy) < view.size().height();
    if (m_image.size() != view.size())
        m_image = QImage(view.size(), QImage::Format_RGB32);
    if (!panned) {
        QPainter p(&m_image);
        painter.paint(p, drawing, view);
    } else if (dx != 0 || dy != 0) {
        const QImage before = m_image.copy();
        QPainter p(&m_image);
        p.drawImage(QPoint(dx, dy), before);
        // The uncovered strips: one at the side, one at the top or bottom.
        const QRect all(QPoint(0, 0), view.size());
        const QRect kept = all.translated(dx, dy).intersected(all);
        const QRect strips[] = {
            QRect(dx > 0 ? 0 : kept.right() + 1, 0, std::abs(dx), all.height()),
            QRect(0, dy > 0 ? 0 : kept.bottom() + 1, all.width(), std::abs(dy)),
        };
        for (const QRect &strip : strips) {
            if (strip.isEmpty())
                continue;
            p.save();
            p.setClipRect(strip);
            painter.paint(p, drawing, view, strip);
            p.restore();
        }
    }
    m_view = view;
    m_drawing = &drawing;
    m_valid = true;
    return m_image;
}

} // namespace ddvue
