// SPDX-License-Identifier: MIT
#pragma once
// Writing an output file whole or not at all (platform/wholefile): a reader
// of the target sees the old file, the new one or, for the moment the old
// one gives way, none, never a part; a write cut short (the process killed,
// the disk full) never leaves a part under the target's name, and leaves
// nothing else where the file system has unnamed files (else at most a
// hidden temporary file). A replaced file's permissions pass to the new one.

#include "platform/wholefile/wholefile.h"

#include <QByteArrayView>
#include <QString>

namespace thumbnail {

// Written, NoFolder (nothing was written), DiskFull or Failed.
using WriteStatus = wholefile::Status;

WriteStatus writeWholeFile(const QString &path, QByteArrayView bytes);

} // namespace thumbnail
