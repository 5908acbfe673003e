// SPDX-License-Identifier: MIT
#include "paint.h"

#include <QGuiApplication>
#include <QPainter>

namespace thumbnail::dgn {

namespace {

// Lighter than this on the white ground: drawn black, or not filled.
constexpr int palest = 224;

// qGray weighs green most and blue least, so pure yellow comes to 215 and stays, while white, 255,
// is too pale.
bool tooPale(const QColor &c) { return qGray(c.rgb()) > palest; }

QColor lineColour(const QColor &c) { return !c.isValid() || tooPale(c) ? QColor(Qt::black) : c; }

// Drawing units to pixels: the extent's longer side over the frame's
// pixels along it, pixel centres at the ends; y grows upwards in drawings.
QTransform fit(const QRectF &extent, int W, int H)
{
    const qreal dx = extent.width(), dy = extent.height();
    // An extent of no size, as for a single point, keeps this scale of 1, which avoids a division
    // by zero and puts the point in the middle.
    qreal scale = 1;
    if (dx >= dy && dx > 0)
        scale = (W - 1) / dx;
    else if (dy > dx)
        scale = (H - 1) / dy;
    const QPointF centre = extent.center();
    QTransform t;
    // Each call applies before the ones above it, so a point is first moved relative to the
    // extent's centre, then scaled and flipped, then moved to the frame's middle. With an extent
    // 200 wide and W = 101, the scale is 0.5 and x runs from 0.5 to 100.5.
    t.translate(W / 2.0, H / 2.0);
    t.scale(scale, -scale);
    t.translate(-centre.x(), -centre.y());
    return t;
}

} // namespace

QImage paintDrawing(const Drawing &drawing, int W, int H)
{
    if (W < 1 || H < 1)
        return {};
    QImage image(W, H, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    const QTransform t = fit(drawing.extent, W, H);
    const bool fonts = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    const qreal textLimit = 4.0 * std::max(W, H);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const Element &e : drawing.elements) {
        const QColor colour = lineColour(e.colour);
        switch (e.kind) {
        case Element::Kind::Line:
            painter.setPen(QPen(colour, 0));
            painter.drawPolyline(t.map(e.points));
            break;
        case Element::Kind::Shape:
            painter.setPen(QPen(colour, 0));
            // Set for every shape, because the painter would otherwise keep the brush of the shape
            // before.
            painter.setBrush(e.fill.isValid() && !tooPale(e.fill) ? QBrush(e.fill) : QBrush(Qt::NoBrush));
            painter.drawPolygon(t.map(e.points));
            break;
        case Element::Kind::Point:
            painter.fillRect(QRectF(t.map(e.points.first()) - QPointF(0.5, 0.5), QSizeF(1, 1)), colour);
            break;
        case Element::Kind::Text: {
            // The transform has no rotation and scales both axes alike, so m11 is the scale. The
            // negated comparison also turns away a NaN, and the upper limit keeps the cast to int
            // in range.
            const qreal pixels = e.textSize * t.m11();
            if (!fonts || e.text.isEmpty() || !(pixels >= 2) || pixels > textLimit)
                break;
            QFont font;
            font.setPixelSize(int(pixels));
            font.setStyleStrategy(QFont::NoAntialias);
            painter.save();
            painter.translate(t.map(e.points.first()));
            // The painter turns clockwise for positive angles, hence the minus sign.
            painter.rotate(-e.angle);
            painter.setFont(font);
            painter.setPen(colour);
            painter.drawText(QPointF(0, 0), e.text);
            painter.restore();
            break;
        }
        }
    }
    return image;
}

} // namespace thumbnail::dgn
