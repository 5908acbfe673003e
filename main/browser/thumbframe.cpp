// SPDX-License-Identifier: MIT
#include "main/browser/thumbframe.h"

#include <QBuffer>
#include <QPainter>

#include <cmath>

namespace sketra {

namespace {

// Composes thumbnails on their frame, scales bitmaps and encodes them as BMP. Both drawing
// functions first bring their input to the stated pixel size through this helper, so a bitmap of
// another size still lands where the arithmetic expects it. Bad input gives a null image, which
// bmpBytes() turns into empty bytes.
QImage sized(const QImage &image, int width, int height)
{
    if (image.width() == width && image.height() == height)
        return image;
    return image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

} // namespace

QImage drawThumbOnBack(const QImage &thumb, const QImage &frame, int frameWidth, int frameHeight, int side)
{
    if (thumb.isNull() || frame.isNull() || frameWidth < 1 || frameHeight < 1 || side < 1)
        return {};
    QImage canvas = sized(frame, frameWidth, frameHeight).convertToFormat(QImage::Format_RGB32);
    // Halves round away from zero: a side of 81 on a frame of 100 gives 9.5, hence 10.
    const int left = int(std::lround((frameWidth - side) / 2.0));
    const int top = int(std::lround((frameHeight - side) / 2.0));
    QPainter painter(&canvas);
    painter.drawImage(left, top, sized(thumb, side, side));
    // Painting must end before the canvas is handed out.
    painter.end();
    return canvas;
}

QImage stretchBitmap(const QImage &bitmap, int side, int sourceWidth, int sourceHeight)
{
    if (bitmap.isNull() || side < 1 || sourceWidth < 1 || sourceHeight < 1)
        return {};
    return sized(bitmap, sourceWidth, sourceHeight)
        .scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

QByteArray bmpBytes(const QImage &image)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // RGB888 has no alpha or padding byte, which makes the file 24-bit.
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
        return {};
    return bytes;
}

} // namespace sketra
