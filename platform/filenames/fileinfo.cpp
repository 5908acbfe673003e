// SPDX-License-Identifier: MIT
#include "fileinfo.h"

#include "filenames.h"
#include "regularfile.h"

#include <sys/stat.h>
#include <unistd.h>

namespace filenames {

namespace {

// Answers questions about names through system calls on the bytes toBytes gives, and passes opened
// descriptors to QFile. A text that is empty or that toBytes refuses reaches no file.
QDateTime timeOf(const struct statx_timestamp &t)
{
    // 2 s and 345678901 ns become 2345 ms; the rest of the nanoseconds is dropped.
    return QDateTime::fromMSecsSinceEpoch(qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000);
}

} // namespace

std::optional<FileFacts> factsOf(QStringView name)
{
    const std::optional<QByteArray> bytes = toBytes(name);
    if (!bytes || bytes->isEmpty())
        return std::nullopt;
    struct statx st{};
    if (::statx(AT_FDCWD, bytes->constData(), AT_STATX_SYNC_AS_STAT,
                STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME, &st)
        != 0)
        return std::nullopt;
    FileFacts facts;
    // Sockets, devices and the like match neither test and keep the default kind, Other.
    if (S_ISREG(st.stx_mode))
        facts.kind = FileFacts::Kind::File;
    else if (S_ISDIR(st.stx_mode))
        facts.kind = FileFacts::Kind::Folder;
    facts.size = qint64(st.stx_size);
    facts.modified = timeOf(st.stx_mtime);
    // The kernel sets STATX_BTIME in the mask only when it filled in the birth time, so the field
    // is not read without it.
    facts.created = timeOf((st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime);
    return facts;
}

bool isProgramFile(QStringView name)
{
    const std::optional<QByteArray> bytes = toBytes(name);
    return bytes && !bytes->isEmpty() && isProgramAt(AT_FDCWD, bytes->constData());
}

bool isProgramAt(int folderFd, const char *name)
{
    struct stat st{};
    // Execute permission on a folder means it may be searched, so the regular file test is needed
    // to keep folders out.
    return ::fstatat(folderFd, name, &st, 0) == 0 && S_ISREG(st.st_mode) && ::faccessat(folderFd, name, X_OK, 0) == 0;
}

bool isNameTaken(QStringView name)
{
    const std::optional<QByteArray> bytes = toBytes(name);
    struct stat st{};
    // lstat looks at a link itself, so a dangling one counts as taken.
    return bytes && !bytes->isEmpty() && ::lstat(bytes->constData(), &st) == 0;
}

bool handOver(RegularFile &opened, QFile &file)
{
    if (!opened || !file.open(opened.descriptor.get(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return false;
    // Released only after open succeeded: sooner, a refused descriptor would have no owner; not at
    // all, it would have two.
    opened.descriptor.release(); // the QFile's now
    return true;
}

bool openForReading(QStringView name, QFile &file)
{
    RegularFile opened = openRegular(name);
    return handOver(opened, file);
}

} // namespace filenames
