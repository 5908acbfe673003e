#include "fileattributes.h"

#include "pathtext.h"

#include <QDateTime>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace brantel::fileattributes {

namespace {

constexpr const char *kXattr = "user.brantel.attributes";

constexpr qint32 bit(FileAttribConstants a) { return qint32(a); }

// The bits with a home in the extended attribute.
constexpr qint32 kKeptBits = bit(FileAttribConstants::System) | bit(FileAttribConstants::Archive)
                           | bit(FileAttribConstants::TEMPORARY) | bit(FileAttribConstants::Compressed);
constexpr qint32 kDefaultKept = bit(FileAttribConstants::Archive);

bool isHiddenName(const QString &name) { return pathtext::title(name).startsWith(u'.'); }

bool isReadOnly(mode_t mode) { return (mode & 0222) == 0; }

std::optional<qint32> keptBits(const QByteArray &path, bool folder)
{
    char buf[32];
    const ssize_t n = ::getxattr(path.constData(), kXattr, buf, sizeof buf - 1);
    if (n < 0)
        return std::nullopt;
    bool ok = false;
    const qint32 v = QByteArray(buf, n).toInt(&ok);
    return ok ? std::optional<qint32>(v & kKeptBits) : std::nullopt;
}

} // namespace

std::optional<qint32> get(const QString &name)
{
    const QByteArray path = QFile::encodeName(name);
    struct stat st{};
    if (name.isEmpty() || ::stat(path.constData(), &st) != 0)
        return std::nullopt;
    const bool folder = S_ISDIR(st.st_mode);
    qint32 bits = keptBits(path, folder).value_or(folder ? 0 : kDefaultKept);
    if (isReadOnly(st.st_mode))
        bits |= bit(FileAttribConstants::ReadOnly);
    if (isHiddenName(name))
        bits |= bit(FileAttribConstants::Hidden);
    if (folder)
        bits |= bit(FileAttribConstants::Directory);
    return bits ? bits : bit(FileAttribConstants::Normal);
}

bool set(const QString &name, qint32 bits)
{
    const QByteArray path = QFile::encodeName(name);
    struct stat st{};
    if (name.isEmpty() || ::stat(path.constData(), &st) != 0)
        return false;
    // "Normal" alone means none of the others; beside others it says nothing.
    if (bits == bit(FileAttribConstants::Normal))
        bits = 0;
    if (bool(bits & bit(FileAttribConstants::Hidden)) != isHiddenName(name))
        return false;

    const bool folder = S_ISDIR(st.st_mode);
    const qint32 kept = bits & kKeptBits;
    const mode_t original = st.st_mode & 07777;
    const mode_t wanted = (bits & bit(FileAttribConstants::ReadOnly)) ? (original & ~mode_t(0222))
                        : isReadOnly(original)                        ? (original | S_IWUSR)
                                                                      : original;
    // A file without write permission may refuse its extended attributes:
    // write them while it is writable, then give it its final mode.
    if (isReadOnly(original) && ::chmod(path.constData(), original | S_IWUSR) != 0)
        return false;
    bool ok = true;
    if (kept != keptBits(path, folder).value_or(folder ? 0 : kDefaultKept)) {
        const QByteArray text = QByteArray::number(kept);
        ok = ::setxattr(path.constData(), kXattr, text.constData(), size_t(text.size()), 0) == 0;
    }
    if (!ok) {
        ::chmod(path.constData(), original);
        return false;
    }
    return ::chmod(path.constData(), wanted) == 0;
}

std::optional<com::Date> time(const QString &name, TimeTypeConstants which)
{
    QString n = name;
    if (n.size() > 1 && pathtext::isSeparator(n.back()))
        n.chop(1);
    struct statx sx{};
    if (n.isEmpty()
        || ::statx(AT_FDCWD, QFile::encodeName(n).constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return std::nullopt;
    qint64 seconds = 0;
    switch (which) {
    case TimeTypeConstants::CreationTime:
        seconds = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
        break;
    case TimeTypeConstants::LastAccessTime: seconds = sx.stx_atime.tv_sec; break;
    case TimeTypeConstants::LastWriteTime: seconds = sx.stx_mtime.tv_sec; break;
    default: return std::nullopt;
    }
    return com::Date::fromDateTime(QDateTime::fromSecsSinceEpoch(seconds));
}

bool setTime(const QString &name, TimeTypeConstants which, com::Date when)
{
    QDateTime local = when.toDateTime();
    local = local.addMSecs(-local.time().msec());
    timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    switch (which) {
    case TimeTypeConstants::LastAccessTime: times[0] = {time_t(local.toSecsSinceEpoch()), 0}; break;
    case TimeTypeConstants::LastWriteTime: times[1] = {time_t(local.toSecsSinceEpoch()), 0}; break;
    default: return false; // the birth time is the kernel's own
    }
    return !name.isEmpty() && local.isValid()
        && ::utimensat(AT_FDCWD, QFile::encodeName(name).constData(), times, 0) == 0;
}

} // namespace brantel::fileattributes
