// SPDX-License-Identifier: MIT
#pragma once
// The name of an output format, as the picture converter knows it.

#include <QString>

namespace thumbnail {

// PICOUTFORMATENUM's item name for the value ("BMP" … "TIFF"); "BMP" for any
// value outside the enumeration.
QString formatName(qint32 lExtFlag);

// True when the name means the control writes the bitmap file itself: BMP,
// and DIB, which on disk is the same whole file with its file header (a
// packed bitmap without one is what drawings embed, not a file anyone opens).
bool isBmpFormat(const QString &name);

} // namespace thumbnail
