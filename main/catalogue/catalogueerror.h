// SPDX-License-Identifier: MIT
#pragma once
// A failed catalogue operation, raised into the operation that ran it. The
// number is the one the program's error branches test and show (the search
// tells a statement naming a missing column by MissingName); the engine's
// own code and text and the failing statement are kept for the record.

#include "platform/com/error.h"
#include "platform/sqlite/error.h"

namespace sketra::catalogue {

// The statement names a column the table lacks (an older catalogue).
inline constexpr qint32 MissingName = qint32(0x80040E10);
// The statement names a table the database lacks.
inline constexpr qint32 MissingTable = qint32(0x80040E37);
// Any other failure of the engine: locked, damaged, read-only, missing file.
inline constexpr qint32 EngineFailure = qint32(0x80004005);
// A row lacks a field the program reads.
inline constexpr qint32 MissingField = 3265;

struct Error : com::Error {
    int engineCode = 0;  // SQLite extended result code; 0 when not the engine's
    QString sql;         // the statement that failed

    Error() = default;
    // The engine's failure, numbered as the program knows it.
    explicit Error(const sqlite::Error &e);
    // A field the program reads is not in the row.
    static Error missingField(const QString &column);
};

// Runs `f`, turning an engine failure into the program's catalogue error.
template <class F>
auto guarded(F &&f) -> decltype(f())
{
    try {
        return f();
    } catch (const sqlite::Error &e) {
        throw Error(e);
    }
}

} // namespace sketra::catalogue
