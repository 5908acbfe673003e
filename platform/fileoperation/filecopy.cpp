// SPDX-License-Identifier: MIT
#include "filecopy.h"

#include "platform/wholefile/wholefile.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileoperation {

namespace {

// The bytes one call moves: a stop asked for while a large file is copied
// takes effect within this much.
constexpr qint64 PieceBytes = qint64(16) << 20;
// The buffer of the read-and-write road between file systems.
constexpr size_t BufferBytes = size_t(1) << 20;

const QByteArray TemporaryPrefix = QByteArrayLiteral(".sketra-");
const QByteArray TemporarySuffix = QByteArrayLiteral(".part");

Result done()
{
    return {Status::Done, 0, {}};
}

Result failure(int error)
{
    return {Status::Failed, error, {}};
}

// A descriptor that is closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    friend void swap(Descriptor &a, Descriptor &b) noexcept { std::swap(a.m_fd, b.m_fd); }
    int get() const { return m_fd; }
    // Closes it now: the file system may report a failed write only here.
    int close()
    {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0 || errno == EINTR ? 0 : errno;
    }

private:
    int m_fd;
};

// The folder part of a name, with its trailing "/"; "" for a bare name.
QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray() : path.left(slash + 1);
}


// Whether a descriptor can be given a name through /proc, which is how a
// file without a name gets one without privileges.
bool procNamesDescriptors()
{
    static const bool named = ::access("/proc/self/fd", F_OK) == 0;
    return named;
}

// A file without a name in `folder` (O_TMPFILE), open for writing: it
// leaves nothing behind should the process die. -1 where the file system
// has no such files.
int openUnnamed(const QByteArray &folder)
{
    if (!procNamesDescriptors())
        return -1;
    return ::open(folder.isEmpty() ? "." : folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

// Gives the unnamed file its first name; EEXIST when the name is taken.
int giveName(int fd, const QByteArray &name)
{
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

QByteArray temporaryName(const QByteArray &target)
{
    return folderOf(target) + TemporaryPrefix + QByteArray::number(QRandomGenerator::global()->generate(), 16)
           + TemporarySuffix;
}

// How the bytes go; the first road a file system refuses is not tried again
// for that file.
class Mover {
public:
    Mover(int in, int out) : m_in(in), m_out(out) {}

    // Copies [from, to) of the source to the same place in the copy,
    // asking `progress` after each piece. 0, ECANCELED or the errno.
    int copyRange(qint64 from, qint64 to, qint64 size, const BytesProgress &progress)
    {
        qint64 at = from;
        while (at < to) {
            const qint64 piece = std::min(PieceBytes, to - at);
            const qint64 n = m_kernel ? kernelPiece(at, piece) : bufferedPiece(at, piece);
            if (n < 0) {
                if (m_kernel && refusedByFileSystem(errno) && at == m_kernelStart) {
                    m_kernel = false;  // the same piece again, by read and write
                    continue;
                }
                return errno;
            }
            if (n == 0)
                break;  // the source became shorter while it was copied
            at += n;
            // A stop asked for once the last byte is there comes too late
            // to save anything: the whole copy is kept.
            if (progress && !progress(at, size) && at < size)
                return ECANCELED;
        }
        return 0;
    }

private:
    static bool refusedByFileSystem(int error)
    {
        return error == EXDEV || error == ENOSYS || error == EOPNOTSUPP || error == EINVAL;
    }

    qint64 kernelPiece(qint64 at, qint64 length)
    {
        if (m_kernelStart < 0)
            m_kernelStart = at;
        loff_t in = at;
        loff_t out = at;
        ssize_t n;
        do
            n = ::copy_file_range(m_in, &in, m_out, &out, size_t(length), 0);
        while (n < 0 && errno == EINTR);
        if (n > 0)
            m_kernelStart = -2;  // it works here: a later refusal is a real failure
        return n;
    }

    qint64 bufferedPiece(qint64 at, qint64 length)
    {
        if (m_buffer.isEmpty())
            m_buffer.resize(qsizetype(BufferBytes));
        const ssize_t n = ::pread(m_in, m_buffer.data(), size_t(std::min<qint64>(length, m_buffer.size())), at);
        if (n <= 0)
            return n < 0 && errno == EINTR ? bufferedPiece(at, length) : n;
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::pwrite(m_out, m_buffer.constData() + written, size_t(n - written), at + written);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0) {
                if (w == 0)
                    errno = EIO;
                return -1;
            }
            written += w;
        }
        return n;
    }

    int m_in;
    int m_out;
    bool m_kernel = true;
    qint64 m_kernelStart = -1;
    QByteArray m_buffer;
};

// Copies all bytes of the source. A file with fewer blocks than bytes has
// holes: only its data is copied, and the size set at the end.
int copyContent(int in, int out, const struct stat &st, const BytesProgress &progress)
{
    const qint64 size = st.st_size;
    // A whole-file reflink where the file system has them: no byte moves.
    if (size > 0 && ::ioctl(out, FICLONE, in) == 0) {
        if (progress)
            progress(size, size);
        return 0;
    }
    Mover mover(in, out);
    const bool sparse = qint64(st.st_blocks) * 512 < size;
    if (!sparse)
        return mover.copyRange(0, size, size, progress);
    qint64 at = 0;
    while (at < size) {
        const off_t data = ::lseek(in, at, SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break;  // a hole up to the end
            return mover.copyRange(at, size, size, progress);
        }
        off_t hole = ::lseek(in, data, SEEK_HOLE);
        if (hole < 0)
            hole = size;
        if (const int error = mover.copyRange(data, std::min<qint64>(hole, size), size, progress))
            return error;
        at = hole;
    }
    if (::ftruncate(out, size) != 0)
        return errno;
    if (progress)
        progress(size, size);
    return 0;
}

// The source's permissions, owner and times on the copy, as `cp -p` keeps
// them. An owner we may not give is left ours, and with it go the bits that
// would run the file as its owner.
void keepAttributes(int out, const struct stat &st)
{
    mode_t mode = st.st_mode & 07777;
    if (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) {
        if (::fchown(out, st.st_uid, st.st_gid) != 0)
            mode &= ~mode_t(S_ISUID | S_ISGID);
    }
    ::fchmod(out, mode);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(out, times);
}

// A fresh temporary file with a name in the target's folder, open for
// writing.
int makeTemporary(const QByteArray &target, QByteArray &name)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        name = temporaryName(target);
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

Result copyFileBytes(const QByteArray &source, const QByteArray &target, Existing existing,
                     const BytesProgress &progress)
{
    // Not blocking: a name that became a FIFO since it was looked at must
    // not hold the copy up; it is refused below.
    Descriptor in(::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (in.get() < 0)
        return failure(errno);
    struct stat st{};
    if (::fstat(in.get(), &st) != 0)
        return failure(errno);
    if (!S_ISREG(st.st_mode))
        return failure(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);

    // The copy has no name until it is whole where the file system allows
    // it, and a temporary one otherwise.
    QByteArray temporary;
    Descriptor out(openUnnamed(folderOf(target)));
    const bool unnamed = out.get() >= 0;
    if (!unnamed) {
        Descriptor named(makeTemporary(target, temporary));
        if (named.get() < 0)
            return failure(errno);
        swap(out, named);
    }
    int error = copyContent(in.get(), out.get(), st, progress);
    if (error == 0)
        keepAttributes(out.get(), st);
    if (error == 0 && unnamed) {
        // Whole: straight to its name where nothing is to be replaced, else
        // a temporary name first, from which a rename replaces the target
        // in one step.
        if (existing == Existing::Keep) {
            error = giveName(out.get(), target);
        } else {
            do
                error = giveName(out.get(), temporary = temporaryName(target));
            while (error == EEXIST);
        }
    }
    if (error == 0)
        error = out.close();
    if (error == 0 && !(unnamed && existing == Existing::Keep)) {
        error = wholefile::commitScratch(temporary, target, {.replace = existing != Existing::Keep}).error;
    }
    if (error == 0)
        return done();
    if (!temporary.isEmpty())
        ::unlink(temporary.constData());
    if (error == ECANCELED)
        return {Status::Cancelled, ECANCELED, {}};
    if (error == EEXIST)
        return {Status::Exists, EEXIST, {}};
    return failure(error);
}

bool copiesStayUnnamed(const QByteArray &folder)
{
    const Descriptor probe(openUnnamed(folder));
    return probe.get() >= 0;
}

bool isTemporaryName(const QByteArray &name)
{
    if (!name.startsWith(TemporaryPrefix) || !name.endsWith(TemporarySuffix))
        return false;
    const QByteArray digits = name.mid(TemporaryPrefix.size(),
                                       name.size() - TemporaryPrefix.size() - TemporarySuffix.size());
    if (digits.isEmpty() || digits.size() > 8)
        return false;
    for (const char c : digits) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

int removeLeftoverTemporariesBytes(const QByteArray &folder)
{
    DIR *d = ::opendir(folder.constData());
    if (!d)
        return 0;
    int removed = 0;
    while (const dirent *e = ::readdir(d)) {
        const QByteArray name(e->d_name);
        if (!isTemporaryName(name))
            continue;
        struct stat st{};
        // Only our own files: the same name in another user's copy is theirs.
        if (::fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        if (::unlinkat(dirfd(d), e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(d);
    return removed;
}

} // namespace fileoperation
