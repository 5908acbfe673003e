// SPDX-License-Identifier: MIT
#pragma once
// Which top-level window is AutoCAD's main window: the enumeration callback
// of the script road. Of all AutoCAD windows the newest release's wins,
// whatever release was asked for.

#include <QString>

namespace sketra::cad {

class AcadWindowSearch {
public:
    // Looks at one top-level window and its caption; returns True so that the
    // enumeration goes on. An R14 caption begins "AutoCAD - [", a later one
    // "AutoCAD " and the year of a release of the table (case as written).
    // Among windows of one year the last one looked at wins, among R14
    // windows the first.
    bool EnumAutoCADProc(quint32 window, const QString &caption);

    quint32 AcadWindow = 0;       // the window chosen so far; 0 none
    qint16 AcadWindowRelease = 0; // its release: 0 none, 14, or a year
};

} // namespace sketra::cad
