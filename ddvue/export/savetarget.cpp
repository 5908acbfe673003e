// SPDX-License-Identifier: MIT
#include "savetarget.h"

#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filenames.h"
#include "platform/wholefile/wholefile.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace ddvue {

bool sameFile(const QString &a, const QString &b)
{
    struct stat x {}, y {};
    if (a.isEmpty() || b.isEmpty() || ::stat(filenames::encodeName(a).constData(), &x) != 0
        || ::stat(filenames::encodeName(b).constData(), &y) != 0)
        return false;
    return x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

std::optional<Failure> refuseTarget(const QString &target, const QString &shown)
{
    if (target.trimmed().isEmpty())
        return Failure::WriteFailed;
    if (sameFile(target, shown))
        return Failure::OntoShownFile;
    return std::nullopt;
}

bool writeWhole(const QString &target, QByteArrayView bytes)
{
    // Over a file of the user's by a rename: a kill at any moment leaves
    // the old file or the new one, and never the old content under a hidden
    // name beside it.
    return bool(wholefile::write(QStringView(target), bytes, {.unnamed = true, .keepPermissions = true}));
}

bool copyWhole(const QString &source, const QString &target)
{
    QFile in;
    return filenames::openForReading(source, in) && copyWhole(in, target);
}

bool copyWhole(QFile &in, const QString &target)
{
    // By the name's own bytes: a target of a GBK name is written, never the
    // file its U+FFFD spelling names.
    const std::optional<QByteArray> name = filenames::toBytes(target);
    if (!name || !in.seek(0))
        return false;
    return bool(wholefile::writeWith(
        *name,
        [&in](int fd) {
            char buffer[1 << 16];
            for (;;) {
                const qint64 n = in.read(buffer, sizeof buffer);
                if (n <= 0)
                    return n < 0 ? EIO : 0;
                if (const int error = wholefile::writeAll(fd, QByteArrayView(buffer, n)))
                    return error;
            }
        },
        {.unnamed = true}));
}

} // namespace ddvue
