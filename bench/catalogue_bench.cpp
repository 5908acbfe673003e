// SPDX-License-Identifier: MIT
// The catalogue lookups of one list page: the record of each of 300 files
// looked up in a catalogue of 100 000 rows, on one connection opened for the
// page. One lookup per file, as a page builder makes them item by item, once
// for files that have a record and once for files that have none (most files
// of a folder); then all 300 in one read (Catalogue::findAll).
//
// Each beside its reference in the same run: the very statements, with the
// values written in, given to the `sqlite3` command on the same database (a
// whole process per page, its start-up included; rows to /dev/null).
//
//   build/bench/bench_catalogue [--benchmark_repetitions=5]
//
// The catalogue is a copy of the shipped empty imageDB.dat in $TMPDIR (or
// /tmp), filled with generated rows, and removed at the end.

#include "main/catalogue/catalogue.h"

#include "platform/sqlite/database.h"
#include "platform/sqlite/transaction.h"

#include "support/sqlitecommand.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <unistd.h>

namespace {

using namespace sketra::catalogue;

constexpr int kFolders = 1000;
constexpr int kFilesPerFolder = 100;  // 100 000 rows in all
constexpr int kPage = 300;

QString g_folder;  // holds imageDB.dat

QString pathOf(int folder, int file)
{
    return QStringLiteral("/home/设计院/项目%1/图纸/总图-%2.dwg").arg(folder, 4, 10, QChar(u'0')).arg(file, 3, 10, QChar(u'0'));
}

void fill(const QString &file)
{
    sqlite::Database db = sqlite::Database::open(file);
    sqlite::Transaction t(db);
    sqlite::Statement insert = db.prepare(QStringLiteral(
        "insert into dwc (Fid, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, FPath, Fname, F11) "
        "values (1, '张三', '李四', '王五', '赵六', ?, ?, '某某大厦', '施工图', '2008-05-12', '说明', ?, ?, '结构')"));
    for (int f = 0; f < kFolders; ++f) {
        for (int i = 0; i < kFilesPerFolder; ++i) {
            const QString path = pathOf(f, i);
            insert.bind(1, QStringLiteral("J%1").arg(f))
                .bind(2, QStringLiteral("S-%1").arg(i))
                .bind(3, path.left(path.lastIndexOf(u'/') + 1))
                .bind(4, path)
                .run();
            insert.reset();
        }
    }
    t.commit();
}

// One page: 300 files spread over the whole table.
QStringList page(bool withRecords)
{
    QStringList paths;
    for (int n = 0; n < kPage; ++n) {
        const int row = n * (kFolders * kFilesPerFolder / kPage);
        const QString p = pathOf(row / kFilesPerFolder, row % kFilesPerFolder);
        paths.append(withRecords ? p : p + QStringLiteral(".bak"));
    }
    return paths;
}

void lookups(benchmark::State &state, bool withRecords)
{
    const QStringList paths = page(withRecords);
    QString lastSql;
    for (auto _ : state) {
        Catalogue catalogue(connectionString(g_folder), &lastSql);
        int found = 0;
        for (const QString &p : paths)
            found += catalogue.find(p).has_value() ? 1 : 0;
        if (found != (withRecords ? kPage : 0))
            state.SkipWithError("wrong records");
    }
    state.counters["files"] = kPage;
}

void BM_PageAtOnce(benchmark::State &state)
{
    const QStringList paths = page(true);
    QString lastSql;
    for (auto _ : state) {
        Catalogue catalogue(connectionString(g_folder), &lastSql);
        int found = 0;
        for (const std::optional<Record> &r : catalogue.findAll(paths))
            found += r.has_value() ? 1 : 0;
        if (found != kPage)
            state.SkipWithError("wrong records");
    }
    state.counters["files"] = kPage;
}
BENCHMARK(BM_PageAtOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageAtOnce_sqlite3Command(benchmark::State &state)
{
    const Sql statement = pageLookupStatement(page(true));
    bench::runSqlite3(state, g_folder + QLatin1String(DatabaseFile), bench::literalSql(statement.sql, statement.values));
}
BENCHMARK(BM_PageAtOnce_sqlite3Command)->Unit(benchmark::kMillisecond)->UseRealTime();

// The page's lookups, one statement a file, as one script.
QByteArray lookupScript(bool withRecords)
{
    QByteArray script;
    for (const QString &p : page(withRecords)) {
        const Sql statement = lookupStatement(p);
        script += bench::literalSql(statement.sql, statement.values) + ";\n";
    }
    return script;
}

void BM_PageWithRecords(benchmark::State &state) { lookups(state, true); }
BENCHMARK(BM_PageWithRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageWithRecords_sqlite3Command(benchmark::State &state)
{
    bench::runSqlite3(state, g_folder + QLatin1String(DatabaseFile), lookupScript(true));
}
BENCHMARK(BM_PageWithRecords_sqlite3Command)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageWithoutRecords(benchmark::State &state) { lookups(state, false); }
BENCHMARK(BM_PageWithoutRecords)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PageWithoutRecords_sqlite3Command(benchmark::State &state)
{
    bench::runSqlite3(state, g_folder + QLatin1String(DatabaseFile), lookupScript(false));
}
BENCHMARK(BM_PageWithoutRecords_sqlite3Command)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const char *tmp = std::getenv("TMPDIR");
    g_folder = QString::fromLocal8Bit(tmp && *tmp ? tmp : "/tmp") + QStringLiteral("/bench-catalogue-")
             + QString::number(::getpid()) + u'/';
    QDir().mkpath(g_folder);
    const QString file = g_folder + QLatin1String(DatabaseFile);
    if (!QFile::copy(QStringLiteral(SKETRA_IMAGEDB), file)) {
        std::fprintf(stderr, "cannot copy %s\n", SKETRA_IMAGEDB);
        return 1;
    }
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    fill(file);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(g_folder).removeRecursively();
    return 0;
}
