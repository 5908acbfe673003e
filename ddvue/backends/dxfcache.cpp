#include "dxfcache.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <sys/stat.h>

#include <cstdio>

namespace ddvue {

DxfCache::DxfCache(QString folder) : m_folder(std::move(folder)) {}

QString DxfCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/sketra/ddvue");
}

QString DxfCache::entryFor(const QString &drawing) const
{
    const QByteArray name = QFile::encodeName(QFileInfo(drawing).absoluteFilePath());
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
    return m_folder + QStringLiteral("/.part-") + QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".dxf");
}

bool DxfCache::commit(const QString &scratch, const QString &entry) const
{
    if (std::rename(QFile::encodeName(scratch).constData(), QFile::encodeName(entry).constData()) == 0)
        return true;
    QFile::remove(scratch);
    return false;
}

void DxfCache::trim(qint64 limit) const
{
    QDir folder(m_folder);
    const QFileInfoList entries = folder.entryInfoList({QStringLiteral("*.dxf")}, QDir::Files, QDir::Time);
    qint64 total = 0;
    for (const QFileInfo &entry : entries) {
        total += entry.size();
        if (total > limit)
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace ddvue
