// SPDX-License-Identifier: MIT
#pragma once
// The file operations' side of the catalogue's journal: which file a name
// is, in the journal's terms.

#include "main/catalogue/journal.h"
#include "platform/fileoperation/fileoperation.h"
#include "platform/fileoperation/trashleftovers.h"

#include <optional>

namespace sketra::fileops {

inline std::optional<catalogue::FileId> fileIdOf(const QString &path)
{
    const std::optional<fileoperation::Identity> id = fileoperation::identityOf(path);
    if (!id)
        return std::nullopt;
    return catalogue::FileId{id->device, id->inode};
}

// The entry of a file about to go to the trash, written before it goes:
// which file it is, and what its trash holds under its name already.
inline catalogue::JournalEntry deleteEntryFor(const QString &path)
{
    return {catalogue::JournalEntry::Kind::Delete, path, {}, {}, fileIdOf(path), fileoperation::trashInfoBefore(path)};
}

} // namespace sketra::fileops
