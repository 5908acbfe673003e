// SPDX-License-Identifier: MIT
#pragma once
// The columns of the catalogue table `dwc` and one row of it as texts.

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>

namespace sketra::catalogue {

enum class Column {
    Fid,    // a number: 1 in every row the program adds
    Fname,  // the file's full path: the key of every lookup, compared exactly
    FPath,  // the file's folder, ending in "/"; written, never read
    // The attributes F1 … F11 (main/app/attributes.h); F9, the issue date,
    // is "yyyy-MM-dd", NULL or "" for none.
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
};
inline constexpr int ColumnCount = int(Column::F11) + 1;

// The column's name in the table ("Fid", "F11", …).
QString columnName(Column column);
// The attribute column F<number>, 1 … 11.
Column attributeColumn(int number);

// A row as the program reads it: every value a text, NULL as "".
struct Record {
    std::array<QString, ColumnCount> values;

    const QString &operator[](Column c) const { return values[size_t(c)]; }
    QString &operator[](Column c) { return values[size_t(c)]; }
};

// One value a record write assigns. A null QVariant stores NULL.
struct Assignment {
    Column column;
    QVariant value;
};

// The one form in which a date reaches the table, so that text comparisons
// of issue dates order them as dates.
QString issueDateText(const QDate &date);

} // namespace sketra::catalogue
