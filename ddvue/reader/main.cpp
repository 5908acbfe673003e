// SPDX-License-Identifier: MIT
// ddvueread — reads one DXF file for the drawing viewer control and hands
// the drawing back on its standard output (see backends/readeranswer.h):
//
//   ddvueread dxf|converted-dwg NAME
//
// NAME is the file name's bytes, base64-coded, so that any name the kernel
// holds arrives as it is. "converted-dwg" says the DXF was written by the
// DWG converter (whose layer states are not the drawing's).
//
// The control starts this program for every drawing and ends it when the
// user cancels or the time limit passes: GDAL's DXF driver runs here, never
// in the control's process. Exit status 0 means an answer was written
// (a drawing or the reason there is none); 2 a wrong call.

#include "ddvue/backends/dxfreader.h"
#include "ddvue/backends/readeranswer.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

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

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "dxf") != 0 && std::strcmp(argv[1], "converted-dwg") != 0)) {
        std::fprintf(stderr, "usage: ddvueread dxf|converted-dwg NAME-IN-BASE64\n");
        return 2;
    }
    const bool convertedDwg = std::strcmp(argv[1], "converted-dwg") == 0;
    const QByteArray name = QByteArray::fromBase64(argv[2]);
    const int fd = takeAnswerChannel();
    if (fd < 0)
        return 2;

    bool written = false;
    if (name.isEmpty() || !isRegularFile(name)) {
        written = answer(fd, Kind::Refused, "not a regular file");
    } else {
        const ddvue::DxfRead read = ddvue::readDxf(name, convertedDwg);
        written = read.drawing ? answer(fd, Kind::Drawing, read.drawing->serialise())
                               : answer(fd, Kind::Refused, read.error.toUtf8());
    }
    // What is left to free is the drawing; the process's end frees it
    // faster than its destructors would.
    std::fflush(stderr);
    ::_exit(written ? 0 : 1);
}
