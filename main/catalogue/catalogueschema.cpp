// SPDX-License-Identifier: MIT
#include "main/catalogue/catalogueschema.h"

#include "main/app/folderpath.h"
#include "main/catalogue/catalogueerror.h"
#include "platform/filenames/shownname.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/transaction.h"

#include <QList>

namespace sketra::catalogue {

namespace {

// Brings the tables and indexes of an existing database up to the program's schema and leaves its
// rows in place. bringUpToDate runs the schema text in a database in memory, reads the shape of
// both databases with shapeOf and compares them with changesFor. The outcome is a list of
// statements or a refusal, worked out once without a lock and again inside the write transaction.
// Tables and indexes that the schema does not name are left alone.
struct ColumnShape {
    QString name;
    QString type;
    bool notNull = false;
    QString defaultValue;  // as SQL; empty when none
    bool key = false;

    // Names and types are compared without regard to case, but the default as exact SQL text, so 0
    // and '0' count as different.
    bool sameAs(const ColumnShape &o) const
    {
        return name.compare(o.name, Qt::CaseInsensitive) == 0 && type.compare(o.type, Qt::CaseInsensitive) == 0
            && notNull == o.notNull && defaultValue == o.defaultValue && key == o.key;
    }
};

struct TableShape {
    QString name;
    QString sql;  // its CREATE statement
    QList<ColumnShape> columns;
};

struct IndexShape {
    QString name;
    QString sql;
};

struct Shape {
    QList<TableShape> tables;
    QList<IndexShape> indexes;
};

Shape shapeOf(sqlite::Database &db)
{
    Shape shape;
    // Indexes that SQLite makes for keys and unique columns have no SQL and are left out. The
    // underscore is escaped because LIKE would take it for any character.
    sqlite::Statement s = db.prepare(QStringLiteral(
        "select type, name, sql from sqlite_master where type in ('table', 'index') and sql is not null"
        " and name not like 'sqlite\\_%' escape '\\' order by rowid"));
    while (s.step()) {
        if (s.text(0) == u"index")
            shape.indexes.append({s.text(1), s.text(2)});
        else
            shape.tables.append({s.text(1), s.text(2), {}});
    }
    for (TableShape &t : shape.tables) {
        sqlite::Statement info = db.prepare(QStringLiteral("select name, type, \"notnull\", dflt_value, pk"
                                                           " from pragma_table_info(?) order by cid"));
        info.bindText(1, t.name);
        // pk is the column's place within the key, starting at 1, so any value but 0 marks a key
        // column.
        while (info.step())
            t.columns.append({info.text(0), info.text(1), info.integer(2) != 0, info.text(3), info.integer(4) != 0});
    }
    return shape;
}

template <class T>
const T *named(const QList<T> &list, const QString &name)
{
    // The result points into the list and is valid only while the list lives unchanged.
    for (const T &item : list) {
        if (item.name.compare(name, Qt::CaseInsensitive) == 0)
            return &item;
    }
    return nullptr;
}

QString quoted(const QString &name)
{
    // Quotes inside the name are doubled, so a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The statements that bring `have` up to `want`, or the description of why
// they cannot.
struct Changes {
    QStringList statements;
    // When this is set, statements may already hold entries for earlier tables and must not be
    // run.
    QString refusal;
};

Changes changesFor(const Shape &have, const Shape &want)
{
    Changes changes;
    for (const TableShape &table : want.tables) {
        const TableShape *existing = named(have.tables, table.name);
        if (!existing) {
            changes.statements << table.sql;
            continue;
        }
        const qsizetype kept = existing->columns.size();
        // The existing columns must be the first columns of the wanted table. A, B against A, B, C
        // fits and adds C; A, C fails at the second column, and a table with more columns than
        // wanted fails at once.
        bool fits = kept <= table.columns.size();
        for (qsizetype i = 0; fits && i < kept; ++i)
            fits = existing->columns[i].sameAs(table.columns[i]);
        // Added at the end, a column can neither be a key nor be required
        // without a value for the rows already there.
        for (qsizetype i = kept; fits && i < table.columns.size(); ++i)
            fits = !table.columns[i].key && (!table.columns[i].notNull || !table.columns[i].defaultValue.isEmpty());
        if (!fits) {
            changes.refusal = QStringLiteral("数据文件中的表“") + existing->name
                            + QStringLiteral("”与本版本Sketra的结构不同, 无法自动转换。数据文件没有被改动。");
            return changes;
        }
        // New columns are added in schema order, and SQLite puts each at the end, so the next
        // comparison finds them in their places.
        for (qsizetype i = kept; i < table.columns.size(); ++i) {
            const ColumnShape &c = table.columns[i];
            QString add = QStringLiteral("alter table ") + quoted(existing->name) + QStringLiteral(" add column ")
                        + quoted(c.name) + u' ' + c.type;
            if (c.notNull)
                add += QStringLiteral(" not null");
            if (!c.defaultValue.isEmpty())
                add += QStringLiteral(" default ") + c.defaultValue;
            changes.statements << add;
        }
    }
    // Indexes come after all the tables, so the columns they use exist by then. They are matched
    // by name only; an index of the same name is kept whatever its definition.
    for (const IndexShape &index : want.indexes) {
        if (!named(have.indexes, index.name))
            changes.statements << index.sql;
    }
    return changes;
}

// Filled in by hand, as no engine failure lies behind it. It is not a sqlite::Error, so it passes
// through guarded() unchanged.
Error refusedError(const QString &file, const QString &why)
{
    Error e;
    e.number = EngineFailure;
    e.status = com::HRESULT(EngineFailure);
    e.source = QStringLiteral("Sketra");
    e.description = filenames::shownText(fileNameOf(file)) + QStringLiteral(": ") + why;
    return e;
}

} // namespace

void bringUpToDate(const QString &connection)
{
    guarded([&] {
        // The wanted shape is read back from the engine in the same way as the file's, so both
        // describe types and defaults alike and no second list of columns has to be kept.
        sqlite::Database wanted = sqlite::Database::open(QStringLiteral(":memory:"), sqlite::OpenMode::Create);
        wanted.execute(schemaText());
        const Shape want = shapeOf(wanted);

        sqlite::Database db = sqlite::Database::open(connection, sqlite::OpenMode::ReadWrite);
        Changes changes = changesFor(shapeOf(db), want);
        if (!changes.refusal.isEmpty())
            throw refusedError(connection, changes.refusal);
        // A database that already fits returns here without a write transaction.
        if (changes.statements.isEmpty())
            return;
        // Looked at again under the write lock: another program may have
        // changed it meanwhile.
        sqlite::Transaction transaction(db);
        // The first list is thrown away, since running it after another program's upgrade could
        // add a column twice.
        changes = changesFor(shapeOf(db), want);
        if (!changes.refusal.isEmpty())
            throw refusedError(connection, changes.refusal);
        // Schema changes are transactional in SQLite, so a statement that fails undoes the ones
        // before it. The list may be empty by now, and then nothing is changed.
        for (const QString &statement : changes.statements)
            db.execute(statement);
        transaction.commit();
    });
}

} // namespace sketra::catalogue
