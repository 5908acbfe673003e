// SPDX-License-Identifier: MIT
#include "wholefile.h"

#include "platform/wholefile/wholefile.h"

namespace thumbnail {

WriteStatus writeWholeFile(const QString &path, QByteArrayView bytes)
{
    // Unnamed until whole: a write cut short leaves nothing. Not synced: a
    // page of thumbnails would wait on the disk for each, and a thumbnail a
    // power cut leaves short is only made again.
    switch (wholefile::write(QStringView(path), bytes, {.unnamed = true, .keepPermissions = true}).status) {
    case wholefile::Status::Written: return WriteStatus::Written;
    case wholefile::Status::NoFolder: return WriteStatus::NoFolder;
    case wholefile::Status::DiskFull: return WriteStatus::DiskFull;
    case wholefile::Status::Exists:
    case wholefile::Status::Failed: break;
    }
    return WriteStatus::Failed;
}

} // namespace thumbnail
