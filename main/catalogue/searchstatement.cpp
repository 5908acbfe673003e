// SPDX-License-Identifier: MIT
#include "main/catalogue/searchstatement.h"

#include "main/app/sqltext.h"
#include "main/catalogue/record.h"

namespace sketra::catalogue {

// Builds the search conditions in two parallel forms: a readable text with the values written in,
// and one with placeholders whose values are collected separately. Each added condition extends
// both, and statement() completes them into full selects. Values must be appended in the order of
// their placeholders.
void SearchStatement::addContains(int number, const QString &value)
{
    const QString trimmed = trimBlanks(value);
    if (trimmed.isEmpty())
        return;
    const QString column = QStringLiteral(" F") + QString::number(number);
    m_text += column + QStringLiteral(" like '%") + SqlText(value) + QStringLiteral("%' and ");
    m_sql += column + QStringLiteral(" like ? and ");
    // For F3 and " ab " the condition is " F3 like ? and " with the value "%ab%".
    m_values.append(u'%' + trimmed + u'%');
}

void SearchStatement::addIssueDate(const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    // With neither date given, no branch applies and no condition is added.
    if (from && !to) {
        const QString d0 = issueDateText(*from);
        m_text += QStringLiteral(" F9 ='") + d0 + QStringLiteral("' and ");
        m_sql += QStringLiteral(" F9 = ? and ");
        m_values.append(d0);
    } else if (!from && to) {
        const QString d1 = issueDateText(*to);
        m_text += QStringLiteral(" F9 = '") + d1 + QStringLiteral("' and ");
        m_sql += QStringLiteral(" F9 = ? and ");
        m_values.append(d1);
    } else if (from && to) {
        const QString d0 = issueDateText(*from);
        const QString d1 = issueDateText(*to);
        m_text += QStringLiteral(" F9 >= '") + d0 + QStringLiteral("' and  F9 <= '") + d1 + QStringLiteral("' and ");
        m_sql += QStringLiteral(" F9 >= ? and F9 <= ? and ");
        m_values.append(d0);
        m_values.append(d1);
    }
}

Sql SearchStatement::statement() const
{
    // Without a condition the select would end in a bare "where", which is not valid SQL.
    if (m_text.isEmpty())
        return {};
    // Both forms drop the last "and ".
    return {QStringLiteral("select * from dwc where ") + m_text.chopped(4),
            QStringLiteral("select Fname from dwc where ") + m_sql.chopped(4) + QStringLiteral(" order by rowid"),
            m_values};
}

} // namespace sketra::catalogue
