// SPDX-License-Identifier: MIT
#include "errors.h"

#include "platform/filenames/shownname.h"

namespace ddvue {

namespace {

// Checks the failure table at compile time and builds user texts and automation errors from it.
// The check matters because failureText finds a row by position, not by search.
constexpr bool rowsInOrder()
{
    qint32 expected = 1;
    for (const FailureText &row : failureTexts)
        if (qint32(row.failure) != expected++)
            return false;
    return true;
}
static_assert(rowsInOrder(), "one row per failure, in the order of their numbers");

} // namespace

QString failureText(Failure failure, const QString &subject)
{
    // Numbers start at 1, rows at 0: DwgTimedOut, number 5, reads row 4.
    const QString text = QString::fromUtf8(failureTexts[qint32(failure) - 1].text);
    return text.contains(u"%1") ? text.arg(filenames::shownText(subject)) : text;
}

com::Error failureError(Failure failure, const QString &subject)
{
    com::Error e;
    e.status = com::HRESULT(failureStatusBase | qint32(failure));
    e.number = qint32(failure);
    e.source = QString::fromLatin1(failureSource);
    e.description = failureText(failure, subject);
    return e;
}

} // namespace ddvue
