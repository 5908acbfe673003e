// SPDX-License-Identifier: MIT
#pragma once
// The preview picture stored in a DWG drawing, read by the thumbnail
// control's own reader, for a drawing that cannot be converted.

#include <QImage>

namespace ddvue {

// The picture of the drawing open on `dwg`, ready to draw; empty when the
// file has none.
QImage storedPreview(int dwg);

} // namespace ddvue
