#pragma once
// Writing an output file whole or not at all: the bytes go to a fresh file
// beside the target, which then takes the target's name in one rename. A
// reader of the target sees the old file or the new one, never a part.

#include <QByteArrayView>
#include <QString>

namespace thumbnail {

enum class WriteStatus {
    Written,
    DiskFull, // the file system ran out of room (or of quota)
    Failed,   // anything else: no folder, not allowed, the name is a folder…
};

WriteStatus writeWholeFile(const QString &path, QByteArrayView bytes);

} // namespace thumbnail
