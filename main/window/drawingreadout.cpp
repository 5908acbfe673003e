// SPDX-License-Identifier: MIT
#include "main/window/drawingreadout.h"

#include <cmath>

namespace sketra {

QString drawingNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral(".");
    QString text = QString::number(value, 'f', 5);
    while (text.endsWith(u'0'))
        text.chop(1);
    const bool negative = text.startsWith(u'-');
    QString digits = negative ? text.mid(1) : text;
    if (digits.startsWith(QStringLiteral("0.")))
        digits.remove(0, 1);
    // A value that rounds to nothing has no sign left to show.
    if (digits == u".")
        return digits;
    return negative ? u'-' + digits : digits;
}

QString readoutText(const QPointF &drawing)
{
    return QStringLiteral(" DWG:  ") + drawingNumber(drawing.x()) + QStringLiteral(", ") + drawingNumber(drawing.y());
}

} // namespace sketra
