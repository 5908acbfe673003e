// SPDX-License-Identifier: MIT
#include "rowset.h"

#include "errors.h"

#include <QDateTime>

#include <sql.h>
#include <sqlext.h>

#include <deque>

namespace ado {

namespace {

// Runs SQL commands over ODBC, copies their whole result into a RowSet, and later writes edits of
// the current row back with an UPDATE. runCommand() describes the columns, then fetches each row
// and converts its values with readValue(); the statement is freed on return, so the RowSet stands
// apart from any cursor. writeBack() relies on the base table and column names recorded then, asks
// the driver for the primary key, and binds the new values followed by the key values.
constexpr SQLLEN kChunk = 64 * 1024;

QString columnText(SQLHSTMT st, SQLUSMALLINT column, SQLUSMALLINT field)
{
    SQLCHAR text[512] = {};
    SQLSMALLINT length = 0;
    // A failed call gives an empty string, which runCommand treats like a driver that doesn't know
    // the attribute.
    if (!SQL_SUCCEEDED(SQLColAttribute(st, column, field, text, sizeof text, &length, nullptr)))
        return {};
    return QString::fromUtf8(reinterpret_cast<const char *>(text));
}

// Reads a character or binary value in pieces, as long values come.
std::optional<QByteArray> readLong(const odbc::Handle &st, SQLUSMALLINT column, SQLSMALLINT cType,
                                   const QString &source)
{
    // Character pieces end with a NUL that is not part of the value.
    const SQLLEN terminator = cType == SQL_C_CHAR ? 1 : 0;
    QByteArray all;
    std::vector<char> buffer(static_cast<size_t>(kChunk));
    // Each SQLGetData call continues where the previous one stopped. For 150000 characters the
    // indicator reads 150000, then 84465, then 18930, so the pieces appended are 65535, 65535 and
    // 18930 bytes, and the last call returns SQL_SUCCESS.
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r = SQLGetData(st.get(), column, cType, buffer.data(), kChunk, &indicator);
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            throw odbc::failure(st, source);
        // SQL NULL is kept apart from an empty value, which has an indicator of 0 and comes back
        // as an empty array.
        if (indicator == SQL_NULL_DATA)
            return std::nullopt;
        const SQLLEN room = kChunk - terminator;
        // The indicator is the length left before this call, not the length of this piece, so it
        // can exceed the buffer. SQL_NO_TOTAL is a negative marker and must not be used as a
        // length; both cases mean the buffer was filled.
        const SQLLEN got = (indicator == SQL_NO_TOTAL || indicator > room) ? room : indicator;
        all.append(buffer.data(), got);
        // SQL_SUCCESS means nothing was cut off. A truncated piece returns SQL_SUCCESS_WITH_INFO
        // and the loop goes on.
        if (r == SQL_SUCCESS)
            break;
    }
    return all;
}

// For values of fixed size, which arrive in one call. T must have the layout that cType names,
// since the driver writes straight into value.
template <class T>
std::optional<T> readFixed(const odbc::Handle &st, SQLUSMALLINT column, SQLSMALLINT cType, const QString &source)
{
    T value{};
    SQLLEN indicator = 0;
    if (!SQL_SUCCEEDED(SQLGetData(st.get(), column, cType, &value, sizeof value, &indicator)))
        throw odbc::failure(st, source);
    if (indicator == SQL_NULL_DATA)
        return std::nullopt;
    return value;
}

// Picks the C type to ask the driver for from the column's kind and wraps the answer in a Variant;
// SQL NULL becomes the null Variant for each kind.
com::Variant readValue(const odbc::Handle &st, SQLUSMALLINT column, const ColumnType &type, const QString &source)
{
    const com::Variant null = com::Variant::null();
    switch (type.kind) {
    case ValueKind::Text: {
        const auto v = readLong(st, column, SQL_C_CHAR, source);
        return v ? com::Variant(QString::fromUtf8(*v)) : null;
    }
    case ValueKind::Binary: {
        const auto v = readLong(st, column, SQL_C_BINARY, source);
        return v ? com::Variant(*v) : null;
    }
    case ValueKind::Integer: {
        const auto v = readFixed<SQLINTEGER>(st, column, SQL_C_SLONG, source);
        return v ? com::Variant(qint32(*v)) : null;
    }
    case ValueKind::BigInteger: {
        const auto v = readFixed<SQLBIGINT>(st, column, SQL_C_SBIGINT, source);
        // Carried as a double, which holds whole numbers exactly up to 2^53 (9007199254740992).
        return v ? com::Variant(double(*v)) : null;
    }
    case ValueKind::Boolean: {
        const auto v = readFixed<SQLCHAR>(st, column, SQL_C_BIT, source);
        return v ? com::Variant(*v != 0) : null;
    }
    case ValueKind::Real: {
        const auto v = readFixed<SQLDOUBLE>(st, column, SQL_C_DOUBLE, source);
        return v ? com::Variant(double(*v)) : null;
    }
    case ValueKind::Timestamp: {
        const auto v = readFixed<SQL_TIMESTAMP_STRUCT>(st, column, SQL_C_TYPE_TIMESTAMP, source);
        if (!v)
            return null;
        // ODBC gives the fraction in nanoseconds and QTime takes milliseconds: 123456789 / 1000000
        // is 123.
        const QDateTime dt(QDate(v->year, v->month, v->day),
                           QTime(v->hour, v->minute, v->second, int(v->fraction / 1000000)));
        return com::Variant(com::Date::fromDateTime(dt));
    }
    case ValueKind::Time: {
        const auto v = readFixed<SQL_TIME_STRUCT>(st, column, SQL_C_TYPE_TIME, source);
        if (!v)
            return null;
        // The time is stored as a part of a day: 18:00:00 is 64800 / 86400.0 = 0.75. The divisor
        // is a double, as an integer division would give 0.
        return com::Variant(com::Date{(v->hour * 3600 + v->minute * 60 + v->second) / 86400.0});
    }
    }
    return null;
}

// A parameter's value, kept alive until the statement has run.
struct Bound {
    // The driver is given the addresses of these members and reads them when the statement
    // executes, so a Bound must neither move nor be destroyed between bind() and SQLExecDirect.
    QByteArray bytes;
    SQLINTEGER integer = 0;
    SQLDOUBLE real = 0;
    SQL_TIMESTAMP_STRUCT timestamp{};
    SQLLEN indicator = 0;
};

// Attaches a value to parameter marker `number`, counted from 1. The value is first converted into
// b, following the kind of the column it is meant for, and the driver gets pointers into b.
void bind(const odbc::Handle &st, SQLUSMALLINT number, const com::Variant &value, const Column &column, Bound &b,
          const QString &source)
{
    SQLRETURN r = SQL_SUCCESS;
    if (value.isNull() || value.isEmpty()) {
        b.indicator = SQL_NULL_DATA;
        // For NULL the indicator alone carries the value, so no data pointer is passed.
        r = SQLBindParameter(st.get(), number, SQL_PARAM_INPUT, SQL_C_CHAR, SQLSMALLINT(column.type.sqlType), 1, 0,
                             nullptr, 0, &b.indicator);
    } else {
        switch (column.type.kind) {
        case ValueKind::Binary:
        case ValueKind::Text: {
            const bool binary = column.type.kind == ValueKind::Binary;
            b.bytes = binary ? value.rawBytes() : value.toText().toUtf8();
            b.indicator = SQLLEN(b.bytes.size());
            // The declared column size is kept at 1 or more even for an empty value; the indicator
            // still gives the real length of 0.
            r = SQLBindParameter(st.get(), number, SQL_PARAM_INPUT, binary ? SQL_C_BINARY : SQL_C_CHAR,
                                 SQLSMALLINT(column.type.sqlType), SQLULEN(qMax<qsizetype>(1, b.bytes.size())), 0,
                                 b.bytes.data(), SQLLEN(b.bytes.size()), &b.indicator);
            break;
        }
        case ValueKind::Integer:
        case ValueKind::Boolean:
            b.integer = value.toI4();
            r = SQLBindParameter(st.get(), number, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &b.integer, 0,
                                 nullptr);
            break;
        case ValueKind::BigInteger:
        case ValueKind::Real:
            b.real = value.toDouble();
            r = SQLBindParameter(st.get(), number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b.real, 0,
                                 nullptr);
            break;
        case ValueKind::Timestamp:
        case ValueKind::Time: {
            const QDateTime dt = value.toDate().toDateTime();
            b.timestamp = {SQLSMALLINT(dt.date().year()), SQLUSMALLINT(dt.date().month()),
                           SQLUSMALLINT(dt.date().day()), SQLUSMALLINT(dt.time().hour()),
                           SQLUSMALLINT(dt.time().minute()), SQLUSMALLINT(dt.time().second()), 0};
            // 19 is the length of "yyyy-mm-dd hh:mm:ss", the form without a fraction, which
            // matches the 0 put in the last member above.
            r = SQLBindParameter(st.get(), number, SQL_PARAM_INPUT, SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, 19, 0,
                                 &b.timestamp, 0, nullptr);
            break;
        }
        }
    }
    if (!SQL_SUCCEEDED(r))
        throw odbc::failure(st, source);
}

// Returns the names of the table's key columns. A table without a primary key gives an empty list,
// which writeBack turns into NoKeyColumns.
QStringList primaryKey(const odbc::Link &link, const QString &table, const QString &source)
{
    odbc::Handle st(SQL_HANDLE_STMT, link.handle().get());
    QByteArray name = table.toUtf8();
    if (!SQL_SUCCEEDED(SQLPrimaryKeys(st.get(), nullptr, 0, nullptr, 0, reinterpret_cast<SQLCHAR *>(name.data()),
                                      SQLSMALLINT(name.size()))))
        throw odbc::failure(st, source);
    QStringList keys;
    while (SQL_SUCCEEDED(SQLFetch(st.get()))) {
        // Column 4 of the SQLPrimaryKeys result is the name of the key column.
        if (const auto v = readLong(st, 4, SQL_C_CHAR, source))
            keys << QString::fromUtf8(*v);
    }
    return keys;
}

QString identifierQuote(const odbc::Link &link)
{
    SQLCHAR quote[8] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(link.handle().get(), SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &length)))
        return QStringLiteral("\"");
    const QString q = QString::fromUtf8(reinterpret_cast<const char *>(quote)).trimmed();
    // A blank answer gets the same fallback as a failed call, so the caller never builds SQL with
    // an empty quote.
    return q.isEmpty() ? QStringLiteral("\"") : q;
}

} // namespace

// A pending null Variant counts as a change, since the test is whether the optional is filled. A
// closed row set from runCommand has an empty pending list and gives false.
bool RowSet::changed() const
{
    for (const auto &p : pending)
        if (p)
            return true;
    return false;
}

std::shared_ptr<RowSet> runCommand(const std::shared_ptr<odbc::Link> &link, const QString &commandText,
                                   const QString &source)
{
    auto rows = std::make_shared<RowSet>();
    rows->link = link;
    odbc::Handle st(SQL_HANDLE_STMT, link->handle().get());
    if (!st)
        throw odbc::failure(link->handle(), source);
    QByteArray sql = commandText.toUtf8();
    const SQLRETURN r = SQLExecDirect(st.get(), reinterpret_cast<SQLCHAR *>(sql.data()), SQLINTEGER(sql.size()));
    // ODBC 3 returns SQL_NO_DATA for an UPDATE or DELETE that touched no rows; that is a normal
    // outcome, not an error.
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA)
        throw odbc::failure(st, source);

    SQLSMALLINT count = 0;
    SQLNumResultCols(st.get(), &count);
    // No result columns means the command returned no rows to read. The row set goes back with
    // open still false.
    if (count <= 0)
        return rows;
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(count); ++c) {
        SQLCHAR name[256] = {};
        SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!SQL_SUCCEEDED(SQLDescribeCol(st.get(), c, name, sizeof name, &nameLength, &sqlType, &size, &digits,
                                          &nullable)))
            throw odbc::failure(st, source);
        // The size is capped before it is narrowed: a driver reporting 4294967295 for a long text
        // column gives 2147483647 instead of wrapping.
        Column column{QString::fromUtf8(reinterpret_cast<const char *>(name)), {}, {}, columnType(sqlType),
                      qint32(qMin<SQLULEN>(size, SQLULEN(INT32_MAX)))};
        // The base table decides later whether an edit can be written. If neither attribute is
        // filled in, the name stays empty and writeBack refuses changes to this column.
        column.baseTable = columnText(st.get(), c, SQL_DESC_BASE_TABLE_NAME);
        if (column.baseTable.isEmpty())
            column.baseTable = columnText(st.get(), c, SQL_DESC_TABLE_NAME);
        column.baseName = columnText(st.get(), c, SQL_DESC_BASE_COLUMN_NAME);
        if (column.baseName.isEmpty())
            column.baseName = column.name;
        rows->columns.push_back(std::move(column));
    }
    for (;;) {
        const SQLRETURN f = SQLFetch(st.get());
        if (f == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(f))
            throw odbc::failure(st, source);
        std::vector<com::Variant> row;
        row.reserve(rows->columns.size());
        // Columns are read from left to right, once each, because many drivers let SQLGetData go
        // only forward within a row.
        for (size_t c = 0; c < rows->columns.size(); ++c)
            row.push_back(readValue(st, SQLUSMALLINT(c + 1), rows->columns[c].type, source));
        rows->rows.push_back(std::move(row));
    }
    // writeBack and changed() expect one slot per column here. The set is marked open last, after
    // every row has been read.
    rows->pending.assign(rows->columns.size(), std::nullopt);
    rows->open = true;
    return rows;
}

void writeBack(RowSet &rows, const QString &source)
{
    // Returning before the link is checked lets MoveNext walk an unedited row set even after the
    // connection is closed.
    if (!rows.changed())
        return;
    if (!rows.link || !rows.link->connected())
        throw error(Failure::ObjectClosed, source);
    if (rows.atEnd())
        throw error(Failure::NoCurrentRecord, source);

    // Every changed column must come from one table whose key the row holds.
    QString table;
    // Finds the one table to update. Edits to columns of two joined tables, or to a column of
    // unknown origin such as an expression, stop here before any SQL is sent.
    for (size_t c = 0; c < rows.columns.size(); ++c) {
        if (!rows.pending[c])
            continue;
        if (rows.columns[c].baseTable.isEmpty() || (!table.isEmpty() && table != rows.columns[c].baseTable))
            throw error(Failure::NoKeyColumns, source);
        table = rows.columns[c].baseTable;
    }
    const QStringList keys = primaryKey(*rows.link, table, source);
    std::vector<size_t> keyColumns;
    // Each part of the key must be among the result's columns, or the WHERE clause could match
    // more rows than the one edited. With a key of id, a row set holding only name is refused.
    for (const QString &key : keys) {
        size_t found = rows.columns.size();
        for (size_t c = 0; c < rows.columns.size(); ++c)
            if (rows.columns[c].baseTable == table && rows.columns[c].baseName.compare(key, Qt::CaseInsensitive) == 0)
                found = c;
        if (found == rows.columns.size())
            throw error(Failure::NoKeyColumns, source);
        keyColumns.push_back(found);
    }
    if (keyColumns.empty())
        throw error(Failure::NoKeyColumns, source);

    const QString q = identifierQuote(*rows.link);
    // A quote inside a name is doubled, so a"b becomes "a""b" and can't end the identifier early.
    // The name is taken by value because replace() edits it in place.
    const auto ident = [&q](QString name) { return q + name.replace(q, q + q) + q; };
    QStringList sets, conditions;
    for (size_t c = 0; c < rows.columns.size(); ++c)
        if (rows.pending[c])
            sets << ident(rows.columns[c].baseName) + QStringLiteral(" = ?");
    for (size_t c : keyColumns)
        conditions << ident(rows.columns[c].baseName) + QStringLiteral(" = ?");
    // Changing name in table t with key id gives UPDATE "t" SET "name" = ? WHERE "id" = ?. Values
    // travel as parameters and are not part of the text.
    QByteArray sql = (QStringLiteral("UPDATE ") + ident(table) + QStringLiteral(" SET ") + sets.join(u", ")
                      + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND ")))
                         .toUtf8();

    odbc::Handle st(SQL_HANDLE_STMT, rows.link->handle().get());
    // A deque leaves its elements in place when it grows at the end; a vector could move them and
    // break the addresses already bound.
    std::deque<Bound> bound;
    SQLUSMALLINT number = 0;
    std::vector<com::Variant> &row = rows.rows[rows.current];
    // Parameters are bound in the order of their markers: the SET values in column order, then the
    // key values. These loops must match those that built sets and conditions.
    for (size_t c = 0; c < rows.columns.size(); ++c)
        if (rows.pending[c])
            bind(st, ++number, *rows.pending[c], rows.columns[c], bound.emplace_back(), source);
    // The key comes from the row as last read or written, not from pending. Changing id from 5 to
    // 7 therefore sends SET id = 7 WHERE id = 5 and still finds the row.
    for (size_t c : keyColumns)
        bind(st, ++number, row[c], rows.columns[c], bound.emplace_back(), source);

    const SQLRETURN r = SQLExecDirect(st.get(), reinterpret_cast<SQLCHAR *>(sql.data()), SQLINTEGER(sql.size()));
    if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA)
        throw odbc::failure(st, source);
    SQLLEN affected = 0;
    SQLRowCount(st.get(), &affected);
    // A count of 0 means that no row has this key any more. The exception leaves pending and the
    // row as they were.
    if (affected < 1)
        throw error(Failure::RowNotFound, source);
    // Reached after a successful update. The row takes the new values, so a later update looks for
    // the new key, and pending is emptied so that the edits don't carry over to the next row.
    for (size_t c = 0; c < rows.columns.size(); ++c) {
        if (rows.pending[c])
            row[c] = *rows.pending[c];
        rows.pending[c].reset();
    }
}

} // namespace ado
