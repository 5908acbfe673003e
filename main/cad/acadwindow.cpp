#include "acadwindow.h"

namespace sketra {

bool AcadWindowSearch::EnumAutoCADProc(quint32 window, const QString &caption)
{
    if (caption.left(11) == u"AutoCAD - [" && AcadWindowRelease < 14) {
        AcadWindowRelease = 14;
        AcadWindow = window;
    }
    for (qint16 year : m_years) {
        if (caption.left(12) == QStringLiteral("AutoCAD %1").arg(year) && AcadWindowRelease <= year) {
            AcadWindowRelease = year;
            AcadWindow = window;
        }
    }
    return true;
}

} // namespace sketra
