// SPDX-License-Identifier: MIT
#pragma once
// Whether the bytes of a bitmap file are the whole file its header
// describes. A cache bitmap cut short (by a power cut while it was written,
// or a full disk) still opens as a picture with its lower rows missing or
// grey; it must be made again, not shown.

#include <QByteArrayView>

namespace sketra {

// True for a BMP whose file header gives its size exactly and whose pixels,
// as its info header lays them out, lie within it.
bool isWholeBitmap(QByteArrayView bytes);

} // namespace sketra
