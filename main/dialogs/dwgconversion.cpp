// SPDX-License-Identifier: MIT
#include "main/dialogs/dwgconversion.h"

#include "main/app/folderpath.h"
#include "main/browser/folderread.h"
#include "main/dialogs/viewercontrol.h"
#include "platform/fileoperation/fileoperation.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/shownname.h"
#include "platform/wholefile/wholefile.h"

#include <QDir>

#include <cstring>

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
    // Hidden, so a listing of the folder does not show it meanwhile, and
    // with the drawing's extension, by which the control picks the format.
    const QString scratch = filenames::toText(wholefile::scratchBeside(*targetBytes, ".dwg"));
    if (!control.saveAsDwg(scratch, code)) {
        // The control names the file it was asked to write; the user knows
        // the target.
        error = QString(control.lastError())
                    .replace(filenames::shownText(scratch), filenames::shownText(target))
                    .replace(scratch, target);
        removeScratch(scratch);
        return false;
    }
    const wholefile::Result placed =
        wholefile::commitScratch(filenames::encodeName(scratch), *targetBytes, {.keepPermissions = true});
    if (!placed) {
        error = QStringLiteral("无法写入文件：%1（%2）")
                    .arg(filenames::shownText(target), QString::fromLocal8Bit(std::strerror(placed.error)));
        return false;
    }
    return true;
}

} // namespace sketra
