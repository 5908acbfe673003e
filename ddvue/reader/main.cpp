// SPDX-License-Identifier: MIT
// ddvueread — reads one DXF file for the drawing viewer control and hands
// the drawing back on its standard output (see ddvue/backends/readeranswer.h):
//
//   ddvueread [--memory-limit BYTES] dxf|converted-dwg NAME
//
// NAME is the file name's bytes, base64-coded, so that any name the kernel
// holds arrives as it is. "converted-dwg" says the DXF was written by the
// DWG converter (whose layer states are not the drawing's).
//
// The control starts this program for every drawing and ends it when the
// user cancels or the time limit passes: GDAL's DXF driver runs here, never
// in the control's process. What reading may add to its address space is
// limited (to BYTES, or by default to a quarter of the machine's memory, at
// most 4 GB), so that no drawing takes the machine's memory: a drawing that
// needs more is refused as too large. Exit status 0 means an answer was written (a drawing or the
// reason there is none); 2 a wrong call.

#include "ddvue/backends/readeranswer.h"
#include "ddvue/dxf/dxfreader.h"
#include "ddvue/dxf/gdalsession.h"
#include "ddvue/dxf/memorybudget.h"

#include <QFile>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using ddvue::readeranswer::Kind;

// The answer's own descriptor: standard output is pointed at standard error
// before GDAL runs, so nothing that a library prints can break the answer.
int takeAnswerChannel()
{
    const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (fd < 0)
        return fd;
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    // Written to the end, however the caller made the channel.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // A drawing of some megabytes crosses in fewer, larger pieces.
    ::fcntl(fd, F_SETPIPE_SZ, 1 << 20);
    return fd;
}

bool answer(int fd, Kind kind, const QByteArray &payload)
{
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle))
        return false;
    const QByteArray head = ddvue::readeranswer::header(kind, quint64(payload.size()));
    return out.write(head) == head.size() && out.write(payload) == payload.size();
}

// A regular file, looked at without waiting on a FIFO or a device.
bool isRegularFile(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular;
}

Kind kindOf(ddvue::Refusal refusal)
{
    switch (refusal) {
    case ddvue::Refusal::TooManyEntities:
        return Kind::TooLarge;
    case ddvue::Refusal::TooMuchMemory:
        return Kind::OutOfMemory;
    case ddvue::Refusal::Unreadable:
        break;
    }
    return Kind::Refused;
}

// The answer for memory run out, made while there was memory: when an
// allocation fails, it is written as it is and the program ends.
int answerFd = -1;
QByteArray outOfMemoryAnswer;

[[noreturn]] void outOfMemory()
{
    const char *p = outOfMemoryAnswer.constData();
    qsizetype left = outOfMemoryAnswer.size();
    while (left > 0) {
        const ssize_t n = ::write(answerFd, p, size_t(left));
        if (n <= 0)
            break;
        p += n;
        left -= n;
    }
    ::_exit(left == 0 ? 0 : 1);
}

qint64 defaultMemoryLimit()
{
    constexpr qint64 most = qint64(4) << 30;
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return most;
    return std::min(most, qint64(pages) * pageSize / 4);
}

// From here on, an allocation that takes the address space more than
// `bytes` past what it is now fails.
void limitMemory(qint64 bytes)
{
    const QByteArray why = "reading the drawing needs more than the reader's " + QByteArray::number(bytes >> 20)
                           + " MB of memory";
    outOfMemoryAnswer = ddvue::readeranswer::header(Kind::OutOfMemory, quint64(why.size())) + why;
    std::set_new_handler([] { outOfMemory(); });
    // GDAL's own allocations that must not fail end the program through it.
    ddvue::setFatalOutOfMemoryHandler([] { outOfMemory(); });
    const rlim_t most = rlim_t(ddvue::addressSpaceUsed() + bytes);
    const rlimit limit{most, most};
    ::setrlimit(RLIMIT_AS, &limit);
}

} // namespace

int main(int argc, char **argv)
{
    qint64 memoryLimit = defaultMemoryLimit();
    bool called = true;
    if (argc == 5 && std::strcmp(argv[1], "--memory-limit") == 0) {
        char *end = nullptr;
        memoryLimit = std::strtoll(argv[2], &end, 10);
        called = end && !*end && memoryLimit > 0;
        argv += 2;
        argc -= 2;
    }
    if (!called || argc != 3 || (std::strcmp(argv[1], "dxf") != 0 && std::strcmp(argv[1], "converted-dwg") != 0)) {
        std::fprintf(stderr, "usage: ddvueread [--memory-limit BYTES] dxf|converted-dwg NAME-IN-BASE64\n");
        return 2;
    }
    const bool convertedDwg = std::strcmp(argv[1], "converted-dwg") == 0;
    const QByteArray name = QByteArray::fromBase64(argv[2]);
    const int fd = takeAnswerChannel();
    if (fd < 0)
        return 2;
    answerFd = fd;
    limitMemory(memoryLimit);

    bool written = false;
    if (name.isEmpty() || !isRegularFile(name)) {
        written = answer(fd, Kind::Refused, "not a regular file");
    } else {
        try {
            const ddvue::DxfRead read = ddvue::readDxf(name, convertedDwg);
            written = read.drawing ? answer(fd, Kind::Drawing, read.drawing->serialise())
                                   : answer(fd, kindOf(read.refusal), read.error.toUtf8());
        } catch (const std::bad_alloc &) {
            // Qt's containers say so by throwing.
            outOfMemory();
        }
    }
    // What is left to free is the drawing; the process's end frees it
    // faster than its destructors would.
    std::fflush(stderr);
    ::_exit(written ? 0 : 1);
}
