// SPDX-License-Identifier: MIT
#include "sqlitecommand.h"

#include "command.h"

#include <QFile>

namespace bench {

namespace {

// Writes bound values into SQL text and runs the result with `sqlite3`: literalSql walks the
// statement and asks literal for each value's spelling, and runSqlite3 passes the script on as one
// argument.
QByteArray literal(const QVariant &value)
{
    // Tested before the type, as a null variant can still carry one and would come out as 0 or ''.
    if (value.isNull())
        return "NULL";
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return "X'" + value.toByteArray().toHex() + '\'';
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return QByteArray::number(value.toLongLong());
    case QMetaType::Double:
        // 17 significant digits let a double read back unchanged.
        return QByteArray::number(value.toDouble(), 'g', 17);
    default:
        return '\'' + value.toString().toUtf8().replace('\'', "''") + '\'';
    }
}

} // namespace

QByteArray literalSql(const QString &sql, const QVariantList &values)
{
    const QByteArray text = sql.toUtf8();
    QByteArray out;
    qsizetype next = 0;
    for (char c : text) {
        // Values are used left to right; once they run out, a further "?" is copied as it is.
        if (c == '?' && next < values.size())
            out += literal(values[next++]);
        else
            out += c;
    }
    return out;
}

void runSqlite3(benchmark::State &state, const QString &database, const QByteArray &script)
{
    runEachIteration(state, {"sqlite3", "-readonly", QFile::encodeName(database), script});
}

} // namespace bench
