// SPDX-License-Identifier: MIT
#pragma once
// What an entry of a directory listing is: its type as the directory gives
// it, and a stat by its bytes only where the file system gives none or the
// entry is a link.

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

} // namespace filenames
