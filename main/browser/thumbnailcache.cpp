// SPDX-License-Identifier: MIT
#include "main/browser/thumbnailcache.h"

#include "main/app/datetext.h"
#include "main/browser/bitmapcheck.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/shownname.h"
#include "platform/wholefile/leftovers.h"
#include "platform/wholefile/wholefile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace sketra {

namespace {

constexpr int HashDigits = 16;

// Beside the cache file while its bytes are written (storeBytes), followed
// by six random characters.
constexpr char PartPrefix[] = ".skth-";

// How a bitmap is stored: private to the user; a short temporary name
// beside the target, since the cache name itself may already use all 255
// bytes, so no suffix can be added to it. Without a name until it is whole
// where the file system allows. A bitmap replaced (rare: a changed file
// gets a new name) is exchanged with the old one, which a rename would
// force to the disk first: the cache is the program's own, and a start
// removes what a kill between the two steps leaves. The bytes are not
// synced before they take their name: that made a page of new thumbnails
// two to four times slower, and a bitmap that a power cut leaves short is
// found so by load() and made again.
const wholefile::Options StoreOptions{
    .unnamed = true, .mode = 0600, .temporaryPrefix = PartPrefix, .placing = wholefile::Placing::Exchange};

QByteArray bytesOf(QStringView text)
{
    return filenames::toBytes(text).value_or(text.toUtf8());
}

} // namespace

QString fitNameComponent(const QString &text, int maxBytes)
{
    if (filenames::byteLength(text) <= maxBytes)
        return text;
    const int budget = qMax(0, maxBytes - 1 - HashDigits);
    qsizetype cut = 0;
    int used = 0;
    while (cut < text.size()) {
        const bool pair = text[cut].isHighSurrogate() && cut + 1 < text.size() && text[cut + 1].isLowSurrogate();
        const qsizetype len = pair ? 2 : 1;
        const int bytes = int(filenames::byteLength(QStringView(text).mid(cut, len)));
        if (used + bytes > budget)
            break;
        used += bytes;
        cut += len;
    }
    // The hash of the very bytes left out: two names that differ only there
    // (also only in a byte that is not UTF-8) keep two names.
    const QByteArray hash = QCryptographicHash::hash(bytesOf(QStringView(text).mid(cut)), QCryptographicHash::Sha256).toHex();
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
    name.replace(u'%', QLatin1String("%25"));
    name.replace(u'#', QLatin1String("%23"));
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
    const int room = MaxNameBytes - int(filenames::byteLength(head) + filenames::byteLength(tail));
    return head + fitNameComponent(fileName, room) + tail;
}

QString ThumbnailCache::fileFor(const QString &cacheFolder, qint64 size, const QDateTime &lastWrite,
                                const QString &fileName) const
{
    return cacheFolder + nameFor(size, lastWrite, fileName);
}

bool ThumbnailCache::isCached(const QString &cacheFile)
{
    return filenames::isFile(cacheFile);
}

bool ThumbnailCache::ensureFolder(const QString &cacheFolder)
{
    if (filenames::isFolder(cacheFolder))
        return true;
    const std::optional<QByteArray> path = filenames::toBytes(cacheFolder);
    if (!path || path->isEmpty())
        return false;
    // Each missing folder on the way, as `mkdir -p` makes them.
    for (qsizetype slash = 0; slash >= 0;) {
        slash = path->indexOf('/', slash + 1);
        const QByteArray upTo = slash < 0 ? *path : path->left(slash);
        if (::mkdir(upTo.constData(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    return filenames::isFolder(cacheFolder);
}

bool ThumbnailCache::storeBytes(const QByteArray &bitmap, const QString &cacheFile)
{
    if (bitmap.isEmpty())
        return false;
    const std::optional<QByteArray> target = filenames::toBytes(cacheFile);
    if (!target)
        return false;
    return bool(wholefile::write(*target, bitmap, StoreOptions));
}

int ThumbnailCache::removeLeftovers(const QString &cacheFolder)
{
    const std::optional<QByteArray> folder = filenames::toBytes(cacheFolder);
    return folder ? wholefile::removeLeftovers(*folder, wholefile::temporaryNamesOf(StoreOptions)) : 0;
}

QImage ThumbnailCache::load(const QString &cacheFile)
{
    QFile file;
    if (!filenames::openForReading(cacheFile, file))
        return {};
    const QByteArray bytes = file.readAll();
    file.close();
    QImage image;
    if (isWholeBitmap(bytes))
        image.loadFromData(bytes, "BMP");
    if (image.isNull()) {
        if (const std::optional<QByteArray> path = filenames::toBytes(cacheFile))
            ::unlink(path->constData());
    }
    return image;
}

bool ThumbnailCache::isFolderName(const QString &name)
{
    // A listed folder's absolute path with every "/" made "#": it begins
    // with "#", and ends with "#" unless it was fitted ("/" itself is "#").
    static const QRegularExpression shape(
        QRegularExpression::anchoredPattern(QStringLiteral("#([^/]*#)?|#[^/]*~[0-9a-f]{%1}").arg(HashDigits)));
    // Matched on the name as it reads: a regular expression finds nothing
    // in a text that holds a GBK name's kept bytes.
    return shape.match(filenames::shownText(name)).hasMatch();
}

bool ThumbnailCache::isFileName(const QString &name)
{
    // size#time without colons#name#background#side.bmp; the name may
    // itself hold "#".
    static const QRegularExpression cacheFile(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9]+#-?[0-9]{4,}-[0-9]{2}-[0-9]{2} [0-9]{5,6}#[^/]+#[01]#[0-9]+\\.bmp")));
    // The template's name with its six random characters.
    static const QRegularExpression part(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(QString::fromLatin1(PartPrefix)) + QStringLiteral("[^/]{6}")));
    const QString shown = filenames::shownText(name);
    return cacheFile.match(shown).hasMatch() || part.match(shown).hasMatch();
}

} // namespace sketra
