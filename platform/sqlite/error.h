// SPDX-License-Identifier: MIT
#pragma once
// A failure of the database engine, keeping its own result code and message
// and the statement that failed, so the caller can tell a missing column from
// a locked file.

#include <QString>

#include <exception>

namespace sqlite {

struct Error : std::exception {
    int code = 0;          // primary result code (SQLITE_BUSY, SQLITE_ERROR, …)
    int extendedCode = 0;  // extended result code (SQLITE_BUSY_SNAPSHOT, …)
    QString message;       // the engine's text
    QString sql;           // the statement being prepared or run, when there was one

    Error() = default;
    Error(int extendedCode, QString message, QString sql = {});

    const char *what() const noexcept override;

private:
    mutable QByteArray m_what;
};

} // namespace sqlite
