// SPDX-License-Identifier: MIT
#include "main/catalogue/catalogue.h"

#include "main/catalogue/storedname.h"
#include "platform/sqlite/transaction.h"

#include <QHash>
#include <QStringList>

#include <utility>

namespace sketra::catalogue {

namespace {

// Resets a statement when the lookup ends, however it ends, so no read
// lock outlives it.
struct ResetOnExit {
    sqlite::Statement &s;
    ~ResetOnExit() { s.reset(); }
};

// Builds the column part of a statement in the order of values, which the bound values must
// follow. Columns A and B give "A = ?, B = ?" with the suffix " = ?", and "A, B" with an empty
// one.
QString columnList(const QList<Assignment> &values, const QString &separator, const QString &suffix)
{
    QStringList parts;
    for (const Assignment &a : values)
        parts.append(columnName(a.column) + suffix);
    return parts.join(separator);
}

} // namespace

QString connectionString(const QString &appFolder)
{
    // Plain joining: without the closing slash the folder's last name and the file name would run
    // together.
    return appFolder + QLatin1String(DatabaseFile);
}

// The database is opened inside guarded() because a failure in the initialiser list would
// otherwise leave as a sqlite::Error. lastSql is kept as a bare pointer, so the string must
// outlive the catalogue.
Catalogue::Catalogue(const QString &connection, QString *lastSql)
    : m_db(guarded([&] { return sqlite::Database::open(connection, sqlite::OpenMode::ReadWrite); })), m_lastSql(lastSql)
{
}

Catalogue::Catalogue(Catalogue &&) noexcept = default;
Catalogue &Catalogue::operator=(Catalogue &&) noexcept = default;
// Members go in reverse order of declaration, so the prepared lookup is destroyed before the
// connection it belongs to.
Catalogue::~Catalogue() = default;

void Catalogue::transaction(const std::function<void()> &body)
{
    guarded([&] {
        // If body throws, commit() is never reached and the transaction is rolled back as t is
        // destroyed.
        sqlite::Transaction t(m_db);
        body();
        t.commit();
    });
}

void Catalogue::note(const QString &text)
{
    if (m_lastSql)
        *m_lastSql = text;
}

void Catalogue::run(const Sql &statement)
{
    note(statement.text);
    sqlite::Statement s = m_db.prepare(statement.sql);
    s.bindAll(statement.values);
    s.run();
}

std::optional<Record> Catalogue::find(const QString &path, Lookup form)
{
    const Sql statement = lookupStatement(path, form);
    note(statement.text);
    return guarded([&]() -> std::optional<Record> {
        // Prepared from the first call's SQL and reused for each later one, so lookupStatement
        // must give the same SQL for every path and form; only the noted text and the bound values
        // may differ.
        if (!m_lookup) {
            m_lookup.emplace(m_db.prepare(statement.sql));
            m_lookupColumns = columnsOf(*m_lookup);
        }
        sqlite::Statement &s = *m_lookup;
        // Covers each way out: no row, a finished record, or an exception from recordOf. The
        // record is built before the guard runs, so the reset cannot take its values away.
        ResetOnExit reset{s};
        s.bindAll(statement.values);
        if (!s.step())
            return std::nullopt;
        return recordOf(s, m_lookupColumns);
    });
}

std::vector<std::optional<Record>> Catalogue::findAll(const QStringList &paths)
{
    // Bound values per statement, well below the engine's limit.
    constexpr qsizetype Chunk = 500;
    std::vector<std::optional<Record>> records(size_t(paths.size()));
    if (paths.isEmpty())
        return records;
    note(lookupStatement(paths.back()).text);
    guarded([&] {
        // Maps each path to its places in the request, so a repeated path is asked for once. The
        // paths a, b, a give a the places 0 and 2 and b the place 1.
        QHash<QString, QList<qsizetype>> wanted;
        for (qsizetype i = 0; i < paths.size(); ++i)
            wanted[paths[i]].append(i);
        const QStringList distinct = wanted.keys();
        // One read for all the statements; it ends before this returns.
        sqlite::Transaction read(m_db, sqlite::Transaction::Kind::Read);
        // 1200 distinct paths take three statements, of 500, 500 and 200 values; mid() shortens
        // the last page by itself.
        for (qsizetype from = 0; from < distinct.size(); from += Chunk) {
            const Sql statement = pageLookupStatement(distinct.mid(from, Chunk));
            sqlite::Statement s = m_db.prepare(statement.sql);
            s.bindAll(statement.values);
            const std::array<int, ColumnCount> columns = columnsOf(s);
            while (s.step()) {
                // Rows come oldest first: the first of a path is its record.
                const auto it = wanted.constFind(pathFromStored(s.value(columns[size_t(Column::Fname)])));
                // All places of a path are filled together, so a look at the first one tells
                // whether an older row was already taken. A returned name that equals no requested
                // path is skipped.
                if (it == wanted.cend() || records[size_t(it->front())])
                    continue;
                const Record record = recordOf(s, columns);
                for (qsizetype i : *it)
                    records[size_t(i)] = record;
            }
        }
        read.commit();
    });
    return records;
}

// Finds where each column stands in this statement's result, so the reading does not depend on the
// order of the table's columns. A negative index is kept and becomes an error in recordOf, that
// is, only once a row is read.
std::array<int, ColumnCount> Catalogue::columnsOf(const sqlite::Statement &s)
{
    std::array<int, ColumnCount> columns{};
    for (int c = 0; c < ColumnCount; ++c)
        columns[size_t(c)] = s.columnIndex(columnName(Column(c)));
    return columns;
}

Record Catalogue::recordOf(const sqlite::Statement &s, const std::array<int, ColumnCount> &columns)
{
    Record record;
    for (int c = 0; c < ColumnCount; ++c) {
        const int index = columns[size_t(c)];
        if (index < 0)
            throw Error::missingField(columnName(Column(c)));
        // The path and the folder as their bytes were stored; the
        // attributes as the texts they are.
        record.values[size_t(c)] = isPathColumn(Column(c)) ? pathFromStored(s.value(index)) : s.text(index);
    }
    return record;
}

void Catalogue::rename(const QString &newPath, const QString &oldFolder, const QString &oldPath)
{
    guarded([&] {
        sqlite::Transaction transaction(m_db);
        // With an unchanged path the stale rows would be the record itself, so nothing may be
        // deleted.
        if (newPath != oldPath) {
            sqlite::Statement has = m_db.prepare(QStringLiteral("select 1 from dwc where Fname = ? limit 1"));
            has.bind(1, storedName(oldPath));
            // Only a record that moves replaces the stale one; a file without
            // a record leaves the rows of the new path as they were.
            if (has.step()) {
                // Ends the select before the table it reads is changed.
                has.reset();
                sqlite::Statement stale = m_db.prepare(deletePathStatement(newPath).sql);
                stale.bind(1, storedName(newPath));
                stale.run();
            }
        }
        // Comes after the delete, which would otherwise take the moved rows too. It is also the
        // only statement here that is noted, so LastSql holds the rename and not the helper
        // statements.
        run(renameStatement(newPath, oldFolder, oldPath));
        transaction.commit();
    });
}

void Catalogue::remove(const QStringList &paths)
{
    // One text describing all the paths is noted, although the loop below deletes them one at a
    // time.
    note(deleteText(paths));
    guarded([&] {
        sqlite::Transaction transaction(m_db);
        // Only the SQL is used from this call; the real paths are bound in the loop.
        sqlite::Statement s = m_db.prepare(deletePathStatement(QString()).sql);
        for (const QString &path : paths) {
            s.bind(1, storedName(path));
            s.run();
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            s.reset();
        }
        transaction.commit();
    });
}

void Catalogue::copyRecords(const QList<RecordCopy> &copies,
                            const std::function<bool(const QString &)> &targetExists)
{
    guarded([&] {
        sqlite::Transaction transaction(m_db);
        // Prepared once for all the copies: a paste may bring thousands.
        std::optional<sqlite::Statement> remove;
        std::optional<sqlite::Statement> copy;
        // Prepares at first use and then only binds again, so each of the two statements must have
        // the same SQL for every copy. The text is noted each time, because it can differ.
        const auto runPrepared = [this](std::optional<sqlite::Statement> &s, const Sql &statement) {
            note(statement.text);
            if (!s)
                s.emplace(m_db.prepare(statement.sql));
            s->bindAll(statement.values);
            s->run();
            s->reset();
        };
        for (const RecordCopy &c : copies) {
            // The lookup runs inside the transaction and sees what earlier copies wrote: after A
            // to B, a copy of B to C finds the record that B has just received. Sources without a
            // record are dropped before targetExists is asked.
            if (!find(c.source, Lookup::CopySource) || !targetExists(c.target))
                continue;
            // Deleting the target's rows first would delete the record that
            // is to be copied.
            if (c.target == c.source)
                continue;
            // The target's own rows go first, so the copied rows replace them instead of joining
            // them.
            runPrepared(remove, deletePathStatement(c.target));
            runPrepared(copy, copyStatement(c.folder, c.target, c.source));
        }
        transaction.commit();
    });
}

bool Catalogue::writeRecord(const QString &path, const QList<Assignment> &newRow,
                            const QList<Assignment> &existingRow)
{
    const Sql lookup = lookupStatement(path, Lookup::Path);
    note(lookup.text);
    return guarded([&] {
        sqlite::Transaction transaction(m_db);
        std::optional<qint64> rowid;
        {
            // The inner block destroys the lookup statement before the table is written.
            sqlite::Statement s = m_db.prepare(lookup.sql);
            s.bindAll(lookup.values);
            // Column 0 of the lookup must be the rowid. The update goes by it and so changes one
            // row, even when the path has several.
            if (s.step())
                rowid = s.integer(0);
        }
        const QList<Assignment> &values = rowid ? existingRow : newRow;
        // An empty list writes nothing: a record given no assignments stays as it is.
        if (!values.isEmpty()) {
            QVariantList bound;
            // Bound in the order in which columnList writes the columns. Path columns pass through
            // storedName so that lookups, which bind the same form, find them again.
            for (const Assignment &a : values)
                bound.append(isPathColumn(a.column) ? storedName(a.value.toString()) : a.value);
            QString sql;
            if (rowid) {
                sql = QStringLiteral("update dwc set ") + columnList(values, QStringLiteral(", "), QStringLiteral(" = ?"))
                      + QStringLiteral(" where rowid = ?");
                // Last, because the mark for the rowid follows those of the set list.
                bound.append(*rowid);
            } else {
                // One mark for each value: two columns give "insert into dwc (A, B) values (?,
                // ?)".
                QStringList marks;
                for (qsizetype i = 0; i < values.size(); ++i)
                    marks.append(QStringLiteral("?"));
                sql = QStringLiteral("insert into dwc (") + columnList(values, QStringLiteral(", "), QString())
                      + QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + u')';
            }
            sqlite::Statement s = m_db.prepare(sql);
            s.bindAll(bound);
            s.run();
        }
        transaction.commit();
        return !rowid.has_value();
    });
}

// Uses the connection already open here, where attributeMatches opens a read-only one for each
// search.
QStringList Catalogue::search(const SearchStatement &statement)
{
    const Sql sql = statement.statement();
    note(sql.text);
    if (sql.sql.isEmpty())
        return {};
    return guarded([&] {
        QStringList names;
        sqlite::Statement s = m_db.prepare(sql.sql);
        s.bindAll(sql.values);
        while (s.step())
            names.append(pathFromStored(s.value(0)));
        return names;
    });
}

} // namespace sketra::catalogue
