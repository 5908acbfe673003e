// SPDX-License-Identifier: MIT
#include "savetarget.h"

#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filenames.h"
#include "thumbnail/output/wholefile.h"

#include <QDir>
#include <QFile>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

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
    return thumbnail::writeWholeFile(target, bytes) == thumbnail::WriteStatus::Written;
}

QString scratchBeside(const QString &target, const QString &suffix)
{
    // Worked out on the text: the target's own bytes stay in the name.
    const qsizetype slash = target.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QDir::currentPath() : slash == 0 ? QString() : target.left(slash);
    return folder + QStringLiteral("/.") + target.mid(slash + 1) + u'.'
           + QUuid::createUuid().toString(QUuid::Id128).left(12) + suffix;
}

bool commitScratch(const QString &scratch, const QString &target)
{
    if (std::rename(filenames::encodeName(scratch).constData(), filenames::encodeName(target).constData()) == 0)
        return true;
    ::unlink(filenames::encodeName(scratch).constData());
    return false;
}

bool copyWhole(const QString &source, const QString &target)
{
    QFile in;
    return filenames::openForReading(source, in) && copyWhole(in, target);
}

bool copyWhole(QFile &in, const QString &target)
{
    if (!in.seek(0))
        return false;
    const QString scratch = scratchBeside(target, QStringLiteral(".part"));
    // By the name's own bytes: a target of a GBK name gets its scratch
    // beside it, never beside the file its U+FFFD spelling names.
    const int fd = ::open(filenames::encodeName(scratch).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    QFile out;
    if (!out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(filenames::encodeName(scratch).constData());
        return false;
    }
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        if (out.write(buffer, n) != n) {
            ok = false;
            break;
        }
    }
    ok = ok && out.flush();
    out.close();
    if (!ok || out.error() != QFileDevice::NoError) {
        ::unlink(filenames::encodeName(scratch).constData());
        return false;
    }
    return commitScratch(scratch, target);
}

} // namespace ddvue
