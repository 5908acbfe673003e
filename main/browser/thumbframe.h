// SPDX-License-Identifier: MIT
#pragma once
// Putting a thumbnail on its frame, and scaling the frame.

#include <QImage>
#include <QString>

namespace sketra {

// The shipped frame "skbk.bmp" is read as FrameSide × FrameSide pixels; a
// thumbnail of side s sits on a frame of s + FrameMargin.
inline constexpr int FrameSide = 100;
inline constexpr int FrameMargin = 20;

// The thumbnail (taken as side × side pixels) copied onto the frame (taken as
// frameWidth × frameHeight) at ((frameWidth − side) / 2, (frameHeight − side)
// / 2), rounded: 10, 10 for the frames of this program.
QImage drawThumbOnBack(const QImage &thumb, const QImage &frame, int frameWidth, int frameHeight, int side);

// A bitmap, read as sourceWidth × sourceHeight pixels, stretched onto a
// square of the given side.
QImage stretchBitmap(const QImage &bitmap, int side, int sourceWidth, int sourceHeight);

// The image as a 24-bit BMP file's bytes; empty on failure.
QByteArray bmpBytes(const QImage &image);

} // namespace sketra
