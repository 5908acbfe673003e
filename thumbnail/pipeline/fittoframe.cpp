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
// colour table (an index beyond the table is black). False, the frame
// untouched, for a picture that is not there (a copy there was no memory for).
bool placeUnscaled(QImage &frame, const QImage &image, const QRect &place)
{
    if (image.isNull() || image.size() != place.size())
        return false;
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
    return true;
}

// The toolkit fills a picture of three bytes a pixel through a painter; a
// row made once and copied costs a fraction of it. Only the frame around
// `inner` is filled (all of it when `inner` is empty): the picture is put
// over every pixel of its place.
void fillAround(QImage &frame, QRgb colour, const QRect &inner)
{
    const int W = frame.width(), H = frame.height();
    const QRect in = inner.intersected(frame.rect());
    const int left = in.isEmpty() ? W : in.left(), right = in.isEmpty() ? W : in.right() + 1;
    uchar *const bits = frame.bits();
    const qsizetype stride = frame.bytesPerLine();
    const uchar *whole = nullptr; // a row filled whole, to copy from
    for (int y = 0; y < H; ++y) {
        uchar *row = bits + y * stride;
        const bool around = in.isEmpty() || y < in.top() || y > in.bottom();
        const int spans[2][2] = {{0, around ? W : left}, {around ? W : right, W}};
        for (const auto &[from, to] : spans) {
            if (whole) {
                std::memcpy(row + 3 * from, whole + 3 * from, size_t(3 * (to - from)));
                continue;
            }
            for (int x = from; x < to; ++x)
                putPixel(row + 3 * x, colour);
        }
        if (around)
            whole = row;
    }
}

} // namespace

QImage fitToFrame(const QImage &image, int W, int H, QColor ground, bool bottomUp)
{
    if (W < 1 || H < 1)
        return {};
    // Rows from the bottom up are shrunk as they lie; for anything else the
    // picture is turned the right way up first.
    if (bottomUp && !image.isNull()) {
        const QRect place = placement(image.size(), W, H);
        const bool shrunkAsTheyLie = !image.hasAlphaChannel() && place.width() >= 1 && place.height() >= 1
                                  && place.width() <= image.width() && place.height() <= image.height()
                                  && place.size() != image.size();
        if (!shrunkAsTheyLie)
            return fitToFrame(image.mirrored(), W, H, ground);
    }
    // Blue, green, red: the order of a bitmap file's rows.
    QImage frame(W, H, QImage::Format_BGR888);
    if (frame.isNull())
        return {};
    const QRect place = image.isNull() || image.width() < 1 || image.height() < 1 ? QRect()
                                                                                  : placement(image.size(), W, H);
    if (place.width() < 1 || place.height() < 1) {
        fillAround(frame, ground.rgb(), QRect());
        return frame;
    }
    // Pictures with transparency are laid over the background; everything
    // else goes straight into its place, which is most of the frames of a
    // page and far cheaper than a painter: a drawing's 8-bit preview through
    // its colour table, shrunk or not, without ever being made a full-colour
    // picture first.
    if (image.hasAlphaChannel()) {
        fillAround(frame, ground.rgb(), QRect());
        QPainter painter(&frame);
        painter.drawImage(place.topLeft(), image.size() == place.size() ? image : shrunk(image, place.size()));
        return frame;
    }
    fillAround(frame, ground.rgb(), place);
    bool drawn;
    if (place.size() == image.size())
        drawn = placeUnscaled(frame, image, place);
    else if (place.width() > image.width() || place.height() > image.height())
        drawn = placeUnscaled(frame, shrunk(image, place.size()), place); // stretched one way: truncated quotients ask for it
    else
        drawn = shrinkInto(frame, image, place, bottomUp)
             || shrinkInto(frame, image.convertToFormat(QImage::Format_RGB32), place, bottomUp);
    if (!drawn)
        fillAround(frame, ground.rgb(), QRect()); // the copy it needed found no memory: a plain frame
    return frame;
}

} // namespace thumbnail
