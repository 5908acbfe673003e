#include "main/browser/thumbnailsource.h"

#include "main/app/workfiles.h"
#include "main/browser/thumbframe.h"

#include <QFile>
#include <QImageReader>

namespace sketra {

namespace {

QImage readBitmap(const QString &file)
{
    QImageReader reader(file, "BMP");
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

QString extensionName(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return u'.' + (dot < 0 ? QString() : name.mid(dot + 1));
}

} // namespace

ThumbnailSource::ThumbnailSource(const ThumbnailCache &cache, ThumbnailMaker &maker, TypeIcons &icons,
                                 const QString &appFolder)
    : m_cache(cache), m_maker(maker), m_icons(icons), m_workFile(appFolder + QLatin1String(workfiles::ThumbWorkFile)),
      m_frameFile(appFolder + QLatin1String(workfiles::ScaledFrame))
{
}

QImage ThumbnailSource::largeIcon(const QString &path, const QFileInfo &info, const QString &cacheFolder)
{
    const QString cacheFile = m_cache.fileFor(cacheFolder, info.size(), info.lastModified(), info.fileName());
    if (QImage cached = fromCache(cacheFile); !cached.isNull())
        return cached;
    QImage made = makeNew(path);
    if (made.isNull())
        return typeIcon(path);
    if (ThumbnailCache::ensureFolder(cacheFolder))
        ThumbnailCache::storeBytes(bmpBytes(made), cacheFile);
    return made;
}

QImage ThumbnailSource::fromCache(const QString &cacheFile)
{
    if (!ThumbnailCache::isCached(cacheFile))
        return {};
    QImage image = readBitmap(cacheFile);
    // A cache file that is no bitmap (damaged by something else) is made
    // again instead of ending the page.
    if (image.isNull())
        QFile::remove(cacheFile);
    return image;
}

QImage ThumbnailSource::makeNew(const QString &path)
{
    if (!m_frameRead) {
        m_frameRead = true;
        if (QFileInfo(m_frameFile).isFile())
            m_frame = readBitmap(m_frameFile);
    }
    if (m_frame.isNull())
        return {};
    const int side = m_cache.side();
    QFile::remove(m_workFile);
    if (!m_maker.make(path, m_workFile, side, side))
        return {};
    QImage thumb = readBitmap(m_workFile);
    if (thumb.isNull())
        return {};
    if (!m_cache.onFrame())
        return thumb;
    return drawThumbOnBack(thumb, m_frame, side + FrameMargin, side + FrameMargin, side);
}

QImage ThumbnailSource::typeIcon(const QString &path)
{
    return m_icons.icon(extensionName(path), false);
}

} // namespace sketra
