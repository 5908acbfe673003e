// SPDX-License-Identifier: MIT
#include "wholefile.h"

#include "leftovers.h"
#include "writesteps.h"

#include "platform/filenames/filenames.h"

#include <QRandomGenerator>

#include <atomic>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wholefile {

namespace {

// Whether a finished unnamed file can be linked by its descriptor; false
// once this process has seen the kernel refuse it (see giveName).
std::atomic<bool> linksByDescriptor{true};

// The tests' seam (writesteps.h).
std::function<void(Step)> &stepHook()
{
    static std::function<void(Step)> hook;
    return hook;
}
std::atomic<bool> unnamedAllowed{true};

void reach(Step step)
{
    if (const std::function<void(Step)> &hook = stepHook())
        hook(step);
}

// Longest stretch of the target's own name kept in a temporary name, so
// that the temporary name stays within the file system's limit.
constexpr qsizetype keptNameBytes = 200;

QByteArray folderOf(const QByteArray &target)
{
    const qsizetype slash = target.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
}

// "<folder>/.<name>." with the target's name cut to keptNameBytes.
QByteArray hiddenPrefix(const QByteArray &target)
{
    return '.' + target.mid(target.lastIndexOf('/') + 1).left(keptNameBytes) + '.';
}

QByteArray inFolder(const QByteArray &folder, const QByteArray &name)
{
    return folder + (folder.endsWith('/') ? "" : "/") + name;
}

QByteArray randomLetters(int count)
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
    return out;
}

QByteArray temporaryName(const QByteArray &target, const Options &options)
{
    const QByteArray prefix = options.temporaryPrefix.isEmpty() ? hiddenPrefix(target) : options.temporaryPrefix.toByteArray();
    return inFolder(folderOf(target), prefix + randomLetters(TemporaryLetters) + options.temporarySuffix.toByteArray());
}

// Gives the file `make` makes a fresh temporary name beside the target,
// trying names until one is free; 0 or the error.
template <class Make>
int underTemporaryName(QByteArray &temporary, const QByteArray &target, const Options &options, Make make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporaryName(target, options);
        if (make(temporary) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    temporary.clear();
    return EIO;
}

Result resultOf(int error, const Options &options)
{
    switch (error) {
    case 0: return {Status::Written, 0};
    case ENOENT:
    case ENOTDIR: return {Status::NoFolder, error};
    case ENOSPC:
    case EDQUOT: return {Status::DiskFull, error};
    case EEXIST: return {options.replace ? Status::Failed : Status::Exists, error};
    default: return {Status::Failed, error};
    }
}

// A folder that goes missing once the file is made there is a failure of
// the write, not a folder the caller should make.
int afterCreate(int error)
{
    return error == ENOENT || error == ENOTDIR ? EIO : error;
}

void syncFolderOf(const QByteArray &target)
{
    const int folder = ::open(folderOf(target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

int renameNoReplace(const char *from, const char *to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system that cannot refuse by itself: a second name, which
    // cannot replace anything, then the temporary one goes.
    if (::link(from, to) != 0)
        return errno;
    ::unlink(from);
    return 0;
}

// Puts the finished temporary file in the target's place, in one step that
// no reader can see half-way (Placing tells how an existing target gives
// way); 0 or the error.
int putInPlace(const char *temporary, const char *target, const Options &options)
{
    if (::renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EEXIST && errno != EINVAL)
        return errno;
    struct stat st{};
    if (::lstat(target, &st) == 0 && (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode))) {
        if (options.keepPermissions && S_ISREG(st.st_mode))
            ::chmod(temporary, st.st_mode & 07777);
        if (options.placing == Placing::Exchange
            && ::renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_EXCHANGE) == 0) {
            reach(Step::Replacing);
            if (::unlink(temporary) == 0)
                return 0;
            // A folder took the target's name meanwhile: give it its name back.
            ::renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_EXCHANGE);
            return EISDIR;
        }
    }
    // A rename over the file (or a folder, which refuses it), or to a name
    // that is free again.
    return ::rename(temporary, target) == 0 ? 0 : errno;
}

// The finished, closed temporary file under the target's name.
Result place(const QByteArray &temporary, const QByteArray &target, const Options &options)
{
    reach(Step::Named);
    const int error = options.replace ? putInPlace(temporary.constData(), target.constData(), options)
                                      : renameNoReplace(temporary.constData(), target.constData());
    if (error) {
        ::unlink(temporary.constData());
        return resultOf(afterCreate(error), options);
    }
    // The new name itself must reach the disk too, or a crash could bring
    // the old file back after the caller was told the write succeeded.
    if (options.sync)
        syncFolderOf(target);
    return {Status::Written, 0};
}

// Gives a finished unnamed file a name: the target's own where it is free,
// or in place of the target where it may be gone for a moment
// (Placing::UnlinkFirst), done then; else a temporary one for place(); 0
// or the error.
//
// By the descriptor itself where the kernel lets the file's maker do that
// (Linux 6.10 on), else through its name in /proc. A kernel that refuses
// the first is found out once, by a link through /proc made after it: a
// page's thumbnails then no longer try it in vain.
int giveName(int unnamed, const QByteArray &target, QByteArray &temporary, const Options &options)
{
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
    if (link(target) == 0)
        return 0;
    if (errno != EEXIST || !options.replace)
        return errno;
    if (options.placing == Placing::UnlinkFirst) {
        // A few tries: another writer may put a file there in between.
        for (int attempt = 0; attempt < 4; ++attempt) {
            struct stat st{};
            if (::lstat(target.constData(), &st) == 0 && options.keepPermissions && S_ISREG(st.st_mode))
                ::fchmod(unnamed, st.st_mode & 07777);
            if (::unlink(target.constData()) != 0 && errno != ENOENT)
                return errno; // a folder, or not ours to remove
            reach(Step::Replacing);
            if (link(target) == 0)
                return 0;
            if (errno != EEXIST)
                return errno;
        }
    }
    return underTemporaryName(temporary, target, options, link);
}

} // namespace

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

Result writeWith(const QByteArray &target, const Fill &fill, const Options &options)
{
    if (target.isEmpty() || target.endsWith('/'))
        return {Status::Failed, EINVAL};
    const mode_t createMode = options.mode.value_or(0666);
    QByteArray temporary;
    int fd = options.unnamed && unnamedAllowed.load(std::memory_order_relaxed)
               ? ::open(folderOf(target).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, createMode)
               : -1;
    const bool unnamed = fd >= 0;
    if (!unnamed) {
        if (const int error = underTemporaryName(temporary, target, options, [&](const QByteArray &name) {
                fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, createMode);
                return fd < 0 ? -1 : 0;
            }))
            return resultOf(error, options);
    }
    int error = fill(fd);
    // Exactly the mode asked for: the umask took its part at the open.
    if (!error && options.mode && ::fchmod(fd, *options.mode) != 0)
        error = errno;
    if (!error && options.sync && ::fsync(fd) != 0)
        error = errno;
    if (!error)
        reach(Step::Filled);
    if (unnamed) {
        if (!error)
            error = giveName(fd, target, temporary, options);
        ::close(fd);
        if (error)
            return resultOf(afterCreate(error), options);
        if (temporary.isEmpty()) {
            if (options.sync)
                syncFolderOf(target);
            return {Status::Written, 0};
        }
    } else {
        if (::close(fd) != 0 && !error)
            error = errno;
        if (error) {
            ::unlink(temporary.constData());
            return resultOf(afterCreate(error), options);
        }
    }
    return place(temporary, target, options);
}

Result write(const QByteArray &target, QByteArrayView bytes, const Options &options)
{
    return writeWith(target, [bytes](int fd) { return writeAll(fd, bytes); }, options);
}

Result write(QStringView target, QByteArrayView bytes, const Options &options)
{
    const std::optional<QByteArray> name = filenames::toBytes(target);
    if (!name)
        return {Status::Failed, EINVAL};
    return write(*name, bytes, options);
}

QByteArray freeName(const QByteArray &folder, QByteArrayView prefix, QByteArrayView suffix)
{
    struct stat st{};
    QByteArray name;
    // A link that names nothing bears its name as well.
    do
        name = inFolder(folder, prefix.toByteArray() + randomLetters(FreeNameLetters) + suffix.toByteArray());
    while (::lstat(name.constData(), &st) == 0);
    return name;
}

QByteArray scratchBeside(const QByteArray &target, QByteArrayView suffix)
{
    return freeName(folderOf(target), hiddenPrefix(target), suffix);
}

void setStepHook(std::function<void(Step)> hook)
{
    stepHook() = std::move(hook);
}

void setUnnamedAllowed(bool allowed)
{
    unnamedAllowed.store(allowed, std::memory_order_relaxed);
}

Result commitScratch(const QByteArray &scratch, const QByteArray &target, const Options &options)
{
    if (scratch.isEmpty() || target.isEmpty()) {
        if (!scratch.isEmpty())
            ::unlink(scratch.constData());
        return {Status::Failed, EINVAL};
    }
    if (options.sync) {
        const int fd = ::open(scratch.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        const int error = fd < 0 ? errno : ::fsync(fd) == 0 ? 0 : errno;
        if (fd >= 0)
            ::close(fd);
        if (error) {
            ::unlink(scratch.constData());
            return resultOf(afterCreate(error), options);
        }
    }
    return place(scratch, target, options);
}

} // namespace wholefile
