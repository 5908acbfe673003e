// SPDX-License-Identifier: MIT
#include "wholefile.h"

namespace thumbnail {

WriteStatus writeWholeFile(const QString &path, QByteArrayView bytes)
{
    // Unnamed until whole: a write cut short leaves nothing. Not synced: a
    // page of thumbnails would wait on the disk for each, and a thumbnail a
    // power cut leaves short is only made again.
    return wholefile::write(QStringView(path), bytes, {.unnamed = true, .keepPermissions = true}).status;
}

} // namespace thumbnail
