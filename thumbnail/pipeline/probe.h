// SPDX-License-Identifier: MIT
#pragma once
// What the pipeline knows of its input before any reader looks at it: the
// name, its extension, what kind of thing it is and, for a regular file only,
// the open file and its first bytes, read once for every reader.

#include "thumbnail/io/bytesource.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace thumbnail {

struct Probe {
    enum class Kind { Missing, Regular, Directory, Fifo, CharDevice, BlockDevice, Socket };

    QString path;      // the input name, trailing separators removed
    QString extension; // of the last component, lower case, without its dot
    Kind kind = Kind::Missing;
    std::unique_ptr<FileSource> file; // regular files only
    QByteArray header;                // the first bytes of a regular file (FileSource::head)

    // Looks at the name without ever blocking: a FIFO, a device or a socket
    // is classified by its status and never opened.
    static Probe of(const QString &path);
};

} // namespace thumbnail
