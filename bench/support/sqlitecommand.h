// SPDX-License-Identifier: MIT
#pragma once
// The reference of the catalogue benchmarks: the same SQL the program runs,
// given to the `sqlite3` command on the same database, one whole process per
// iteration (its start-up included), its rows printed to /dev/null.
//
// The program binds its values; the command gets them written into the SQL
// as literals (texts quoted, byte arrays as X'..'), so both run the same
// statements over the same rows.

#include <QByteArray>
#include <QString>
#include <QVariantList>

#include <benchmark/benchmark.h>

namespace bench {

// `sql` with each "?" replaced by its value as an SQL literal.
QByteArray literalSql(const QString &sql, const QVariantList &values);

// Runs `sqlite3 -readonly DATABASE SCRIPT` once per iteration of `state`.
void runSqlite3(benchmark::State &state, const QString &database, const QByteArray &script);

} // namespace bench
