// SPDX-License-Identifier: MIT
#include "atomicfile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace reg {

namespace {

QString systemError(const QString &what, const QString &path)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

int openRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

ReadResult readWholeFile(const QString &path, QByteArray *bytes, QString *error)
{
    const int fd = openRetrying(QFile::encodeName(path), O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        *error = systemError(QStringLiteral("cannot open"), path);
        return ReadResult::Failed;
    }
    QByteArray out;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = systemError(QStringLiteral("cannot read"), path);
            ::close(fd);
            return ReadResult::Failed;
        }
        if (n == 0)
            break;
        out.append(buf, n);
    }
    ::close(fd);
    *bytes = out;
    return ReadResult::Ok;
}

bool replaceFile(const QString &path, const QByteArray &bytes, QString *error)
{
    const QString temp = path + QStringLiteral(".tmp");
    const QByteArray nativeTemp = QFile::encodeName(temp);
    const int fd = openRetrying(nativeTemp, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        *error = systemError(QStringLiteral("cannot create"), temp);
        return false;
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        *error = systemError(QStringLiteral("cannot write"), temp);
        ::close(fd);
        ::unlink(nativeTemp.constData());
        return false;
    }
    if (::close(fd) != 0) {
        *error = systemError(QStringLiteral("cannot write"), temp);
        ::unlink(nativeTemp.constData());
        return false;
    }
    if (::rename(nativeTemp.constData(), QFile::encodeName(path).constData()) != 0) {
        *error = systemError(QStringLiteral("cannot replace"), path);
        ::unlink(nativeTemp.constData());
        return false;
    }
    // The rename itself must reach the disk too, or a crash could bring the
    // old file back after the caller was told the write succeeded.
    const int dir = openRetrying(QFile::encodeName(QFileInfo(path).absolutePath()), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace reg
