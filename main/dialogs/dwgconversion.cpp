// SPDX-License-Identifier: MIT
#include "main/dialogs/dwgconversion.h"

#include "main/app/folderpath.h"
#include "main/browser/folderread.h"
#include "main/dialogs/viewercontrol.h"
#include "platform/fileoperation/fileoperation.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/shownname.h"

#include <QDir>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace sketra {

namespace {

// A folder text as one spelling, without asking the file system: absolute,
// without "." and ".." and without a trailing "/". (Folders that exist are
// compared as the files they are.)
QString cleanFolder(const QString &folder)
{
    const QString absolute = folder.startsWith(u'/') ? folder : QDir::currentPath() + u'/' + folder;
    return QDir::cleanPath(absolute);
}

// A name beside `target` that nothing bears: hidden, so a listing of the
// folder does not show it meanwhile, and with the drawing's extension. The
// target's own name is kept in it as its bytes.
QString scratchBeside(const QString &target)
{
    const QString name = fileNameOf(target);
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    for (;;) {
        const QString scratch = folderOf(target) + u'.' + base + u'.'
                                + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".dwg");
        // A link that names nothing takes its name as well.
        if (!fileoperation::identityOf(scratch))
            return scratch;
    }
}

void removeScratch(const QString &scratch)
{
    const std::optional<QByteArray> bytes = filenames::toBytes(scratch);
    if (bytes && !bytes->isEmpty())
        ::unlink(bytes->constData());
}

} // namespace

bool sameFolder(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    if (a.isEmpty() || b.isEmpty())
        return false;
    return fileoperation::sameFile(a, b) || cleanFolder(a) == cleanFolder(b);
}

std::optional<QStringList> dwgFilesIn(const QString &folder)
{
    // Read by the names' bytes: a drawing named in GBK is listed like any
    // other. A link to a drawing is converted as the drawing; a FIFO or a
    // device named like one is not a drawing.
    FolderNames names;
    if (folder.isEmpty() || !readFolder(folderPath(folder), QStringLiteral("*.dwg"), names))
        return std::nullopt;
    names.sort();
    return names.texts();
}

bool saveDwgWhole(ViewerControl &control, const QString &target, qint32 code, QString &error)
{
    const std::optional<QByteArray> targetBytes = filenames::toBytes(target);
    if (!targetBytes || targetBytes->isEmpty()) {
        error = QStringLiteral("无法写入文件：%1").arg(filenames::shownText(target));
        return false;
    }
    const QString scratch = scratchBeside(target);
    if (!control.saveAsDwg(scratch, code)) {
        // The control names the file it was asked to write; the user knows
        // the target.
        error = QString(control.lastError())
                    .replace(filenames::shownText(scratch), filenames::shownText(target))
                    .replace(scratch, target);
        removeScratch(scratch);
        return false;
    }
    const QByteArray scratchBytes = filenames::encodeName(scratch);
    struct stat replaced{};
    if (::stat(targetBytes->constData(), &replaced) == 0)
        ::chmod(scratchBytes.constData(), replaced.st_mode & 07777);
    if (std::rename(scratchBytes.constData(), targetBytes->constData()) != 0) {
        const int reason = errno;
        removeScratch(scratch);
        error = QStringLiteral("无法写入文件：%1（%2）")
                    .arg(filenames::shownText(target), QString::fromLocal8Bit(std::strerror(reason)));
        return false;
    }
    return true;
}

} // namespace sketra
