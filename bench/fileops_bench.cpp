// SPDX-License-Identifier: MIT
// The file operations, without a window, each beside what the system's own
// commands take for the same files in the same run:
//
// - Delete: 1 000 selected files put into the trash with their 1 000
//   catalogue records (one statement) and their 1 000 list items, beside
//   `gio trash` of 1 000 such files (the files only).
// - Paste: 1 000 files of 4 KB pasted into an empty folder (the walk, the
//   journal and the copies), beside `cp -p` of the same files into an empty
//   folder; and one file of 1 GiB, beside `cp` of it. The commands are
//   started from argument vectors.
//
//   build/bench/bench_fileops [--benchmark_repetitions=5]
//
// Everything is made in $TMPDIR (or /tmp), the trash included: the data
// folder points there before the first call into GIO, so the user's own
// trash is never touched. All of it is removed at the end.

#include "main/browser/pagemodel.h"
#include "main/catalogue/catalogue.h"
#include "main/fileops/deletion.h"
#include "main/fileops/transfer.h"
#include "platform/ui/prompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <cstdlib>

#include <unistd.h>

namespace {

constexpr int kFiles = 1000;
constexpr int kFileBytes = 4096;

QString g_root;

class AlwaysYes final : public sketra::fileops::Questions {
public:
    sketra::fileops::RenameAnswer askNewName(const QString &, const QString &) override { return {}; }
    bool confirmDelete(const QStringList &) override { return true; }
    sketra::fileops::ReplaceAnswer askReplace(const QString &, const QString &) override
    {
        return sketra::fileops::ReplaceAnswer::Yes;
    }
};

class Silent final : public ui::Prompter {
public:
    ui::Answer ask(const ui::Prompt &prompt, QWidget *) override { return ui::defaultAnswer(prompt); }
};

void emptyFolder(const QString &folder)
{
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
}

// `count` files of `bytes` each in `folder` (made afresh); their paths.
QStringList makeFiles(const QString &folder, int count, int bytes)
{
    emptyFolder(folder);
    const QByteArray content(bytes, 'd');
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("图纸%1.dwg").arg(i, 4, 10, QChar(u'0'));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
        paths << path;
    }
    return paths;
}

QString freshCatalogue()
{
    const QString path = g_root + QStringLiteral("imageDB.dat");
    QFile::remove(path);
    QFile::copy(QStringLiteral(SKETRA_IMAGEDB), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

void BM_DeleteToTheTrashWithRecordsAndItems(benchmark::State &state)
{
    const QString folder = g_root + QStringLiteral("delete/");
    const QString trash = g_root + QStringLiteral("data/Trash");
    AlwaysYes questions;
    Silent prompter;
    sketra::fileops::NoProgress progress;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(trash).removeRecursively();
        const QStringList paths = makeFiles(folder, kFiles, 16);
        sketra::AppState app;
        app.ConnectionString = freshCatalogue();
        {
            // One transaction: a commit a record would make the setting up
            // outlast the runs many times.
            sketra::catalogue::Catalogue c(app.ConnectionString);
            c.transaction([&] {
                for (const QString &p : paths)
                    c.writeRecord(p, {{sketra::catalogue::Column::Fid, 1}, {sketra::catalogue::Column::Fname, p}});
            });
        }
        sketra::PageModel model(sketra::ListKind::Folder);
        QStringList keys;
        for (const QString &p : paths) {
            model.append({QFileInfo(p).fileName(), p, {}, {}, {}});
            keys << sketra::PageModel::keyOf(p);
        }
        state.ResumeTiming();

        const sketra::fileops::DeleteResult r =
            sketra::fileops::deleteFiles(app, paths, questions, progress, prompter, nullptr);
        model.removeByKeys(keys);
        if (r.deleted.size() != kFiles || model.rowCount() != 0)
            state.SkipWithError("not every file went");
    }
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_DeleteToTheTrashWithRecordsAndItems)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_gio_trash(benchmark::State &state)
{
    const QString folder = g_root + QStringLiteral("gio/");
    const QString trash = g_root + QStringLiteral("data/Trash");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(trash).removeRecursively();
        const QStringList paths = makeFiles(folder, kFiles, 16);
        state.ResumeTiming();

        const int rc = QProcess::execute(QStringLiteral("gio"), QStringList{QStringLiteral("trash")} + paths);
        if (rc != 0 || QDir(folder).entryList(QDir::Files).size() != 0)
            state.SkipWithError("gio trash failed");
    }
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_gio_trash)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

QString g_sources;
QStringList g_sourcePaths;

// Pastes `sources` (a copy) into `target`, made empty first, as often as
// the benchmark runs; the walk, the journal and the copies are timed.
void paste(benchmark::State &state, const QStringList &sources, const QString &target)
{
    AlwaysYes questions;
    Silent prompter;
    sketra::fileops::NoProgress progress;
    sketra::AppState app;
    app.ConnectionString = freshCatalogue();
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(target);
        state.ResumeTiming();

        const sketra::fileops::TransferPlan plan = sketra::fileops::planTransfer(
            sketra::fileops::Transfer::PasteCopy, sources, target, questions, prompter, nullptr);
        const QList<sketra::fileops::FileOutcome> out =
            sketra::fileops::runTransfer(app, sketra::fileops::Transfer::PasteCopy, plan.files, progress);
        if (out.size() != sources.size() || !out.back().arrived())
            state.SkipWithError("not every file arrived");
    }
}

void BM_PasteThousandSmallFiles(benchmark::State &state)
{
    paste(state, g_sourcePaths, g_root + QStringLiteral("paste/"));
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_PasteThousandSmallFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_cp_p(benchmark::State &state)
{
    const QString target = g_root + QStringLiteral("cp/");
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(target);
        state.ResumeTiming();

        const int rc = QProcess::execute(QStringLiteral("cp"),
                                         QStringList{QStringLiteral("-p"), QStringLiteral("-t"), target} + g_sourcePaths);
        if (rc != 0)
            state.SkipWithError("cp failed");
    }
    state.counters["files"] = kFiles;
}
BENCHMARK(BM_cp_p)->Unit(benchmark::kMillisecond)->UseRealTime();

// One file of 1 GiB, of data throughout (no holes).
QString g_large;

QString largeFile()
{
    if (!g_large.isEmpty())
        return g_large;
    g_large = g_root + QStringLiteral("large/图纸总汇.dwg");
    QDir().mkpath(g_root + QStringLiteral("large"));
    QFile f(g_large);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    QByteArray block(8 << 20, '\0');
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char((i * 131) >> 3);
    for (int i = 0; i < 128; ++i) {
        block[0] = char(i);
        f.write(block);
    }
    return g_large;
}

void BM_PasteOneGiB(benchmark::State &state)
{
    paste(state, {largeFile()}, g_root + QStringLiteral("paste-large/"));
    state.counters["bytes"] = double(qint64(1) << 30);
}
BENCHMARK(BM_PasteOneGiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_cp_OneGiB(benchmark::State &state)
{
    const QString target = g_root + QStringLiteral("cp-large/");
    const QString source = largeFile();
    for (auto _ : state) {
        state.PauseTiming();
        emptyFolder(target);
        state.ResumeTiming();

        const int rc = QProcess::execute(QStringLiteral("cp"), QStringList{QStringLiteral("-t"), target, source});
        if (rc != 0)
            state.SkipWithError("cp failed");
    }
    state.counters["bytes"] = double(qint64(1) << 30);
}
BENCHMARK(BM_cp_OneGiB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    const char *tmp = std::getenv("TMPDIR");
    g_root = QString::fromLocal8Bit(tmp && *tmp ? tmp : "/tmp") + QStringLiteral("/bench-fileops-")
           + QString::number(::getpid()) + u'/';
    QDir().mkpath(g_root + QStringLiteral("data"));
    QDir().mkpath(g_root + QStringLiteral("home"));
    // GIO reads these once, at its first use: the trash lives in here.
    qputenv("XDG_DATA_HOME", QFile::encodeName(g_root + QStringLiteral("data")));
    qputenv("HOME", QFile::encodeName(g_root + QStringLiteral("home")));
    g_sources = g_root + QStringLiteral("sources/");
    g_sourcePaths = makeFiles(g_sources, kFiles, kFileBytes);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(g_root).removeRecursively();
    return 0;
}
