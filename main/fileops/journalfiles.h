// SPDX-License-Identifier: MIT
#pragma once
// The file operations' side of the catalogue's journal: which file a name
// is, in the journal's terms.

#include "main/catalogue/journal.h"
#include "platform/fileoperation/fileoperation.h"

#include <optional>

namespace sketra::fileops {

inline std::optional<catalogue::FileId> fileIdOf(const QString &path)
{
    const std::optional<fileoperation::Identity> id = fileoperation::identityOf(path);
    if (!id)
        return std::nullopt;
    return catalogue::FileId{id->device, id->inode};
}

} // namespace sketra::fileops
