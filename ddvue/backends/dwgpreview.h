// SPDX-License-Identifier: MIT
#pragma once
// The preview picture stored in a DWG drawing, read by the thumbnail
// control's own reader, for a drawing that cannot be converted.

#include <QImage>
#include <QString>

namespace ddvue {

// The picture, ready to draw; empty when the file has none.
QImage storedPreview(const QString &dwg);

} // namespace ddvue
