#include "main/app/cuttext.h"

#include "platform/codepage/codepage.h"

namespace sketra {

QString CutText(const QString &text, qint16 limit)
{
    if (text.isEmpty() || codepage::ansiLength(text) <= limit)
        return text;
    return codepage::ansiLeft(text, limit) + QStringLiteral("...");
}

} // namespace sketra
