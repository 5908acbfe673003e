// SPDX-License-Identifier: MIT
#include "fileattributes.h"

#include "kernelname.h"
#include "pathtext.h"

#include <QDateTime>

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
// This stands in for a file with no stored value; a folder in that state gets 0. Reading and
// writing must use the same default, or set would misjudge whether anything changed.
constexpr qint32 kDefaultKept = bit(FileAttribConstants::Archive);

bool isHiddenName(const QString &name) { return pathtext::title(name).startsWith(u'.'); }

// One write bit for owner, group or others is enough to make it writable: 0444 is read-only, 0464
// is not.
bool isReadOnly(mode_t mode) { return (mode & 0222) == 0; }

// An empty result means that nothing usable is stored, while a stored 0 is a real answer: the
// Archive bit was cleared on purpose and the default must not bring it back.
std::optional<qint32> keptBits(const QByteArray &path, bool folder)
{
    char buf[32];
    // The value is decimal text of at most 31 bytes; a longer one makes the call fail and reads as
    // not stored.
    const ssize_t n = ::getxattr(path.constData(), kXattr, buf, sizeof buf - 1);
    if (n < 0)
        return std::nullopt;
    bool ok = false;
    const qint32 v = QByteArray(buf, n).toInt(&ok);
    // The mask keeps a stored number from claiming ReadOnly, Hidden or Directory, which come from
    // the mode, the name and the file type.
    return ok ? std::optional<qint32>(v & kKeptBits) : std::nullopt;
}

} // namespace

std::optional<qint32> get(const QString &name)
{
    const std::optional<Entry> e = existingEntry(name);
    if (!e)
        return std::nullopt;
    const QByteArray &path = e->bytes;
    const struct stat &st = e->status;
    const bool folder = S_ISDIR(st.st_mode);
    // The stored bits are the base and the rest is added from the file itself: ".profile" with
    // mode 0444 and nothing stored gives Archive, ReadOnly and Hidden.
    qint32 bits = keptBits(path, folder).value_or(folder ? 0 : kDefaultKept);
    if (isReadOnly(st.st_mode))
        bits |= bit(FileAttribConstants::ReadOnly);
    if (isHiddenName(name))
        bits |= bit(FileAttribConstants::Hidden);
    if (folder)
        bits |= bit(FileAttribConstants::Directory);
    // Normal is reported when no other bit is set, so a result of 0 never occurs.
    return bits ? bits : bit(FileAttribConstants::Normal);
}

bool set(const QString &name, qint32 bits)
{
    const std::optional<Entry> e = existingEntry(name);
    if (!e)
        return false;
    const QByteArray &path = e->bytes;
    const struct stat &st = e->status;
    // "Normal" alone means none of the others; beside others it says nothing.
    if (bits == bit(FileAttribConstants::Normal))
        bits = 0;
    // Hidden follows from the leading dot and can't be changed without a rename. A mismatch is
    // refused before anything is touched, so Normal fails on ".profile".
    if (bool(bits & bit(FileAttribConstants::Hidden)) != isHiddenName(name))
        return false;

    const bool folder = S_ISDIR(st.st_mode);
    const qint32 kept = bits & kKeptBits;
    const mode_t original = st.st_mode & 07777;
    // Setting ReadOnly turns 0664 into 0444; clearing it gives write permission back to the owner
    // alone, 0644. A file that is already writable keeps its mode.
    const mode_t wanted = (bits & bit(FileAttribConstants::ReadOnly)) ? (original & ~mode_t(0222))
                        : isReadOnly(original)                        ? (original | S_IWUSR)
                                                                      : original;
    // A file without write permission may refuse its extended attributes:
    // write them while it is writable, then give it its final mode.
    if (isReadOnly(original) && ::chmod(path.constData(), original | S_IWUSR) != 0)
        return false;
    bool ok = true;
    // An unchanged value is not written, so setting Archive on a file with nothing stored works
    // even where extended attributes are not supported.
    if (kept != keptBits(path, folder).value_or(folder ? 0 : kDefaultKept)) {
        const QByteArray text = QByteArray::number(kept);
        ok = ::setxattr(path.constData(), kXattr, text.constData(), size_t(text.size()), 0) == 0;
    }
    // The file may have been made writable above, so a failure puts its old mode back.
    if (!ok) {
        ::chmod(path.constData(), original);
        return false;
    }
    return ::chmod(path.constData(), wanted) == 0;
}

namespace {

struct statx statOf(const QByteArray &path, bool &ok)
{
    struct statx sx{};
    // The birth time is asked for, but a file system may not supply it; stx_mask tells whether it
    // did.
    ok = ::statx(AT_FDCWD, path.constData(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0;
    return sx;
}

timespec toTimespec(const struct statx_timestamp &t) { return {time_t(t.tv_sec), long(t.tv_nsec)}; }

} // namespace

std::optional<com::Date> time(const QString &name, TimeTypeConstants which)
{
    const std::optional<Entry> e = existingEntry(name);
    bool ok = false;
    struct statx sx{};
    if (e)
        sx = statOf(e->bytes, ok);
    if (!ok)
        return std::nullopt;
    qint64 seconds = 0;
    switch (which) {
    case TimeTypeConstants::CreationTime:
        // Without a birth time the last write time stands in for it.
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
    // Times are set and compared in whole seconds, so 12:00:00.750 becomes 12:00:00.
    local = local.addMSecs(-local.time().msec());
    const std::optional<Entry> e = existingEntry(name);
    bool ok = false;
    struct statx before{};
    if (e)
        before = statOf(e->bytes, ok);
    if (!ok || !local.isValid())
        return false;
    // The birth time is the kernel's own.
    const int slot = which == TimeTypeConstants::LastAccessTime ? 0 : which == TimeTypeConstants::LastWriteTime ? 1 : -1;
    // The slot is the index utimensat expects: 0 for access, 1 for modification. Other time types
    // are refused.
    if (slot < 0)
        return false;
    const time_t wanted = time_t(local.toSecsSinceEpoch());
    // UTIME_OMIT leaves a time as it is, so the one that was not asked for survives both this call
    // and the restoring one.
    timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_OMIT}};
    times[slot] = {wanted, 0};
    if (::utimensat(AT_FDCWD, e->bytes.constData(), times, 0) != 0)
        return false;
    // A file system keeps only the dates it can hold and quietly stores the
    // nearest one for any other (ext4 ends in 2446, 1601 is before its
    // start): such a date was not set, and the old one goes back.
    const struct statx after = statOf(e->bytes, ok);
    const time_t stored = slot == 0 ? after.stx_atime.tv_sec : after.stx_mtime.tv_sec;
    if (ok && stored == wanted)
        return true;
    // The old time goes back with its nanoseconds, taken from the reading made before the change.
    times[slot] = toTimespec(slot == 0 ? before.stx_atime : before.stx_mtime);
    ::utimensat(AT_FDCWD, e->bytes.constData(), times, 0);
    return false;
}

} // namespace brantel::fileattributes
