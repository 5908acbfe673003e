// SPDX-License-Identifier: MIT
#include "main/app/sqltext.h"

namespace sketra {

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    // For a text of blanks only, begin has already reached end, so this loop stops at once and mid
    // returns an empty text.
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

QString SqlText(const QString &text)
{
    QString out = trimBlanks(text);
    out.replace(u'\'', QStringLiteral("''"));
    return out;
}

} // namespace sketra
