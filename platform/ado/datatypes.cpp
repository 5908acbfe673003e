// SPDX-License-Identifier: MIT
#include "datatypes.h"

#include <sql.h>
#include <sqlext.h>

#include <array>

namespace ado {

namespace {

// clang-format off
constexpr std::array<ColumnType, 26> kTypes{{
    // ODBC SQL type         data type          values read as
    {SQL_CHAR,               adChar,            ValueKind::Text},
    {SQL_VARCHAR,            adVarChar,         ValueKind::Text},
    {SQL_LONGVARCHAR,        adLongVarChar,     ValueKind::Text},
    {SQL_WCHAR,              adWChar,           ValueKind::Text},
    {SQL_WVARCHAR,           adVarWChar,        ValueKind::Text},
    {SQL_WLONGVARCHAR,       adLongVarWChar,    ValueKind::Text},
    {SQL_GUID,               adGUID,            ValueKind::Text},
    {SQL_BINARY,             adBinary,          ValueKind::Binary},
    {SQL_VARBINARY,          adVarBinary,       ValueKind::Binary},
    {SQL_LONGVARBINARY,      adLongVarBinary,   ValueKind::Binary},
    {SQL_SMALLINT,           adSmallInt,        ValueKind::Integer},
    {SQL_INTEGER,            adInteger,         ValueKind::Integer},
    {SQL_TINYINT,            adUnsignedTinyInt, ValueKind::Integer},
    {SQL_BIGINT,             adBigInt,          ValueKind::BigInteger},
    {SQL_BIT,                adBoolean,         ValueKind::Boolean},
    {SQL_REAL,               adSingle,          ValueKind::Real},
    {SQL_FLOAT,              adDouble,          ValueKind::Real},
    {SQL_DOUBLE,             adDouble,          ValueKind::Real},
    {SQL_NUMERIC,            adNumeric,         ValueKind::Real},
    {SQL_DECIMAL,            adNumeric,         ValueKind::Real},
    {SQL_TYPE_TIMESTAMP,     adDBTimeStamp,     ValueKind::Timestamp},
    {SQL_TYPE_TIME,          adDBTime,          ValueKind::Time},
    {SQL_TYPE_DATE,          adDBDate,          ValueKind::Timestamp},
    // The codes of ODBC 2 drivers.
    {SQL_TIMESTAMP,          adDBTimeStamp,     ValueKind::Timestamp},
    {SQL_TIME,               adDBTime,          ValueKind::Time},
    {SQL_DATE,               adDBDate,          ValueKind::Timestamp},
}};
// clang-format on

constexpr ColumnType kUnknown{SQL_VARCHAR, adVarChar, ValueKind::Text};

} // namespace

const ColumnType &columnType(int sqlType)
{
    for (const ColumnType &t : kTypes)
        if (t.sqlType == sqlType)
            return t;
    return kUnknown;
}

} // namespace ado
