// SPDX-License-Identifier: MIT
#include "main/browser/folderread.h"

#include "platform/filenames/direntry.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/namepattern.h"

#include <cstring>

#include <dirent.h>

namespace sketra {

bool readFolder(const QString &folder, const QString &pattern, FolderNames &names)
{
    const std::optional<QByteArray> path = filenames::toBytes(folder);
    if (folder.isEmpty() || !path)
        return false;
    DIR *dir = ::opendir(path->constData());
    if (!dir)
        return false;
    const filenames::NamePattern masks(pattern);
    FolderNames found;
    if (!masks.isEmpty()) {
        const int fd = ::dirfd(dir);
        while (const dirent *entry = ::readdir(dir)) {
            // The mask first, on the bytes: it turns most entries of a large
            // folder away without a stat or a text.
            const QByteArrayView name(entry->d_name, qsizetype(std::strlen(entry->d_name)));
            if (masks.matchesBytes(name) && filenames::entryKind(fd, *entry, true) == filenames::EntryKind::File)
                found.add(name);
        }
    }
    ::closedir(dir);
    names = std::move(found);
    return true;
}

} // namespace sketra
