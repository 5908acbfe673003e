// SPDX-License-Identifier: MIT
// Start-up to an idle window: sketra's first start (a new user, an empty
// profile: the libraries are registered and the settings written) and a
// later start (the profile an earlier start left), side by side with a
// minimal Qt window program in the same run. Each program runs as a
// process on the display of the environment (offscreen when there is
// none) and prints "idle" once its window is up and idle
// (SKETRA_QUIT_WHEN_IDLE for sketra); the time runs from starting the
// process to that line. Closing is not timed. Each start of sketra follows
// a start of the minimal window, and the counters give that reference's
// time and the ratio of the two, pair by pair.
//
//   build/bench/bench_startup [--benchmark_repetitions=5]
//
// sketra runs from a copy of build/bin in $TMPDIR (or /tmp), with its
// profile folders beside it and an empty desktop folder to start in; all
// are removed at the end.
//
// The start after a large paste with records that was killed at its end
// (2,000 files copied, none of their records yet, the journal's 2,000
// entries open), which the start settles before the window shows: each
// such start follows a normal later start of the same profile, and the
// counters give that start's mean time and the ratio of the two, pair by
// pair.

#include "main/catalogue/catalogue.h"
#include "main/catalogue/journal.h"
#include "platform/sqlite/transaction.h"
#include "programfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct World {
    QTemporaryDir root;
    QString program;
    QString problem;
};

World *g_world = nullptr;

// Runs `program` with the environment changed by `env`, until it prints
// "idle"; returns the seconds to that line, or a negative number when it
// ended or hung first. The process is then left to close and reaped.
double secondsToIdle(const QString &program, const std::map<std::string, std::string> &env)
{
    std::vector<std::string> entries;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!env.count(entry.substr(0, entry.find('='))))
            entries.push_back(entry);
    }
    for (const auto &[key, value] : env)
        entries.push_back(key + '=' + value);
    std::vector<char *> envp;
    for (std::string &e : entries)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const QByteArray path = QFile::encodeName(program);
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path.constData(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    double seconds = -1;
    if (rc == 0) {
        std::string seen;
        pollfd p{out[0], POLLIN, 0};
        while (seen.find("idle\n") == std::string::npos && ::poll(&p, 1, 60000) > 0) {
            char buf[64];
            const ssize_t n = ::read(out[0], buf, sizeof buf);
            if (n <= 0)
                break;
            seen.append(buf, size_t(n));
        }
        if (seen.find("idle\n") != std::string::npos)
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        else
            ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
    ::close(out[0]);
    return seconds;
}

// A user's folders under `home`: the profile and runtime folders and the
// desktop the program starts in.
std::map<std::string, std::string> userFolders(const QString &home)
{
    for (const char *sub : {"config", "cache", "data", "Desktop"})
        QDir().mkpath(home + u'/' + QLatin1String(sub));
    QDir().mkpath(home + QStringLiteral("/run"));
    QFile::setPermissions(home + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    std::map<std::string, std::string> env{
        {"HOME", home.toStdString()},
        {"XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toStdString()},
        {"XDG_CACHE_HOME", (home + QStringLiteral("/cache")).toStdString()},
        {"XDG_DATA_HOME", (home + QStringLiteral("/data")).toStdString()},
        {"XDG_RUNTIME_DIR", (home + QStringLiteral("/run")).toStdString()},
        {"SKETRA_QUIT_WHEN_IDLE", "1"},
        // A message box would wait for a user: it is logged and answered.
        {"SKETRA_PROMPT_LOG", (home + QStringLiteral("/prompts.log")).toStdString()},
    };
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        env["QT_QPA_PLATFORM"] = "offscreen";
    return env;
}

// Times the program's start; with `reference`, the minimal window starts
// right before each of them, and the counters give its mean time and the
// mean of the ratios pair by pair (which holds on a machine whose speed
// drifts).
void measure(benchmark::State &state, const QString &program, const std::map<std::string, std::string> &env,
             const std::function<void()> &beforeEach = {}, bool reference = true)
{
    const auto referenceEnv = userFolders(g_world->root.path() + QStringLiteral("/minimal"));
    double referenceSum = 0;
    double ratioSum = 0;
    for (auto _ : state) {
        if (beforeEach)
            beforeEach();
        const double before = reference ? secondsToIdle(QStringLiteral(SKETRA_MINIMAL_WINDOW), referenceEnv) : 1;
        const double seconds = secondsToIdle(program, env);
        if (seconds < 0 || before < 0) {
            state.SkipWithError("a program ended or hung before it was idle");
            return;
        }
        state.SetIterationTime(seconds);
        referenceSum += before;
        ratioSum += seconds / before;
    }
    if (reference && state.iterations() > 0) {
        state.counters["minimal_window_ms"] = 1000 * referenceSum / double(state.iterations());
        state.counters["ratio"] = ratioSum / double(state.iterations());
    }
}

void BM_Start_MinimalQtWindow(benchmark::State &state)
{
    const QString home = g_world->root.path() + QStringLiteral("/minimal");
    measure(state, QStringLiteral(SKETRA_MINIMAL_WINDOW), userFolders(home), {}, false);
}
BENCHMARK(BM_Start_MinimalQtWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

void BM_Start_Sketra_First(benchmark::State &state)
{
    if (!g_world->problem.isEmpty()) {
        state.SkipWithError(g_world->problem.toStdString().c_str());
        return;
    }
    const QString home = g_world->root.path() + QStringLiteral("/new-user");
    const auto env = userFolders(home);
    const QString config = home + QStringLiteral("/config");
    measure(state, g_world->program, env, [&] {
        // Not timed: every start is a new user's.
        QDir(config).removeRecursively();
        QDir().mkpath(config);
    });
}
BENCHMARK(BM_Start_Sketra_First)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

void BM_Start_Sketra_Later(benchmark::State &state)
{
    if (!g_world->problem.isEmpty()) {
        state.SkipWithError(g_world->problem.toStdString().c_str());
        return;
    }
    const QString home = g_world->root.path() + QStringLiteral("/user");
    const auto env = userFolders(home);
    if (secondsToIdle(g_world->program, env) < 0) {  // the first start, not timed
        state.SkipWithError("the first start failed");
        return;
    }
    measure(state, g_world->program, env);
}
BENCHMARK(BM_Start_Sketra_Later)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

constexpr int PastedFiles = 2000;

QString pastedName(int i)
{
    return QStringLiteral("s%1.dwg").arg(i, 4, 10, QChar(u'0'));
}

// The sources with their records and the copies, once.
bool makePaste(const QString &catalogue, const QString &from, const QString &to)
{
    QDir().mkpath(from);
    QDir().mkpath(to);
    sketra::catalogue::Catalogue c(catalogue);
    sqlite::Transaction all(c.database());
    for (int i = 0; i < PastedFiles; ++i) {
        for (const QString &folder : {from, to}) {
            QFile f(folder + pastedName(i));
            if (!f.open(QIODevice::WriteOnly))
                return false;
            f.write(QByteArray::number(i));
        }
        c.writeRecord(from + pastedName(i), {{sketra::catalogue::Column::Fid, 1},
                                             {sketra::catalogue::Column::Fname, from + pastedName(i)},
                                             {sketra::catalogue::Column::F1, pastedName(i)}});
    }
    all.commit();
    return true;
}

// What the killed paste left: the copies without records, the journal's
// entries open.
void killPaste(const QString &catalogue, const QString &from, const QString &to)
{
    using sketra::catalogue::JournalEntry;
    sketra::catalogue::Catalogue c(catalogue);
    QList<JournalEntry> entries;
    QStringList copies;
    for (int i = 0; i < PastedFiles; ++i) {
        entries.append({JournalEntry::Kind::Copy, from + pastedName(i), to + pastedName(i), to, std::nullopt});
        copies << to + pastedName(i);
    }
    c.remove(copies);
    sketra::catalogue::Journal(c).open(entries);
}

void BM_Start_Sketra_AfterKilledPaste(benchmark::State &state)
{
    if (!g_world->problem.isEmpty()) {
        state.SkipWithError(g_world->problem.toStdString().c_str());
        return;
    }
    const QString home = g_world->root.path() + QStringLiteral("/killed-paste");
    const auto env = userFolders(home);
    const QString catalogue = QFileInfo(g_world->program).path() + QStringLiteral("/imageDB.dat");
    const QString from = home + QStringLiteral("/from/");
    const QString to = home + QStringLiteral("/to/");
    if (!makePaste(catalogue, from, to) || secondsToIdle(g_world->program, env) < 0) {
        state.SkipWithError("the paste could not be made or the first start failed");
        return;
    }
    double normalSum = 0;
    double ratioSum = 0;
    for (auto _ : state) {
        const double normal = secondsToIdle(g_world->program, env);
        killPaste(catalogue, from, to);
        const double seconds = secondsToIdle(g_world->program, env);
        if (seconds < 0 || normal < 0) {
            state.SkipWithError("a start ended or hung before it was idle");
            return;
        }
        state.SetIterationTime(seconds);
        normalSum += normal;
        ratioSum += seconds / normal;
    }
    if (state.iterations() > 0) {
        state.counters["normal_start_ms"] = 1000 * normalSum / double(state.iterations());
        state.counters["ratio_to_normal"] = ratioSum / double(state.iterations());
    }
}
BENCHMARK(BM_Start_Sketra_AfterKilledPaste)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2);

} // namespace

int main(int argc, char **argv)
{
    World world;
    g_world = &world;
    world.program = world.root.path() + QStringLiteral("/program/sketra");
    QDir().mkpath(world.root.path() + QStringLiteral("/program"));
    // What the program's folder holds to start: the same files as the tests copy.
    for (const QString &name : sketra::test::ProgramFiles + sketra::test::ProgramDataFiles) {
        const QString source = QStringLiteral(SKETRA_BIN_DIR "/") + name;
        const QString target = world.root.path() + QStringLiteral("/program/") + name;
        if (!QFile::copy(source, target)) {
            world.problem = QStringLiteral("cannot copy ") + source;
            break;
        }
        QFile::setPermissions(target, QFile::permissions(source) | QFile::WriteOwner);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_world = nullptr;
    return 0;
}
