// SPDX-License-Identifier: MIT
#include "direntry.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace filenames {

namespace {

// Tells what a directory entry is, from the type in the listing where that settles it, else from a
// stat whose mode is mapped to a kind.
EntryKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::File;
    if (S_ISDIR(mode))
        return EntryKind::Folder;
    if (S_ISLNK(mode))
        return EntryKind::Link;
    return EntryKind::Other;
}

} // namespace

EntryKind entryKind(int dirFd, const dirent &entry, bool followLinks)
{
    switch (entry.d_type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
        if (!followLinks)
            return EntryKind::Link;
        // The listed type describes the link itself, so its target needs the stat.
        break;
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::Other;
    }
    struct stat st{};
    // Without followLinks, a link listed as DT_UNKNOWN still comes out as Link.
    if (::fstatat(dirFd, entry.d_name, &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Missing;
    return kindOfMode(st.st_mode);
}

} // namespace filenames
