// SPDX-License-Identifier: MIT
#include "main/dialogs/dwgconversion.h"

#include "main/dialogs/viewercontrol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace sketra {

namespace {

// The folder a text names as one spelling: the link-free path of a folder
// that exists, else the cleaned absolute path.
QString folderIdentity(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// A name beside `target` that nothing bears: hidden, so a listing of the
// folder does not show it meanwhile, and with the drawing's extension.
QString scratchBeside(const QString &target)
{
    const QFileInfo info(target);
    for (;;) {
        const QString name = info.absolutePath() + QStringLiteral("/.") + info.completeBaseName() + u'.'
                             + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".dwg");
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

} // namespace

bool sameFolder(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    if (a.isEmpty() || b.isEmpty())
        return false;
    return folderIdentity(a) == folderIdentity(b);
}

std::optional<QStringList> dwgFilesIn(const QString &folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable())
        return std::nullopt;
    QDir dir(folder);
    dir.setFilter(QDir::Files | QDir::Hidden);
    dir.setNameFilters({QStringLiteral("*.dwg")});
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QFileInfo &entry : dir.entryInfoList()) {
        // A link to a drawing is converted as the drawing; a FIFO or a
        // device named like one is not a drawing.
        if (entry.isFile())
            names << entry.fileName();
    }
    return names;
}

bool saveDwgWhole(ViewerControl &control, const QString &target, qint32 code, QString &error)
{
    const QString scratch = scratchBeside(target);
    if (!control.saveAsDwg(scratch, code)) {
        // The control names the file it was asked to write; the user knows
        // the target.
        error = QString(control.lastError()).replace(scratch, target);
        QFile::remove(scratch);
        return false;
    }
    const QFileInfo replaced(target);
    if (replaced.exists())
        QFile::setPermissions(scratch, QFile::permissions(target));
    if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(target).constData()) != 0) {
        const int reason = errno;
        QFile::remove(scratch);
        error = QStringLiteral("无法写入文件：%1（%2）").arg(target, QString::fromLocal8Bit(std::strerror(reason)));
        return false;
    }
    return true;
}

} // namespace sketra
