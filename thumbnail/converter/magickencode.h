// SPDX-License-Identifier: MIT
#pragma once
// A BMP file re-encoded by the picture converter in another output format:
// the bytes in, the bytes out, never a file name. Part of the converter's
// module (magickmodule.h).

#include <QByteArray>
#include <QByteArrayView>

namespace thumbnail::converter {

// The picture of the BMP file `bmp` in the format named (GIF, JPG, PNG…;
// DIB means a whole bitmap file); empty when either side fails.
QByteArray encodeWithMagick(QByteArrayView bmp, const char *formatName);

} // namespace thumbnail::converter
