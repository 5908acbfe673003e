// SPDX-License-Identifier: MIT
#include "statement.h"

#include <sqlite3.h>

#include <utility>

namespace sqlite {

// Wraps one compiled statement: parameters are bound from position 1, step() moves to a row, and
// the column readers then take positions from 0. Results of binding and stepping that signal an
// error end in fail(), which throws with the SQL text attached. After stepping, reset() must come
// before new bindings, or the engine refuses them. The handle has one owner: a move leaves null
// behind, which finalizing ignores.
Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)), m_sql(std::move(other.m_sql))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    // Without this test a self-assignment would finalize the very handle it goes on to keep.
    if (this != &other) {
        sqlite3_finalize(m_stmt);
        m_db = other.m_db;
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_sql = std::move(other.m_sql);
    }
    return *this;
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::fail(int rc) const
{
    // The connection's message describes the failure better than the code.
    const int extended = sqlite3_extended_errcode(m_db);
    // rc is the fallback for when the connection itself has no error recorded.
    throw Error(extended != SQLITE_OK ? extended : rc, QString::fromUtf8(sqlite3_errmsg(m_db)), m_sql);
}

void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        fail(rc);
}

Statement &Statement::bindText(int index, const QString &text)
{
    // These bytes die with this call, so SQLITE_TRANSIENT makes the engine take its own copy.
    const QByteArray utf8 = text.toUtf8();
    // An empty text is bound as text, not as NULL.
    check(sqlite3_bind_text64(m_stmt, index, utf8.constData() ? utf8.constData() : "", sqlite3_uint64(utf8.size()),
                              SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

Statement &Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

Statement &Statement::bind(int index, const QVariant &value)
{
    // A null variant of string type goes on to bindText and is stored as empty text, not NULL.
    if (value.isNull() && value.typeId() != QMetaType::QString)
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        check(sqlite3_bind_int64(m_stmt, index, value.toLongLong()));
        return *this;
    case QMetaType::Double:
    case QMetaType::Float:
        check(sqlite3_bind_double(m_stmt, index, value.toDouble()));
        return *this;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        check(sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }
    default:
        return bindText(index, value.toString());
    }
}

Statement &Statement::bindAll(const QVariantList &values)
{
    // A list shorter than the parameters leaves the remaining ones as they were, which is NULL
    // after reset().
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values[i]);
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    fail(rc);
}

void Statement::run()
{
    while (step()) {
    }
}

void Statement::reset()
{
    // The result only repeats the error of the last step, which step() has already thrown.
    // Resetting keeps the bindings, hence the second call.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

int Statement::columnIndex(const QString &name) const
{
    for (int i = 0, n = columnCount(); i < n; ++i) {
        // With duplicate names the leftmost column wins: for "id" and "ID" the answer is 0.
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString Statement::text(int column) const
{
    // The text call comes first because it may convert the value, and the byte count must be that
    // of the converted form. Passing the length keeps embedded zero characters.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column)) : QString();
}

qint64 Statement::integer(int column) const
{
    // NULL reads as 0 here; isNull() tells the two apart.
    return sqlite3_column_int64(m_stmt, column);
}

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_BLOB: {
        // An empty blob comes as a null pointer with length 0, which still gives a byte array,
        // unlike the invalid QVariant for NULL.
        const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt, column));
        return QVariant(QByteArray(p, sqlite3_column_bytes(m_stmt, column)));
    }
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(text(column));
    }
}

} // namespace sqlite
