// SPDX-License-Identifier: MIT
// The search dialog's two searches.
//
// Name search: a generated tree of 100 000 files (1 000 folders three
// levels deep, 100 files each, half of them drawings in either letter case)
// searched for "*.dwg" by the scan the dialog runs, with the window events
// it lets run (in slices, and once per entry for comparison), side by side
// with `find DIR -iname '*.dwg'` on the same tree, output to /dev/null.
//
// Attribute search: a catalogue of 100 000 records asked for one attribute
// that a tenth of them hold, and for a range of issue dates; each beside the
// same statement, its values written in, run by the `sqlite3` command on the
// same catalogue (a whole process, its start-up included; rows to /dev/null).
//
//   build/bench/bench_search [--benchmark_repetitions=5]
//
// The tree and the catalogue are made in $TMPDIR (or /tmp) and removed at
// the end.

#include "main/catalogue/attributesearch.h"
#include "main/catalogue/catalogue.h"
#include "main/catalogue/namesearch.h"
#include "platform/sqlite/database.h"
#include "platform/sqlite/transaction.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include "support/filetree.h"
#include "support/sqlitecommand.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <unistd.h>

namespace {

using namespace sketra::catalogue;

constexpr int kRecords = 100000;

QString g_root;
QString g_catalogue;

void makeCatalogue(const QString &file)
{
    sqlite::Database db = sqlite::Database::open(file, sqlite::OpenMode::Create);
    db.execute(QStringLiteral("CREATE TABLE dwc (Fid INTEGER, F1 TEXT, F2 TEXT, F3 TEXT, F4 TEXT, F5 TEXT, F6 TEXT,"
                              " F7 TEXT, F8 TEXT, F9 TEXT, F10 TEXT, FPath TEXT, Fname TEXT, F11 TEXT);"
                              "CREATE INDEX dwc_Fname ON dwc (Fname);"));
    sqlite::Transaction t(db);
    sqlite::Statement s = db.prepare(QStringLiteral(
        "insert into dwc (Fid, F1, F2, F5, F6, F7, F8, F9, F10, FPath, Fname, F11) values (1,?,?,?,?,?,?,?,?,?,?,?)"));
    const char16_t *disciplines[] = {u"建筑", u"给排水", u"暖通", u"电气", u"总图", u"结构施工", u"景观", u"室内",
                                     u"消防", u"幕墙"};
    for (int i = 0; i < kRecords; ++i) {
        const QString folder = QStringLiteral("/srv/图纸/项目%1/").arg(i / 500);
        s.bindAll({QStringLiteral("设计人%1").arg(i % 37), QStringLiteral("校对人%1").arg(i % 23),
                   QStringLiteral("J-%1").arg(i % 400), QStringLiteral("S-%1").arg(i),
                   QStringLiteral("某某工程%1号楼").arg(i % 50), QStringLiteral("施工图"),
                   QDate(2000, 1, 1).addDays(i % 3000).toString(QStringLiteral("yyyy-MM-dd")),
                   QStringLiteral("说明文字 %1").arg(i), folder, folder + QStringLiteral("part_%1.dwg").arg(i),
                   QString::fromUtf16(disciplines[i % 10])});
        s.run();
        s.reset();
    }
    t.commit();
}

template <class Yield>
void runNameSearch(benchmark::State &state, Yield yield)
{
    QList<sketra::SearchRecord> results;
    qint32 count = 0;
    for (auto _ : state) {
        HitTable::reset(results, count);
        NameSearch search(results, count);
        search.setYield(yield);
        search.setRunning([] { return true; });
        search.searchFolder(g_root + u'/', QStringLiteral("*.dwg"));
        HitTable::cut(results, count);
        if (count != bench::kDwgFiles)
            state.SkipWithError("wrong count");
    }
    state.counters["files"] = bench::kDwgFiles;
}

// As the dialog runs it: window events in slices.
void BM_NameSearch(benchmark::State &state)
{
    SlicedYield yield;
    runNameSearch(state, std::ref(yield));
}
BENCHMARK(BM_NameSearch)->Unit(benchmark::kMillisecond)->UseRealTime();

// Window events at every entry.
void BM_NameSearchEventsEveryEntry(benchmark::State &state)
{
    runNameSearch(state, [] { QCoreApplication::processEvents(); });
}
BENCHMARK(BM_NameSearchEventsEveryEntry)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_find_iname(benchmark::State &state)
{
    bench::runFindIname(state, g_root);
}
BENCHMARK(BM_find_iname)->Unit(benchmark::kMillisecond)->UseRealTime();

SearchStatement disciplineSearch()
{
    SearchStatement statement;
    statement.addContains(11, QStringLiteral("结构"));
    return statement;
}

SearchStatement designerAndDatesSearch()
{
    SearchStatement statement;
    statement.addContains(1, QStringLiteral("设计人3"));
    statement.addIssueDate(QDate(2003, 1, 1), QDate(2004, 12, 31));
    return statement;
}

void runThroughSqlite3(benchmark::State &state, const SearchStatement &search)
{
    const Sql statement = search.statement();
    bench::runSqlite3(state, g_catalogue, bench::literalSql(statement.sql, statement.values));
}

void BM_AttributeSearchDiscipline(benchmark::State &state)
{
    const SearchStatement statement = disciplineSearch();
    for (auto _ : state) {
        const QSet<QString> matches = matchSet(attributeMatches(g_catalogue, statement));
        if (matches.size() != kRecords / 10)
            state.SkipWithError("wrong count");
    }
}
BENCHMARK(BM_AttributeSearchDiscipline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AttributeSearchDiscipline_sqlite3Command(benchmark::State &state)
{
    runThroughSqlite3(state, disciplineSearch());
}
BENCHMARK(BM_AttributeSearchDiscipline_sqlite3Command)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AttributeSearchDesignerAndDates(benchmark::State &state)
{
    const SearchStatement statement = designerAndDatesSearch();
    for (auto _ : state) {
        const QSet<QString> matches = matchSet(attributeMatches(g_catalogue, statement));
        benchmark::DoNotOptimize(matches.size());
    }
}
BENCHMARK(BM_AttributeSearchDesignerAndDates)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AttributeSearchDesignerAndDates_sqlite3Command(benchmark::State &state)
{
    runThroughSqlite3(state, designerAndDatesSearch());
}
BENCHMARK(BM_AttributeSearchDesignerAndDates_sqlite3Command)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const char *tmp = std::getenv("TMPDIR");
    const QString base = QString::fromLocal8Bit(tmp && *tmp ? tmp : "/tmp") + QStringLiteral("/bench-search-")
                         + QString::number(::getpid());
    g_root = base + QStringLiteral("/tree");
    g_catalogue = base + QStringLiteral("/imageDB.dat");
    bench::makeTree(g_root);
    makeCatalogue(g_catalogue);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(base).removeRecursively();
    return 0;
}
