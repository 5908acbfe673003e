#include "wholefile.h"

#include "platform/filenames/filenames.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace thumbnail {

namespace {

WriteStatus statusOf(int error)
{
    return error == ENOSPC || error == EDQUOT ? WriteStatus::DiskFull : WriteStatus::Failed;
}

// Longest stretch of the target's own name kept in the temporary name, so
// that the temporary name stays within the file system's limit.
constexpr qsizetype keptNameBytes = 200;

// Puts the finished temporary file in the target's place, in one step that
// no reader can see half-way; 0 or the error.
//
// Over an existing file the two are exchanged and the old one, now under the
// temporary name, is deleted. A plain rename over a file is just as atomic,
// but ext4 then forces the new file's data to disk at once (its guard for
// programs that replace files without syncing), which costs milliseconds
// for every thumbnail of a page.
int putInPlace(const char *temporary, const char *target)
{
    struct stat st{};
    if (::lstat(target, &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))
        && ::renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_EXCHANGE) == 0) {
        struct stat old{};
        if (::lstat(temporary, &old) == 0 && !S_ISDIR(old.st_mode)) {
            ::unlink(temporary);
            return 0;
        }
        // A folder took the target's name meanwhile: give it its name back.
        ::renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_EXCHANGE);
        return EISDIR;
    }
    // No file there yet, or a file system that cannot exchange.
    return ::rename(temporary, target) == 0 ? 0 : errno;
}

} // namespace

WriteStatus writeWholeFile(const QString &path, QByteArrayView bytes)
{
    const auto targetName = filenames::toBytes(path);
    if (!targetName || targetName->isEmpty() || targetName->endsWith('/'))
        return WriteStatus::Failed;
    const QByteArray &target = *targetName;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    const QByteArray name = target.mid(slash + 1).left(keptNameBytes);
    QByteArray temporary = folder + (folder.endsWith('/') ? "." : "/.") + name + ".XXXXXX";

    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return statusOf(errno);

    auto fail = [&](int error) {
        ::close(fd);
        ::unlink(temporary.constData());
        return statusOf(error);
    };

    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    // An existing file keeps its permissions; a new one is readable by all,
    // as files made by a plain open would be.
    struct stat st{};
    const mode_t mode = ::stat(target.constData(), &st) == 0 && S_ISREG(st.st_mode) ? (st.st_mode & 07777) : 0644;
    ::fchmod(fd, mode);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return statusOf(error);
    }
    if (const int error = putInPlace(temporary.constData(), target.constData())) {
        ::unlink(temporary.constData());
        return statusOf(error);
    }
    return WriteStatus::Written;
}

} // namespace thumbnail
