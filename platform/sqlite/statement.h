// SPDX-License-Identifier: MIT
#pragma once
// A prepared statement with bound parameters. Values never become part of
// the SQL text; bind them by position (from 1) and step through the rows.

#include "error.h"

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlite {

class Statement {
public:
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement();

    // A null QVariant binds NULL; integers and booleans bind integers; doubles
    // bind reals; byte arrays bind blobs; everything else binds its text.
    Statement &bind(int index, const QVariant &value);
    Statement &bindAll(const QVariantList &values);
    Statement &bindText(int index, const QString &text);
    Statement &bindNull(int index);

    // Fetches the next row: true while there is one.
    bool step();
    // Runs the statement to its end, ignoring any rows.
    void run();
    // Ends the current run and clears the bindings, so the statement holds
    // no lock and can run again.
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    // Column of that name, compared without case as SQL does; -1 when none.
    int columnIndex(const QString &name) const;
    bool isNull(int column) const;
    // The value as text: NULL gives the empty text.
    QString text(int column) const;
    qint64 integer(int column) const;
    QVariant value(int column) const;

    QString sql() const { return m_sql; }

private:
    friend class Database;
    Statement(sqlite3 *db, sqlite3_stmt *stmt, QString sql) : m_db(db), m_stmt(stmt), m_sql(std::move(sql)) {}
    [[noreturn]] void fail(int rc) const;
    void check(int rc) const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
};

} // namespace sqlite
