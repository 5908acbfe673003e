// SPDX-License-Identifier: MIT
#pragma once
// Pictures decoded by libvips (converter/vipsruntime.h): JPEG, PNG, GIF and
// TIFF. libvips shrinks while it loads where the format allows (a JPEG at a
// smaller DCT scale, the right page of a TIFF pyramid) and streams the rest
// (a PNG is never held at full size), so large pictures cost little memory.
//
// Only the loader of the coder the reader table names may read the bytes:
// bytes that another loader (or none) would take are not read. Pictures
// larger than 16384 pixels either way or 64 Mi pixels in all are refused
// from their header, as the converter refuses them. Only the first page or
// frame is read; the picture is turned as its orientation tag says, then
// shrunk (never enlarged) to fit the frame, and arrives in 8-bit sRGB,
// opaque unless the picture has transparency.

#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace thumbnail::raster {

inline constexpr qint64 maxSide = 16384;
inline constexpr qint64 maxPixels = qint64(64) << 20;

// True when libvips decodes pictures of the coder.
bool vipsDecodes(const char *coder);

QImage decodeWithVips(QByteArrayView bytes, const char *coder, QSize bound);
// The picture of an open file, read through a descriptor of its own.
QImage decodeWithVips(int descriptor, const char *coder, QSize bound);

} // namespace thumbnail::raster
