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

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kFanOut = 10;          // folders per level, three levels
constexpr int kFilesPerFolder = 100; // in each of the 1 000 leaf folders
constexpr int kExpected = kFanOut * kFanOut * kFanOut * kFilesPerFolder / 2;

QString g_root;

const char *const kExtensions[] = {".dwg", ".DWG", ".dxf", ".bmp"};

void makeTree(const QString &root)
{
    for (int a = 0; a < kFanOut; ++a)
        for (int b = 0; b < kFanOut; ++b)
            for (int c = 0; c < kFanOut; ++c) {
                const QString folder = QStringLiteral("%1/层 %2/sub%3/图纸%4").arg(root).arg(a).arg(b).arg(c);
                QDir().mkpath(folder);
                for (int i = 0; i < kFilesPerFolder; ++i) {
                    const QByteArray name =
                        QFile::encodeName(folder + QStringLiteral("/part_%1").arg(i, 3, 10, QChar(u'0')))
                        + kExtensions[i % 4];
                    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
                    if (fd >= 0)
                        ::close(fd);
                }
            }
}

void BM_FindFiles(benchmark::State &state)
{
    com::ComPtr<brantel::File> file(new brantel::File());
    for (auto _ : state) {
        auto found = com::newCollection();
        file->FindFiles(g_root, found, brantel::FindFileConstants::IncludeSubDir, QStringLiteral("*.dwg"), false);
        if (found->Count() != kExpected)
            state.SkipWithError("wrong count");
    }
    state.counters["files"] = kExpected;
}
BENCHMARK(BM_FindFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_find_iname(benchmark::State &state)
{
    const QByteArray root = QFile::encodeName(g_root);
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char *argv[] = {const_cast<char *>("find"), const_cast<char *>(root.constData()),
                        const_cast<char *>("-iname"), const_cast<char *>("*.dwg"), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "find", &actions, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start find");
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
    }
}
BENCHMARK(BM_find_iname)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    const char *tmp = std::getenv("TMPDIR");
    g_root = QString::fromLocal8Bit(tmp && *tmp ? tmp : "/tmp") + QStringLiteral("/bench-findfiles-")
           + QString::number(::getpid());
    makeTree(g_root);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QDir(g_root).removeRecursively();
    return 0;
}
