// SPDX-License-Identifier: MIT
#pragma once
// Writing an output file whole or not at all (platform/wholefile): a reader
// of the target sees the old file or the new one, never a part, and a write
// cut short (the process killed, the disk full) leaves at most a hidden
// temporary file, never a part under the target's name. A replaced file's
// permissions pass to the new one.

#include "platform/wholefile/wholefile.h"

#include <QByteArrayView>
#include <QString>

namespace thumbnail {

// Written, NoFolder (nothing was written), DiskFull or Failed.
using WriteStatus = wholefile::Status;

WriteStatus writeWholeFile(const QString &path, QByteArrayView bytes);

} // namespace thumbnail
