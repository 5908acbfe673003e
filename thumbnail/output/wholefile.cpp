// SPDX-License-Identifier: MIT
#include "wholefile.h"

namespace thumbnail {

WriteStatus writeWholeFile(const QString &path, QByteArrayView bytes)
{
    // Unnamed until whole: a write cut short leaves nothing. An output that
    // is there already is removed just before the new one takes its name,
    // so that no temporary name ever shows in the caller's folder (an
    // exchange would leave the old output under one if killed between its
    // two steps, and a rename over it makes ext4 force the new output to
    // the disk, which costs a page of thumbnails a fraction of a
    // millisecond each); a caller that finds an output missing makes it
    // again. Not synced: a page of thumbnails would wait on the disk for
    // each, and a thumbnail a power cut leaves short is only made again.
    return wholefile::write(QStringView(path), bytes,
                            {.unnamed = true, .keepPermissions = true, .placing = wholefile::Placing::UnlinkFirst})
        .status;
}

} // namespace thumbnail
