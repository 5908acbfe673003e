// SPDX-License-Identifier: MIT
#include "main/app/datetext.h"

#include "platform/com/variant.h"

namespace sketra {

QString generalDateText(const QDateTime &time)
{
    // The program has one general date-and-time form: the automation date's.
    return com::Variant(com::Date::fromDateTime(time)).toText();
}

QString creationDateText(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy年M月d日 HH:mm:ss"));
}

} // namespace sketra
