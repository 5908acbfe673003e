// SPDX-License-Identifier: MIT
#pragma once
// Pictures decoded by the picture converter (ImageMagick), with the coder
// the reader table names: the formats libvips does not read. Part of the
// converter's module (magickmodule.h).
//
// A JPEG is decoded at the smallest DCT scale that still covers the frame;
// every picture is then shrunk (never enlarged) to fit the frame. Only the
// first frame of a multi-frame file is read, but of an icon file the
// largest image (the first of the largest ones).

#include <QByteArrayView>
#include <QImage>
#include <QSize>

namespace thumbnail::converter {

QImage decodeWithMagick(QByteArrayView bytes, const char *coder, QSize bound);

} // namespace thumbnail::converter
