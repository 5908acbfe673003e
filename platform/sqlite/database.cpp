// SPDX-License-Identifier: MIT
#include "database.h"

#include "platform/filenames/filenames.h"

#include <sqlite3.h>
#include <sys/stat.h>

namespace sqlite {

namespace {

int flagsOf(OpenMode mode)
{
    switch (mode) {
    case OpenMode::ReadOnly:
        return SQLITE_OPEN_READONLY;
    case OpenMode::Create:
        return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    case OpenMode::ReadWrite:
        break;
    }
    return SQLITE_OPEN_READWRITE;
}

} // namespace

Database Database::open(const QString &file, OpenMode mode, int busyTimeoutMs)
{
    // By the name's bytes: a catalogue in a folder named in GBK is that
    // folder's, never a new one made in a folder of the U+FFFD spelling.
    const QByteArray name = filenames::encodeName(file);
    // The engine would open a FIFO and then wait for a writer on its first
    // read; a folder or a device is no database either.
    struct stat st{};
    if (!name.isEmpty() && ::stat(name.constData(), &st) == 0 && !S_ISREG(st.st_mode))
        throw Error(SQLITE_CANTOPEN, QStringLiteral("not a database file: %1").arg(file));
    if (name.isEmpty())
        throw Error(SQLITE_CANTOPEN, QStringLiteral("no database file named"));

    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(name.constData(), &db, flagsOf(mode) | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
        Error e(rc, db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc)));
        e.message += QStringLiteral(": ") + file;
        sqlite3_close_v2(db);
        throw e;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    return Database(db, file);
}

Database::Database(Database &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_file(std::move(other.m_file))
{
}

Database &Database::operator=(Database &&other) noexcept
{
    if (this != &other) {
        sqlite3_close_v2(m_db);
        m_db = std::exchange(other.m_db, nullptr);
        m_file = std::move(other.m_file);
    }
    return *this;
}

Database::~Database()
{
    // close_v2 defers the close until the last statement is finalised, so
    // the order in which owners go does not matter.
    sqlite3_close_v2(m_db);
}

Error Database::lastError(const QString &sql) const
{
    return Error(sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)), sql);
}

Statement Database::prepare(const QString &sql)
{
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *tail = nullptr;
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &stmt, &tail);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        throw lastError(sql);
    }
    if (!stmt)
        throw Error(SQLITE_MISUSE, QStringLiteral("no statement to prepare"), sql);
    for (const char *p = tail; p && *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r' && *p != ';') {
            sqlite3_finalize(stmt);
            throw Error(SQLITE_MISUSE, QStringLiteral("more than one statement"), sql);
        }
    }
    return Statement(m_db, stmt, sql);
}

void Database::execute(const QString &script)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(m_db, script.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Error e(sqlite3_extended_errcode(m_db), QString::fromUtf8(message ? message : sqlite3_errstr(rc)), script);
        sqlite3_free(message);
        throw e;
    }
}

qint64 Database::changes() const
{
    return sqlite3_changes64(m_db);
}

bool Database::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

} // namespace sqlite
