// SPDX-License-Identifier: MIT
#include "atomicfile.h"

#include "platform/wholefile/leftovers.h"
#include "platform/wholefile/wholefile.h"

#include <QFile>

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

// ".user.reg." for ".../user.reg": the hive's own temporaries, which a
// sweep of the folder can tell from the other hive's.
QByteArray temporaryPrefixOf(const QByteArray &path)
{
    return '.' + path.mid(path.lastIndexOf('/') + 1) + '.';
}

// Private to the user (0600), and synced: a hive lost to a power cut would
// lose the user's settings. No name until it is whole, and then a rename
// over the old hive, which leaves no copy of it under another name.
wholefile::Options hiveOptions(const QByteArray &prefix)
{
    return {.sync = true, .unnamed = true, .mode = 0600, .temporaryPrefix = prefix};
}

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

int openRetrying(const QByteArray &path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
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
    const QByteArray name = QFile::encodeName(path);
    const QByteArray prefix = temporaryPrefixOf(name);
    const wholefile::Result written = wholefile::write(name, bytes, hiveOptions(prefix));
    if (!written) {
        errno = written.error;
        *error = systemError(QStringLiteral("cannot replace"), path);
        return false;
    }
    return true;
}

int removeLeftovers(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const QByteArray prefix = temporaryPrefixOf(name);
    return wholefile::removeLeftovers(folderOf(name), wholefile::temporaryNamesOf(hiveOptions(prefix)),
                                      std::chrono::seconds(0));
}

} // namespace reg
