// SPDX-License-Identifier: MIT
#include "dxfcache.h"

#include "platform/filenames/filenames.h"
#include "platform/wholefile/wholefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>

namespace ddvue {

DxfCache::DxfCache(QString folder) : m_folder(std::move(folder)) {}

QString DxfCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/sketra/ddvue");
}

QString DxfCache::entryFor(const QString &drawing) const
{
    // The drawing's own bytes, made absolute as text.
    const QByteArray name =
        filenames::encodeName(drawing.startsWith(u'/') ? drawing : QDir::currentPath() + u'/' + drawing);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return {};
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(name);
    digest.addData(QByteArrayView("\0", 1));
    digest.addData(QByteArray::number(qint64(info.st_size)) + ' ' + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
                   + QByteArray::number(qint64(info.st_mtim.tv_nsec)));
    return m_folder + u'/' + QString::fromLatin1(digest.result().toHex().left(40)) + QStringLiteral(".dxf");
}

QString DxfCache::scratchName() const
{
    if (!QDir().mkpath(m_folder))
        return {};
    return filenames::toText(wholefile::freeName(filenames::encodeName(m_folder), ".part-", ".dxf"));
}

namespace {

QString noteOf(const QString &entry)
{
    return entry + QStringLiteral(".leftout");
}

} // namespace

bool DxfCache::commit(const QString &scratch, const QString &entry, qint64 leftOut) const
{
    QFile::remove(noteOf(entry));
    if (leftOut > 0)
        wholefile::write(QStringView(noteOf(entry)), QByteArray::number(leftOut));
    if (wholefile::commitScratch(filenames::encodeName(scratch), filenames::encodeName(entry)))
        return true;
    QFile::remove(noteOf(entry));
    return false;
}

qint64 DxfCache::leftOutOf(const QString &entry) const
{
    QFile note(noteOf(entry));
    if (!note.open(QIODevice::ReadOnly))
        return 0;
    return std::max<qint64>(0, note.read(32).trimmed().toLongLong());
}

void DxfCache::touch(const QString &entry) const
{
    ::utimensat(AT_FDCWD, filenames::encodeName(entry).constData(), nullptr, 0);
}

void DxfCache::remove(const QString &entry) const
{
    QFile::remove(entry);
    QFile::remove(noteOf(entry));
}

void DxfCache::trim(qint64 limit) const
{
    QDir folder(m_folder);
    const QFileInfoList entries = folder.entryInfoList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Time);
    qint64 total = 0;
    for (const QFileInfo &entry : entries) {
        total += entry.size();
        if (total > limit)
            remove(entry.absoluteFilePath());
    }
}

} // namespace ddvue
