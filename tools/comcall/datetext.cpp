// SPDX-License-Identifier: MIT
#include "datetext.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace comcall {

namespace {

const QDate kEpoch(1899, 12, 30);

// A day at the start of the text: year, month, day with "-" or "/" between
// them (the same one twice), or with 年 月 and an optional 日 after them.
const QRegularExpression &dayPattern()
{
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{1,4})(?:([-/])(\d{1,2})\2(\d{1,2})|年(\d{1,2})月(\d{1,2})日?))"));
    return re;
}

const QRegularExpression &timePattern()
{
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$)"));
    return re;
}

int number(const QRegularExpressionMatch &m, int group) { return m.captured(group).toInt(); }

} // namespace

std::optional<com::Date> dateFromText(const QString &text)
{
    QString rest = text.trimmed();
    QDate day = kEpoch;
    bool haveDay = false;
    if (const QRegularExpressionMatch m = dayPattern().match(rest); m.hasMatch()) {
        const bool dashed = m.capturedLength(2) > 0;
        day = QDate(number(m, 1), number(m, dashed ? 3 : 5), number(m, dashed ? 4 : 6));
        if (!day.isValid())
            return std::nullopt;
        haveDay = true;
        rest = rest.mid(m.capturedLength()).trimmed();
    }
    QTime time(0, 0);
    if (!rest.isEmpty()) {
        const QRegularExpressionMatch m = timePattern().match(rest);
        if (!m.hasMatch())
            return std::nullopt;
        time = QTime(number(m, 1), number(m, 2), m.capturedLength(3) ? number(m, 3) : 0);
        if (!time.isValid())
            return std::nullopt;
    } else if (!haveDay) {
        return std::nullopt;
    }
    // Built from the fields themselves: a time typed is the time meant, even
    // where the local clock skips it. Days before the epoch keep a positive
    // time of day, as the platform's dates do.
    const qint64 days = kEpoch.daysTo(day);
    const double fraction = time.msecsSinceStartOfDay() / 86400000.0;
    return com::Date{days >= 0 ? double(days) + fraction : double(days) - fraction};
}

} // namespace comcall
