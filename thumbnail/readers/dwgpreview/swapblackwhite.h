// SPDX-License-Identifier: MIT
#pragma once
// Drawing a DWG preview for a black ground: in an 8-bit preview every pixel
// whose colour-table entry is white takes the first black entry, and every
// pixel whose entry is black takes the first white entry; other colours keep
// theirs. Only red, green and blue of an entry count, not its fourth byte.
//
// A preview of another depth has no table to exchange in: it is drawn as it
// is, so a black-ground request never turns it into a black square.

#include <QImage>

namespace thumbnail::dwgpreview {

// The preview as drawn (32 bits per pixel); the preview itself is not changed.
QImage swapBlackWhite(const QImage &preview);

} // namespace thumbnail::dwgpreview
