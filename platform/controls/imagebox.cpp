// SPDX-License-Identifier: MIT
#include "platform/controls/imagebox.h"

#include <QPainter>

#include <cmath>

namespace controls {

// Every change of picture or zoom ends in follow(), which resizes the widget to the scaled picture
// and asks for a repaint, so painting only has to stretch the picture over the whole widget.
ImageBox::ImageBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ImageBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    follow();
}

void ImageBox::clear()
{
    setPicture({});
}

void ImageBox::setZoom(double zoom)
{
    // Written as a negation so that NaN is refused together with zero and negative factors; the
    // zoom in use then stays.
    if (!(zoom > 0))
        return;
    m_zoom = zoom;
    follow();
}

QSize ImageBox::scaledSize() const
{
    if (m_picture.isNull())
        return {0, 0};
    return {int(std::lround(m_picture.width() * m_zoom)), int(std::lround(m_picture.height() * m_zoom))};
}

void ImageBox::follow()
{
    resize(scaledSize());
    update();
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom != 1.0);
    painter.drawImage(rect(), m_picture);
}

} // namespace controls
