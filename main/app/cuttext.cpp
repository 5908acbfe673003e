// SPDX-License-Identifier: MIT
#include "main/app/cuttext.h"

#include "platform/codepage/codepage.h"
#include "platform/filenames/shownname.h"

namespace sketra {

QString CutText(const QString &text, qint16 limit)
{
    const QString shown = filenames::shownText(text);
    // The dots are added on top of the limit: with limit 10, a longer name gives up to 13 bytes.
    if (shown.isEmpty() || codepage::ansiLength(shown) <= limit)
        return shown;
    return codepage::ansiLeft(shown, limit) + QStringLiteral("...");
}

} // namespace sketra
