// SPDX-License-Identifier: MIT
#include "command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Starts a child process for each benchmark iteration and waits for it to end, so an iteration
// spans the program's start-up, work and exit.
extern char **environ;

namespace bench {

void runEachIteration(benchmark::State &state, const std::vector<QByteArray> &argv)
{
    // The pointers borrow argv's bytes, so argv must stay unchanged while the loop runs; the
    // closing null ends the list for posix_spawnp.
    std::vector<char *> args;
    for (const QByteArray &a : argv)
        args.push_back(const_cast<char *>(a.constData()));
    args.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0) {
            state.SkipWithError(("cannot start " + argv[0]).constData());
            break;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
    }
}

} // namespace bench
