// SPDX-License-Identifier: MIT
#pragma once
// Pictures for the thumbnail tests, written by the picture converter in any
// of its formats, and small helpers to look at what the control wrote.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace sketra::test::pictures {

// A width × height picture of one colour with a differently coloured top-left
// quarter.
QImage quartered(int width, int height, QRgb colour = qRgb(0, 0, 255), QRgb corner = qRgb(255, 0, 0));

// The image encoded by the converter's coder `magick` ("JPEG", "GIF", …).
QByteArray encode(const QImage &image, const char *magick);

// The same with the image's transparency kept.
QByteArray encodeWithAlpha(const QImage &image, const char *magick);

// The image as a JPEG (an EXIF block of one tag) or TIFF (its own tag) whose
// orientation tag says how it is to be shown: 1 as stored, 3 turned half
// round, 6 a quarter turn clockwise, 8 anticlockwise, 2 mirrored.
QByteArray withOrientation(const QImage &image, const char *magick, int orientation);

// A PNG file whose header claims width × height pixels (with a tiny, wrong
// body): what a lying picture looks like.
QByteArray pngClaiming(quint32 width, quint32 height);

// Writes a width × height PNG of 16 bits a channel, blue with a red
// top-left quarter, row by row (no picture of that size is ever held).
bool writeLargePng(const QString &path, int width, int height);

// A BMP file as the control writes it, read back; null when it is not one.
QImage readBmp(const QString &path);

} // namespace sketra::test::pictures
