// SPDX-License-Identifier: MIT
#include "wholefile.h"

#include "platform/filenames/filenames.h"

#include <QRandomGenerator>

#include <atomic>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace thumbnail {

namespace {

WriteStatus statusOf(int error)
{
    return error == ENOSPC || error == EDQUOT ? WriteStatus::DiskFull : WriteStatus::Failed;
}

// Whether a finished unnamed file can be linked by its descriptor; false
// once this process has seen the kernel refuse it (see writeInPlace).
std::atomic<bool> linksByDescriptor{true};

// Longest stretch of the target's own name kept in the temporary name, so
// that the temporary name stays within the file system's limit.
constexpr qsizetype keptNameBytes = 200;

QByteArray folderOf(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
}

// "<folder>/.<name>.XXXXXX" with six random letters.
QByteArray temporaryName(const QByteArray &target)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const QByteArray folder = folderOf(target);
    QByteArray name = folder + (folder.endsWith('/') ? "." : "/.") + target.mid(target.lastIndexOf('/') + 1).left(keptNameBytes) + '.';
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return name;
}

// Gives the file `make` makes a fresh temporary name beside the target,
// trying names until one is free; 0 or the error.
template <class Make>
int underTemporaryName(QByteArray &temporary, const QByteArray &target, Make make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryName(target);
        if (make(temporary) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

// Writes all of `bytes` to `fd`; 0 or the error.
int writeAll(int fd, QByteArrayView bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        done += n;
    }
    return 0;
}

// Puts the finished temporary file in the target's place, in one step that
// no reader can see half-way; 0 or the error.
//
// The file takes the name when it is still free. Over an existing file the
// two are exchanged and the old one, now under the temporary name, is
// deleted; the new one gets the old one's permissions. A plain rename over
// a file is just as atomic, but ext4 then forces the new file's data to
// disk at once (its guard for programs that replace files without
// syncing), which costs milliseconds for every thumbnail of a page.
int putInPlace(const char *temporary, const char *target)
{
    if (::renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EEXIST && errno != EINVAL)
        return errno;
    struct stat st{};
    if (::lstat(target, &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
        if (S_ISREG(st.st_mode))
            ::chmod(temporary, st.st_mode & 07777);
        if (::renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_EXCHANGE) == 0) {
            if (::unlink(temporary) == 0)
                return 0;
            // A folder took the target's name meanwhile: give it its name back.
            ::renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_EXCHANGE);
            return EISDIR;
        }
    }
    // No file there (a folder, or it went meanwhile), or a file system that
    // cannot exchange.
    return ::rename(temporary, target) == 0 ? 0 : errno;
}

// The bytes in a new file of the target's folder, with the permissions a
// plain open gives a new file, and in the target's place; 0 or the error
// (ENOENT and ENOTDIR: the folder is not there).
//
// The file is first made without a name: it takes the target's name only
// when it is complete, so there is no moment at which the name shows a
// part, and a write cut short (the process killed) leaves nothing behind.
// Over an existing target, and on file systems that cannot make such a
// file, it gets a hidden temporary name beside the target first (a write
// cut short may then leave that, never a part under the target's name).
int writeInPlace(const QByteArray &target, QByteArrayView bytes)
{
    QByteArray temporary;
    const int unnamed = ::open(folderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        if (const int error = writeAll(unnamed, bytes)) {
            ::close(unnamed);
            return error;
        }
        // By the descriptor itself where the kernel lets the file's maker do
        // that (Linux 6.10 on), else through its name in /proc. A kernel
        // that refuses the first is found out once, by a link through /proc
        // made after it: a page's thumbnails then no longer try it in vain.
        bool byDescriptor = linksByDescriptor.load(std::memory_order_relaxed);
        auto link = [&](const QByteArray &name) {
            bool refused = false;
            if (byDescriptor) {
                if (::linkat(unnamed, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH) == 0)
                    return 0;
                if (errno != ENOENT && errno != EPERM)
                    return -1;
                byDescriptor = false;
                refused = true;
            }
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(unnamed);
            const int done = ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW);
            if (done == 0 && refused)
                linksByDescriptor.store(false, std::memory_order_relaxed);
            return done;
        };
        if (link(target) == 0) {
            ::close(unnamed);
            return 0;
        }
        const int error = errno == EEXIST ? underTemporaryName(temporary, target, link) : errno;
        ::close(unnamed);
        if (error)
            return error;
    } else {
        // No unnamed files here: write under the temporary name itself.
        int fd = -1;
        if (const int error = underTemporaryName(temporary, target, [&](const QByteArray &name) {
                fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                return fd < 0 ? -1 : 0;
            }))
            return error;
        int error = writeAll(fd, bytes);
        if (::close(fd) != 0 && !error)
            error = errno;
        if (error) {
            ::unlink(temporary.constData());
            return error == ENOENT || error == ENOTDIR ? EIO : error; // the folder was there
        }
    }
    if (const int error = putInPlace(temporary.constData(), target.constData())) {
        ::unlink(temporary.constData());
        return error == ENOENT || error == ENOTDIR ? EIO : error;
    }
    return 0;
}

} // namespace

WriteStatus writeWholeFile(const QString &path, QByteArrayView bytes)
{
    const auto target = filenames::toBytes(path);
    if (!target || target->isEmpty() || target->endsWith('/'))
        return WriteStatus::Failed;
    switch (const int error = writeInPlace(*target, bytes)) {
    case 0: return WriteStatus::Written;
    case ENOENT:
    case ENOTDIR: return WriteStatus::NoFolder;
    default: return statusOf(error);
    }
}

} // namespace thumbnail
