#include "main/browser/thumbnailcache.h"

#include "main/app/datetext.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cstdio>

namespace sketra {

namespace {

constexpr int HashDigits = 16;

// Beside the cache file while its bytes are written (storeBytes).
constexpr char PartTemplate[] = "/.skth-XXXXXX";

int utf8Length(QStringView text)
{
    int bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

} // namespace

QString fitNameComponent(const QString &text, int maxBytes)
{
    if (utf8Length(text) <= maxBytes)
        return text;
    const int budget = qMax(0, maxBytes - 1 - HashDigits);
    qsizetype cut = 0;
    int used = 0;
    while (cut < text.size()) {
        const bool pair = text[cut].isHighSurrogate() && cut + 1 < text.size() && text[cut + 1].isLowSurrogate();
        const qsizetype len = pair ? 2 : 1;
        const int bytes = utf8Length(QStringView(text).mid(cut, len));
        if (used + bytes > budget)
            break;
        used += bytes;
        cut += len;
    }
    const QByteArray hash = QCryptographicHash::hash(text.mid(cut).toUtf8(), QCryptographicHash::Sha256).toHex();
    return text.left(cut) + u'~' + QString::fromLatin1(hash.left(HashDigits));
}

QString cacheTimeText(const QDateTime &lastWrite)
{
    QString text = generalDateText(lastWrite);
    text.remove(u':');
    return text;
}

ThumbnailCache::ThumbnailCache(const QString &root, bool onFrame, int side)
    : m_root(root.endsWith(u'/') || root.isEmpty() ? root : root + u'/'), m_onFrame(onFrame), m_side(side)
{
}

QString ThumbnailCache::folderName(const QString &folder)
{
    QString name = folder;
    name.replace(u'/', u'#');
    return fitNameComponent(name);
}

QString ThumbnailCache::folderFor(const QString &folder) const
{
    return m_root + folderName(folder) + u'/';
}

QString ThumbnailCache::nameFor(qint64 size, const QDateTime &lastWrite, const QString &fileName) const
{
    const QString head = QString::number(size) + u'#' + cacheTimeText(lastWrite) + u'#';
    const QString tail = u'#' + QString(m_onFrame ? u'1' : u'0') + u'#' + QString::number(m_side) + QStringLiteral(".bmp");
    const int room = MaxNameBytes - utf8Length(head) - utf8Length(tail);
    return head + fitNameComponent(fileName, room) + tail;
}

QString ThumbnailCache::fileFor(const QString &cacheFolder, qint64 size, const QDateTime &lastWrite,
                                const QString &fileName) const
{
    return cacheFolder + nameFor(size, lastWrite, fileName);
}

bool ThumbnailCache::isCached(const QString &cacheFile)
{
    return QFileInfo(cacheFile).isFile();
}

bool ThumbnailCache::ensureFolder(const QString &cacheFolder)
{
    return QFileInfo(cacheFolder).isDir() || QDir().mkpath(cacheFolder);
}

bool ThumbnailCache::store(const QString &bitmapFile, const QString &cacheFile)
{
    QFile in(bitmapFile);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return storeBytes(in.readAll(), cacheFile);
}

bool ThumbnailCache::storeBytes(const QByteArray &bitmap, const QString &cacheFile)
{
    if (bitmap.isEmpty())
        return false;
    // A short temporary name beside the target: the cache name itself may
    // already use all 255 bytes, so no suffix can be added to it.
    QTemporaryFile part(QFileInfo(cacheFile).path() + QLatin1String(PartTemplate));
    if (!part.open() || part.write(bitmap) != bitmap.size() || !part.flush())
        return false;
    if (::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(cacheFile).constData()) != 0)
        return false;
    part.setAutoRemove(false);
    return true;
}

bool ThumbnailCache::isFolderName(const QString &name)
{
    // A listed folder's absolute path with every "/" made "#": it begins
    // with "#", and ends with "#" unless it was fitted ("/" itself is "#").
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral("#([^/]*#)?|#[^/]*~[0-9a-f]{%1}").arg(HashDigits)));
    return shape.match(name).hasMatch();
}

bool ThumbnailCache::isFileName(const QString &name)
{
    // size#time without colons#name#background#side.bmp; the name may
    // itself hold "#".
    static const QRegularExpression cacheFile(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9]+#-?[0-9]{4,}-[0-9]{2}-[0-9]{2} [0-9]{5,6}#[^/]+#[01]#[0-9]+\\.bmp")));
    // The template's name with its six random characters.
    static const QRegularExpression part(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(QString::fromLatin1(PartTemplate + 1).chopped(6)) + QStringLiteral("[^/]{6}")));
    return cacheFile.match(name).hasMatch() || part.match(name).hasMatch();
}

} // namespace sketra
