// SPDX-License-Identifier: MIT
// MD5.FromFile of a 1 GiB file, measured side by side with `md5sum` on the
// same file, whose output goes to /dev/null. Both read the file from the page
// cache: it has just been written.
//
//   build/bench/bench_md5 [--benchmark_repetitions=5]
//
// The file is made in $TMPDIR (or /tmp) and removed at the end.

#include "support/command.h"
#include "utility/extras/md5.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include <unistd.h>

namespace {

constexpr qint64 kFileSize = qint64(1) << 30;

QString g_file;
QString g_expected;

bool makeFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Bytes that do not repeat from one mebibyte to the next.
    std::vector<quint64> block((1 << 20) / sizeof(quint64));
    quint64 x = 0x9E3779B97F4A7C15ull;
    for (qint64 written = 0; written < kFileSize; written += qint64(block.size() * sizeof(quint64))) {
        for (quint64 &v : block) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            v = x;
        }
        if (f.write(reinterpret_cast<const char *>(block.data()), qint64(block.size() * sizeof(quint64))) < 0)
            return false;
    }
    return true;
}

void BM_FromFile(benchmark::State &state)
{
    com::ComPtr<brantel::MD5> md5(new brantel::MD5());
    for (auto _ : state) {
        const QString digest = md5->FromFile(g_file);
        if (digest.size() != 32)
            state.SkipWithError("no digest");
        if (g_expected.isEmpty())
            g_expected = digest;
        else if (digest != g_expected)
            state.SkipWithError("digests differ");
    }
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_FromFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_md5sum(benchmark::State &state)
{
    bench::runEachIteration(state, {"md5sum", QFile::encodeName(g_file)});
    state.SetBytesProcessed(state.iterations() * kFileSize);
}
BENCHMARK(BM_md5sum)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    const char *tmp = std::getenv("TMPDIR");
    const QString folder = QString::fromLocal8Bit(tmp && *tmp ? tmp : "/tmp") + QStringLiteral("/bench-md5-")
                         + QString::number(::getpid());
    QDir().mkpath(folder);
    g_file = folder + QStringLiteral("/drawing.bin");
    int rc = 1;
    if (makeFile(g_file)) {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        rc = 0;
    }
    QDir(folder).removeRecursively();
    return rc;
}
