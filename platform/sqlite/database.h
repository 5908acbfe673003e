// SPDX-License-Identifier: MIT
#pragma once
// One connection to an SQLite database file. It owns the handle and closes
// it when it goes; every failure throws sqlite::Error.

#include "error.h"
#include "statement.h"

#include <QString>

struct sqlite3;

namespace sqlite {

enum class OpenMode {
    ReadWrite,  // the file must exist
    ReadOnly,   // the file must exist; nothing is written
    Create,     // made empty when missing
};

class Database {
public:
    // Opens the file. Writers that find the database locked wait up to
    // `busyTimeoutMs` before giving up with SQLITE_BUSY. A name that exists
    // but is no regular file (a folder, a FIFO, a device) is refused before
    // the engine touches it, so the open never blocks.
    static Database open(const QString &file, OpenMode mode = OpenMode::ReadWrite, int busyTimeoutMs = 5000);

    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    ~Database();

    // Compiles one statement; a text holding more than one is refused.
    Statement prepare(const QString &sql);
    // Runs a script of statements without parameters (schemas, pragmas).
    void execute(const QString &script);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    qint64 changes() const;
    bool inTransaction() const;
    QString fileName() const { return m_file; }
    sqlite3 *handle() const { return m_db; }

    // The current error of the connection as an Error.
    Error lastError(const QString &sql = {}) const;

private:
    Database(sqlite3 *db, QString file) : m_db(db), m_file(std::move(file)) {}
    sqlite3 *m_db = nullptr;
    QString m_file;
};

} // namespace sqlite
