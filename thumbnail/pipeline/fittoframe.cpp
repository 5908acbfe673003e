// SPDX-License-Identifier: MIT
#include "fittoframe.h"

#include "areascale.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>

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

void putPixel(uchar *bgr, QRgb c)
{
    bgr[0] = uchar(qBlue(c));
    bgr[1] = uchar(qGreen(c));
    bgr[2] = uchar(qRed(c));
}

// A picture that fits unscaled, pixel by pixel: an 8-bit one through its
// colour table (an index beyond the table is black).
void placeUnscaled(QImage &frame, const QImage &image, const QRect &place)
{
    std::array<QRgb, 256> colours;
    colours.fill(qRgb(0, 0, 0));
    const bool indexed = image.format() == QImage::Format_Indexed8;
    const QImage rows = indexed || image.format() == QImage::Format_RGB32 ? image
                                                                           : image.convertToFormat(QImage::Format_RGB32);
    if (indexed) {
        const QList<QRgb> table = image.colorTable();
        for (qsizetype i = 0; i < table.size() && i < 256; ++i)
            colours[size_t(i)] = table[i];
    }
    const QRect visible = place.intersected(frame.rect());
    for (int y = visible.top(); y <= visible.bottom(); ++y) {
        const uchar *from = rows.constScanLine(y - place.top());
        uchar *to = frame.scanLine(y) + 3 * visible.left();
        for (int x = visible.left() - place.left(); x <= visible.right() - place.left(); ++x, to += 3)
            putPixel(to, indexed ? colours[from[x]] : reinterpret_cast<const QRgb *>(from)[x]);
    }
}

// The toolkit fills a picture of three bytes a pixel through a painter; a
// row made once and copied down costs a fraction of it.
void fillFrame(QImage &frame, QRgb colour)
{
    uchar *first = frame.scanLine(0);
    for (int x = 0; x < frame.width(); ++x)
        putPixel(first + 3 * x, colour);
    for (int y = 1; y < frame.height(); ++y)
        std::memcpy(frame.scanLine(y), first, size_t(3 * frame.width()));
}

} // namespace

QImage fitToFrame(const QImage &image, int W, int H, QColor ground)
{
    if (W < 1 || H < 1)
        return {};
    // Blue, green, red: the order of a bitmap file's rows.
    QImage frame(W, H, QImage::Format_BGR888);
    if (frame.isNull())
        return {};
    fillFrame(frame, ground.rgb());
    if (image.isNull() || image.width() < 1 || image.height() < 1)
        return frame;

    const QRect place = placement(image.size(), W, H);
    if (place.width() < 1 || place.height() < 1)
        return frame;
    // Pictures with transparency are laid over the background; everything
    // else goes straight into its place, which is most of the frames of a
    // page and far cheaper than a painter: a drawing's 8-bit preview through
    // its colour table, shrunk or not, without ever being made a full-colour
    // picture first.
    if (image.hasAlphaChannel()) {
        QPainter painter(&frame);
        painter.drawImage(place.topLeft(), image.size() == place.size() ? image : shrunk(image, place.size()));
        return frame;
    }
    if (place.size() == image.size())
        placeUnscaled(frame, image, place);
    else if (place.width() > image.width() || place.height() > image.height())
        placeUnscaled(frame, shrunk(image, place.size()), place); // stretched one way: truncated quotients ask for it
    else if (!shrinkInto(frame, image, place))
        shrinkInto(frame, image.convertToFormat(QImage::Format_RGB32), place);
    return frame;
}

} // namespace thumbnail
