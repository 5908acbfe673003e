// SPDX-License-Identifier: MIT
#include "programstart.h"

#include "fileio.h"

#include "platform/filenames/fileinfo.h"

#include <QList>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace brantel {

namespace {

// argv for the kernel: the program, then the arguments, then a null.
class ArgumentVector {
public:
    ArgumentVector(const QByteArray &program, const std::vector<QByteArray> &arguments) : m_bytes(arguments)
    {
        m_bytes.insert(m_bytes.begin(), program);
        for (QByteArray &b : m_bytes)
            m_pointers.push_back(b.data());
        m_pointers.push_back(nullptr);
    }
    char *const *get() const { return m_pointers.data(); }

private:
    std::vector<QByteArray> m_bytes;
    std::vector<char *> m_pointers;
};

void reap(pid_t pid)
{
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace

QByteArray findProgram(const QByteArray &name)
{
    if (name.isEmpty() || name.contains('/'))
        return name;
    const char *path = std::getenv("PATH");
    const QByteArray folders = path ? QByteArray(path) : QByteArrayLiteral("/usr/local/bin:/usr/bin:/bin");
    for (const QByteArray &folder : folders.split(':')) {
        // An empty entry would mean the current folder, which is never searched.
        if (folder.isEmpty())
            continue;
        const QByteArray candidate = folder + '/' + name;
        if (filenames::isProgramAt(AT_FDCWD, candidate.constData()))
            return candidate;
    }
    return {};
}

StartOutcome runAndWait(const QByteArray &program, const std::vector<QByteArray> &arguments)
{
    const ArgumentVector argv(program, arguments);
    pid_t pid = 0;
    // The C library reports a failed exec as the spawn's own result.
    if (const int error = ::posix_spawn(&pid, program.constData(), nullptr, nullptr, argv.get(), environ))
        return {error};
    reap(pid);
    return {};
}

StartOutcome startDetached(const QByteArray &program, const std::vector<QByteArray> &arguments)
{
    // Everything the children need is made before they exist: between fork
    // and exec only calls that are safe in a copy of a threaded process run.
    const ArgumentVector argv(program, arguments);
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return {errno};
    const fileio::Fd reading(report[0]);
    fileio::Fd writing(report[1]);

    const pid_t middle = ::fork();
    if (middle < 0)
        return {errno};
    if (middle == 0) {
        // The middle child leaves at once, so the program is handed to init
        // and never waits as a zombie of ours; a failed exec is written back
        // through the pipe, which a successful one closes.
        ::setsid();
        const pid_t program_pid = ::fork();
        if (program_pid == 0) {
            ::execve(program.constData(), argv.get(), environ);
            const int error = errno;
            [[maybe_unused]] const ssize_t n = ::write(report[1], &error, sizeof error);
            ::_exit(127);
        }
        if (program_pid < 0) {
            const int error = errno;
            [[maybe_unused]] const ssize_t n = ::write(report[1], &error, sizeof error);
        }
        ::_exit(0);
    }
    writing = fileio::Fd();
    reap(middle);
    int error = 0;
    ssize_t n;
    while ((n = ::read(reading.get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    return {n == ssize_t(sizeof error) ? error : 0};
}

} // namespace brantel
