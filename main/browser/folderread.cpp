// SPDX-License-Identifier: MIT
#include "main/browser/folderread.h"

#include "platform/filenames/direntry.h"
#include "platform/filenames/namepattern.h"

namespace sketra {

bool readFolder(const QString &folder, const QString &pattern, FolderNames &names)
{
    const filenames::NamePattern masks(pattern);
    FolderNames found;
    const bool listed = filenames::forEachEntry(folder, [&](int fd, const dirent &entry) {
        if (masks.isEmpty())
            return false;
        // The mask first, on the bytes: it turns most entries of a large
        // folder away without a stat or a text.
        const QByteArrayView name = filenames::entryName(entry);
        if (masks.matchesBytes(name) && filenames::entryKind(fd, entry, true) == filenames::EntryKind::File)
            found.add(name);
        return true;
    });
    if (!listed)
        return false;
    names = std::move(found);
    return true;
}

} // namespace sketra
