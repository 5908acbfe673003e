// SPDX-License-Identifier: MIT
#include "leftovers.h"

#include <cerrno>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wholefile {

namespace {

// Clears a folder of abandoned temporaries: each entry must pass the name pattern, then the checks
// of type, owner and age, before it is unlinked. The patterns take their letter counts from the
// constants the writer uses, so both sides stay in step.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool TemporaryNames::matches(QByteArrayView name) const
{
    // The exact length keeps prefix and suffix from overlapping and the slice below in range: 3 +
    // 6 + 4 bytes match only 13-byte names.
    if (prefix.isEmpty() || name.size() != prefix.size() + letters + suffix.size() || !name.startsWith(prefix)
        || !name.endsWith(suffix))
        return false;
    for (const char c : name.sliced(prefix.size(), letters))
        if (!isLetter(c))
            return false;
    return true;
}

TemporaryNames temporaryNamesOf(const Options &options)
{
    return {options.temporaryPrefix.toByteArray(), TemporaryLetters, options.temporarySuffix.toByteArray()};
}

TemporaryNames freeNamesOf(QByteArrayView prefix, QByteArrayView suffix)
{
    return {prefix.toByteArray(), FreeNameLetters, suffix.toByteArray()};
}

int removeLeftovers(const QByteArray &folder, const TemporaryNames &names, std::chrono::seconds age)
{
    if (names.prefix.isEmpty())
        return 0;
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!d) {
        // A failed fdopendir leaves the descriptor to us; after success closedir closes it.
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    struct timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // With now 1000 and age 300, a file changed at 700 goes and one at 701 stays.
    const qint64 latest = qint64(now.tv_sec) - qint64(age.count());
    int removed = 0;
    while (const dirent *e = ::readdir(d)) {
        if (!names.matches(QByteArrayView(e->d_name)))
            continue;
        struct stat st{};
        // Only our own files: the same name in another user's folder is theirs.
        if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)
            || st.st_uid != ::geteuid())
            continue;
        // Age zero skips this test, so even files dated in the future go.
        if (age.count() > 0 && qint64(st.st_mtim.tv_sec) > latest)
            continue;
        if (::unlinkat(fd, e->d_name, 0) == 0)
            ++removed;
    }
    ::closedir(d);
    return removed;
}

} // namespace wholefile
