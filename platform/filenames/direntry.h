// SPDX-License-Identifier: MIT
#pragma once
// A folder's entries, listed by the folder's bytes, and what an entry of
// the listing is: its type as the directory gives it, and a stat by its
// bytes only where the file system gives none or the entry is a link.

#include "filenames.h"

#include <QByteArrayView>
#include <QStringView>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <type_traits>

#include <dirent.h>

namespace filenames {

enum class EntryKind { File, Folder, Link, Other, Missing };

// With `followLinks` a link is what it points to (a dangling one is
// Missing); without, a link is Link.
EntryKind entryKind(int dirFd, const dirent &entry, bool followLinks);

// "." and "..", which name no entry of their own.
inline bool isDotEntry(const dirent &entry)
{
    const char *n = entry.d_name;
    return n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0));
}

// The entry's name, its bytes as the kernel gives them.
inline QByteArrayView entryName(const dirent &entry)
{
    return QByteArrayView(entry.d_name, qsizetype(std::strlen(entry.d_name)));
}

// Calls `each(dirFd, entry)` for every entry of `folder` (a text of
// filenames.h) but "." and "..", in the kernel's order; an `each` that
// answers false stops the listing there. False when the folder cannot be
// listed, errno then saying why (an empty text names no folder: ENOENT).
template <class Each>
bool forEachEntry(QStringView folder, Each each)
{
    const std::optional<QByteArray> path = toBytes(folder);
    if (!path || path->isEmpty()) {
        errno = ENOENT;
        return false;
    }
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(path->constData()), ::closedir);
    if (!dir)
        return false;
    const int fd = ::dirfd(dir.get());
    while (const dirent *entry = ::readdir(dir.get())) {
        if (isDotEntry(*entry))
            continue;
        if constexpr (std::is_void_v<std::invoke_result_t<Each &, int, const dirent &>>)
            each(fd, *entry);
        else if (!each(fd, *entry))
            break;
    }
    return true;
}

} // namespace filenames
