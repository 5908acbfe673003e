// SPDX-License-Identifier: MIT
#include "main/catalogue/catalogueerror.h"

#include <sqlite3.h>

namespace sketra::catalogue {

namespace {

// Turns engine failures into the numbered errors that the program tests. The constructor compares
// the result code and the start of the message with a small table, and a failure without an entry
// becomes EngineFailure. missingField builds an error with no engine failure behind it.
const QString Source = QStringLiteral("SQLite");

// The code alone cannot tell a missing column from a missing table, since both are SQLITE_ERROR,
// so the start of the message decides. The first matching entry wins.
struct Mapping {
    int code;            // primary result code
    const char *prefix;  // start of the engine's message; nullptr for any
    qint32 number;
};

// clang-format off
constexpr Mapping Mappings[] = {
    {SQLITE_ERROR, "no such column", MissingName},
    {SQLITE_ERROR, "no such table",  MissingTable},
};
// clang-format on

qint32 numberOf(const sqlite::Error &e)
{
    for (const Mapping &m : Mappings) {
        if (e.code == m.code && (!m.prefix || e.message.startsWith(QLatin1String(m.prefix))))
            return m.number;
    }
    return EngineFailure;
}

} // namespace

Error::Error(const sqlite::Error &e)
    : com::Error(com::HRESULT(numberOf(e)), numberOf(e), Source, e.message), engineCode(e.extendedCode), sql(e.sql)
{
}

Error Error::missingField(const QString &column)
{
    Error e;
    // Only the base part is assigned, so engineCode stays 0 and sql stays empty.
    static_cast<com::Error &>(e) = com::Error::basic(
        MissingField,
        QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal: ")
            + column,
        Source);
    return e;
}

} // namespace sketra::catalogue
