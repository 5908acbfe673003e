// SPDX-License-Identifier: MIT
#pragma once
// How a column's ODBC type is seen through the data objects: its data type
// number (the numbers data access libraries give their fields, so callers
// can keep comparing a field's Type with 128 or 205) and how its values are
// read and bound.

#include <QtGlobal>

namespace ado {

// The data type numbers that callers compare against.
enum DataType : qint32 {
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adBoolean = 11,
    adUnsignedTinyInt = 17,
    adBigInt = 20,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

// How values of a column are fetched and bound.
enum class ValueKind { Text, Binary, Integer, BigInteger, Boolean, Real, Timestamp, Time };

struct ColumnType {
    int sqlType;        // the ODBC SQL type
    DataType dataType;
    ValueKind kind;
};

// The row for an ODBC SQL type; an unknown type reads as text.
const ColumnType &columnType(int sqlType);

} // namespace ado
