#pragma once
// The name of an output format, as the picture converter knows it.

#include <QString>

namespace thumbnail {

// PICOUTFORMATENUM's item name for the value ("BMP" … "TIFF"); "BMP" for any
// value outside the enumeration.
QString formatName(qint32 lExtFlag);

// True when the name means the control writes the BMP file itself.
bool isBmpFormat(const QString &name);

} // namespace thumbnail
