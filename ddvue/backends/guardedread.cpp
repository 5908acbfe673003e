/*
 * Runs readDxf in a forked child and carries its result back through a pipe. The child writes one
 * answer and exits; the parent collects bytes until the pipe closes or the limit passes, kills a
 * late child, reaps it and only then decodes. The first byte of the answer settles whether a
 * drawing or an error text follows.
 */
#include "guardedread.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace ddvue {

namespace {

// The child's answer: one byte (1 a drawing follows, 0 an error text
// follows), then the bytes.
void answer(int fd, const DxfRead &read)
{
    QByteArray bytes;
    if (read.drawing)
        bytes = '\1' + read.drawing->serialise();
    else
        bytes = '\0' + read.error.toUtf8();
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    // A pipe may take only part of the bytes at a time, so the rest is offered again.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        p += n;
        left -= n;
    }
}

} // namespace

GuardedRead readDxfGuarded(const QByteArray &fileName, bool everyLayer, std::chrono::milliseconds limit)
{
    GuardedRead result;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        result.error = QStringLiteral("no pipe");
        return result;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        result.error = QStringLiteral("no child process");
        return result;
    }
    if (pid == 0) {
        ::close(fds[0]);
        // Followed by _exit, which ends the child without running the exit handlers and static
        // destructors inherited from the parent.
        answer(fds[1], readDxf(fileName, everyLayer));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray bytes;
    QElapsedTimer clock;
    clock.start();
    char buffer[1 << 16];
    for (;;) {
        // Counted from the start, so an answer trickling in cannot stretch the limit.
        const qint64 left = limit.count() - clock.elapsed();
        if (left <= 0) {
            result.timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::min<qint64>(left, 1000)));
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is the end of the pipe, seen only because the parent has closed its own copy of the
        // writing end.
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    ::close(fds[0]);
    // Before waitpid, which would otherwise wait for a child that may never end.
    if (result.timedOut)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (result.timedOut) {
        result.error = QStringLiteral("the reader took longer than its limit");
        return result;
    }
    if (bytes.startsWith('\1'))
        result.drawing = Drawing::deserialise(bytes.mid(1));
    else
        result.error = QString::fromUtf8(bytes.mid(1));
    // Covers an empty answer as well as a drawing that deserialise rejects.
    if (!result.drawing && result.error.isEmpty())
        result.error = QStringLiteral("the reader ended without an answer");
    return result;
}

} // namespace ddvue
