// SPDX-License-Identifier: MIT
#include "formatname.h"

#include "thumbnail/enums.h"

namespace thumbnail {

// Looks the value up in the table outputFormats() gives, with BMP as the fallback, and matches
// names against BMP and DIB in any letter case.
QString formatName(qint32 lExtFlag)
{
    for (const EnumItem &item : outputFormats())
        if (item.value == lExtFlag)
            return QString::fromLatin1(item.name);
    return QStringLiteral("BMP");
}

bool isBmpFormat(const QString &name)
{
    return name.compare(u"BMP", Qt::CaseInsensitive) == 0 || name.compare(u"DIB", Qt::CaseInsensitive) == 0;
}

} // namespace thumbnail
