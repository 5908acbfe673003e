#include "fittoframe.h"

#include <QPainter>

#include <algorithm>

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

namespace {

QImage shrunk(const QImage &image, QSize size)
{
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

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
    // Pictures with transparency are laid over the background; everything
    // else is copied into place row by row, which is most of the frames of a
    // page and far cheaper than a painter.
    if (image.hasAlphaChannel()) {
        QPainter painter(&frame);
        painter.drawImage(place.topLeft(), image.size() == place.size() ? image : shrunk(image, place.size()));
        return frame;
    }
    QImage placed = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    if (placed.size() != place.size())
        placed = shrunk(placed, place.size());
    const QRect visible = place.intersected(frame.rect());
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const QRgb *from = reinterpret_cast<const QRgb *>(placed.constScanLine(y - place.top())) + (visible.left() - place.left());
        std::copy_n(from, visible.width(), reinterpret_cast<QRgb *>(frame.scanLine(y)) + visible.left());
    }
    return frame;
}

} // namespace thumbnail
