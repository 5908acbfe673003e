// SPDX-License-Identifier: MIT
// File.FindFiles with IncludeSubDir over a generated tree of 100 000 files
// (1 000 folders three levels deep, 100 files each, a quarter of them
// drawings in either letter case), measured side by side with
// `find DIR -iname '*.dwg'` on the same tree, whose output goes to /dev/null.
//
//   build/bench/bench_findfiles [--benchmark_repetitions=5]
//
// The tree is made in $TMPDIR (or /tmp) and removed at the end.

#include "utility/core/file.h"

#include <QDir>
#include <QFile>

#include "support/filetree.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

QString g_root;

void BM_FindFiles(benchmark::State &state)
{
    com::ComPtr<brantel::File> file(new brantel::File());
    for (auto _ : state) {
        auto found = com::newCollection();
        file->FindFiles(g_root, found, brantel::FindFileConstants::IncludeSubDir, QStringLiteral("*.dwg"), false);
        if (found->Count() != bench::kDwgFiles)
            state.SkipWithError("wrong count");
    }
    state.counters["files"] = bench::kDwgFiles;
}
BENCHMARK(BM_FindFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_find_iname(benchmark::State &state)
{
    bench::runFindIname(state, g_root);
}
BENCHMARK(BM_find_iname)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const char *tmp = std::getenv("TMPDIR");
    g_root = QString::fromLocal8Bit(tmp && *tmp ? tmp : "/tmp") + QStringLiteral("/bench-findfiles-")
           + QString::number(::getpid());
    bench::makeTree(g_root);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(g_root).removeRecursively();
    return 0;
}
