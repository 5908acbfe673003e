// SPDX-License-Identifier: MIT
#pragma once
// A size in bytes as the user reads it: "0 B", "1.5 KB", "1 MB", "1.5 GB", or
// whole kilobytes with grouped thousands ("9,766 KB").

#include <QLocale>
#include <QString>

namespace brantel {

QString fileSizeText(double bytes, bool wholeKilobytes, const QLocale &locale);

// The user's number settings; the untailored "C" locale writes numbers the
// way the program's users read them ("." and ",").
QLocale numberLocale();

} // namespace brantel
