// SPDX-License-Identifier: MIT
#include "fileio.h"

#include "platform/wholefile/wholefile.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace brantel::fileio {

// Moves whole files between paths and memory, or from path to path, through descriptors that close
// themselves. Reading and copying both start at openRegular, which turns away whatever is not a
// regular file and can hand back the file's status for its size, mode and times. Both ways of
// writing leave the replacement of the target to wholefile; a copy gives it a callback that fills
// the new file. Failed opens and reads are reported through errno, so callers should look at it
// before making other calls.
Fd &Fd::operator=(Fd &&o) noexcept
{
    // Without this test a self-move would close the descriptor and then take the closed number
    // back.
    if (this != &o) {
        if (m_fd >= 0)
            ::close(m_fd);
        // The source gives up its descriptor here, so only one of the two objects closes it.
        m_fd = o.release();
    }
    return *this;
}

Fd::~Fd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    // The root keeps its slash: "/a.dwg" gives "/", while "/d/a.dwg" gives "/d".
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

Fd openRegular(const QByteArray &path, int flags, struct stat *st)
{
    struct stat local{};
    struct stat &s = st ? *st : local;
    if (path.isEmpty()) {
        // No system call has run yet for an empty path, so errno is set by hand to keep the
        // failure readable.
        errno = ENOENT;
        return {};
    }
    // Non-blocking, so that a fifo cannot hold the open; switched back after.
    Fd fd(::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd)
        return {};
    if (::fstat(fd.get(), &s) != 0)
        return {};
    // The check uses the open descriptor, not the path, so it judges the very file that will be
    // read even if the name is changed meanwhile.
    if (!S_ISREG(s.st_mode)) {
        errno = S_ISDIR(s.st_mode) ? EISDIR : EINVAL;
        return {};
    }
    ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Starts at the current offset of both descriptors and runs to the end of input, which lets
// copyOver use it to finish a copy that is already partly done.
bool pump(int from, int to)
{
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(from, buf, sizeof buf);
        // A signal that interrupts the read before any data arrives is no failure; the read is
        // simply tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        if (wholefile::writeAll(to, QByteArrayView(buf, n)) != 0)
            return false;
    }
}

std::optional<QByteArray> readAll(const QByteArray &path)
{
    struct stat st{};
    Fd fd = openRegular(path, O_RDONLY, &st);
    if (!fd)
        return std::nullopt;
    QByteArray out;
    // The size is only a hint for the allocation. The loop reads until the end, so a file that has
    // grown since, or that reports size 0, still comes back whole.
    out.reserve(qsizetype(st.st_size));
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        // An empty file ends here at once and gives an empty array, which differs from the nullopt
        // of a failure.
        if (n == 0)
            return out;
        out.append(buf, n);
    }
}

bool replaceWith(const QByteArray &target, const QByteArray &bytes, std::optional<mode_t> mode)
{
    return bool(wholefile::write(target, bytes, {.sync = true, .unnamed = true, .mode = mode}));
}

bool copyOver(const QByteArray &source, const QByteArray &target)
{
    struct stat st{};
    Fd in = openRegular(source, O_RDONLY, &st);
    if (!in)
        return false;
    const auto copy = [&](int out) {
        // The kernel copies within a file system without passing the bytes
        // through us; anything it declines goes the plain way.
        qint64 left = st.st_size;
        // With null offsets each call advances both file positions. If the kernel copies 60 of 100
        // bytes and then declines, pump carries on with the remaining 40.
        while (left > 0) {
            const ssize_t n = ::copy_file_range(in.get(), nullptr, out, nullptr, size_t(left), 0);
            if (n <= 0)
                break;
            left -= n;
        }
        // The rest, and whatever the file grew by since its size was read.
        if (!pump(in.get(), out))
            return errno ? errno : EIO;
        // The times go on after the last write, because writing would move the modification time
        // again.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        return ::futimens(out, times) == 0 ? 0 : errno;
    };
    // The mask removes the file type from the mode and keeps the permission and set-id bits:
    // 0100644 becomes 0644.
    return bool(wholefile::writeWith(target, copy, {.unnamed = true, .mode = mode_t(st.st_mode & 07777)}));
}

} // namespace brantel::fileio
