#include "fittoframe.h"

#include <QPainter>

namespace thumbnail {

QRect placement(QSize size, int W, int H)
{
    const qint64 w = size.width(), h = size.height();
    if (w <= W && h <= H)
        return QRect(int((W - w) / 2), int((H - h) / 2), int(w), int(h));
    if (w / h >= W / H) {
        const qint64 scaledH = h * W / w;
        return QRect(0, int((H - scaledH) / 2), W, int(scaledH));
    }
    const qint64 scaledW = w * H / h;
    return QRect(int((W - scaledW) / 2), 0, int(scaledW), H);
}

QImage fitToFrame(const QImage &image, int W, int H, QColor ground)
{
    if (W < 1 || H < 1)
        return {};
    QImage frame(W, H, QImage::Format_RGB32);
    if (frame.isNull())
        return {};
    frame.fill(ground.rgb());
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return frame;

    const QRect place = placement(image.size(), W, H);
    if (place.width() < 1 || place.height() < 1)
        return frame;
    QPainter painter(&frame);
    if (place.size() == image.size())
        painter.drawImage(place.topLeft(), image);
    else
        painter.drawImage(place.topLeft(),
                          image.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return frame;
}

} // namespace thumbnail
