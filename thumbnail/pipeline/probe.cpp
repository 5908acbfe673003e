// SPDX-License-Identifier: MIT
#include "probe.h"

#include "paths.h"

#include <sys/stat.h>

namespace thumbnail {

Probe Probe::of(const QString &path)
{
    Probe probe;
    probe.path = paths::withoutTrailingSeparators(path);
    probe.extension = paths::fileExt(probe.path, false).toLower();

    const auto name = paths::kernelName(probe.path);
    struct stat st{};
    if (!name || ::stat(name->constData(), &st) != 0)
        return probe;
    if (S_ISDIR(st.st_mode)) {
        probe.kind = Kind::Directory;
        return probe;
    }
    if (!S_ISREG(st.st_mode)) {
        probe.kind = S_ISFIFO(st.st_mode) ? Kind::Fifo
                   : S_ISCHR(st.st_mode)  ? Kind::CharDevice
                   : S_ISBLK(st.st_mode)  ? Kind::BlockDevice
                                          : Kind::Socket;
        return probe;
    }
    probe.kind = Kind::Regular;
    // The look above is the one question asked of the file system: a name
    // swapped since for something that cannot be read at an offset is
    // refused by the reading (see FileSource::openSeen). A file we may not
    // read has no bytes here.
    probe.file = FileSource::openSeen(*name, qint64(st.st_size));
    if (probe.file)
        probe.header = probe.file->head();
    return probe;
}

} // namespace thumbnail
