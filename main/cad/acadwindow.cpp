// SPDX-License-Identifier: MIT
#include "main/cad/acadwindow.h"

#include "main/cad/autocadreleases.h"

namespace sketra::cad {

namespace {

// R14's main window shows no year.
constexpr qint16 R14 = 14;

} // namespace

bool AcadWindowSearch::EnumAutoCADProc(quint32 window, const QString &caption)
{
    // R14 is the lowest release, so "less than R14" means nothing has been chosen yet: an R14
    // window never replaces another.
    if (caption.left(11) == u"AutoCAD - [" && AcadWindowRelease < R14) {
        AcadWindowRelease = R14;
        AcadWindow = window;
    }
    for (const AutoCadRelease &r : autoCadReleases()) {
        if (r.release == R14)
            continue;
        // Twelve characters are "AutoCAD " and a four-digit year. With 2004 chosen, a 2002 caption
        // changes nothing, while a second 2004 window replaces the first.
        if (caption.left(12) == QStringLiteral("AutoCAD %1").arg(r.release) && AcadWindowRelease <= r.release) {
            AcadWindowRelease = r.release;
            AcadWindow = window;
        }
    }
    return true;
}

} // namespace sketra::cad
