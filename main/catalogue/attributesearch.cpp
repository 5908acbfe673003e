// SPDX-License-Identifier: MIT
#include "main/catalogue/attributesearch.h"

#include "main/catalogue/catalogueerror.h"
#include "main/catalogue/storedname.h"
#include "platform/sqlite/database.h"

namespace sketra::catalogue {

// Runs a search statement on a read-only connection of its own and returns the matching paths,
// which matchSet turns into a set for quick tests. The statement's text is recorded before
// anything can fail, and an empty statement returns without opening the database.
QStringList attributeMatches(const QString &connection, const SearchStatement &statement, QString *lastSql)
{
    const Sql sql = statement.statement();
    if (lastSql)
        *lastSql = sql.text;
    if (sql.sql.isEmpty())
        return {};
    try {
        sqlite::Database db = sqlite::Database::open(connection, sqlite::OpenMode::ReadOnly);
        sqlite::Statement s = db.prepare(sql.sql);
        s.bindAll(sql.values);
        QStringList names;
        while (s.step())
            names.append(pathFromStored(s.value(0)));
        return names;
    } catch (const sqlite::Error &e) {
        throw Error(e);
    }
}

QSet<QString> matchSet(const QStringList &paths)
{
    // Repeated paths collapse into one entry, and the comparison is case-sensitive.
    return QSet<QString>(paths.cbegin(), paths.cend());
}

} // namespace sketra::catalogue
