// SPDX-License-Identifier: MIT
#pragma once
// The attribute search statement: "select * from dwc where " followed by one
// condition per filled search box and the issue-date condition, joined by
// "and". Its text is what the search stores in LastSql and shows when the
// database rejects it; what runs binds every value.

#include "main/catalogue/statements.h"

#include <QDate>
#include <QString>

#include <optional>

namespace sketra::catalogue {

class SearchStatement {
public:
    // Attribute F<number> (1 … 11, not 9) contains the value. A value that is
    // blank once trimmed sets no condition. As in the shown statement, the
    // value is trimmed and "%" and "_" in it match like LIKE's wildcards.
    void addContains(int number, const QString &value);

    // The issue date F9: equal to `from` when only it is given, equal to `to`
    // when only it is given, between both (inclusive) when both are.
    void addIssueDate(const std::optional<QDate> &from, const std::optional<QDate> &to);

    bool isEmpty() const { return m_text.isEmpty(); }

    // The statement, or "" when no condition is set. `text` is the shown
    // form; `sql` selects Fname of the matching rows, oldest first.
    Sql statement() const;
    QString text() const { return statement().text; }

private:
    QString m_text;  // conditions as shown, each ending in "and "
    QString m_sql;   // the same conditions with parameters
    QVariantList m_values;
};

} // namespace sketra::catalogue
