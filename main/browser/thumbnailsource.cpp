// SPDX-License-Identifier: MIT
#include "main/browser/thumbnailsource.h"

#include "main/app/folderpath.h"
#include "main/app/workfiles.h"
#include "main/browser/thumbframe.h"
#include "platform/filenames/filenames.h"

#include <QFile>
#include <QImageReader>

#include <unistd.h>

namespace sketra {

namespace {

QImage readBitmap(const QString &file)
{
    // Gives a null image when the file cannot be opened or decoded; both callers take that as "no
    // picture" and go on.
    QFile in;
    if (!filenames::openForReading(file, in))
        return {};
    // The reader only points at `in`, so the file is declared first and outlives it.
    QImageReader reader(&in, "BMP");
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

void removeFile(const QString &file)
{
    // The result of unlink is ignored: a work file that is not there yet is the normal case on a
    // first call.
    if (const std::optional<QByteArray> bytes = filenames::toBytes(file))
        ::unlink(bytes->constData());
}



} // namespace

// The cache, the maker and the icons are held by reference and must outlive this object.
ThumbnailSource::ThumbnailSource(const ThumbnailCache &cache, ThumbnailMaker &maker, TypeIcons &icons,
                                 const QString &appFolder)
    : m_cache(cache), m_maker(maker), m_icons(icons), m_workFile(appFolder + QLatin1String(workfiles::ThumbWorkFile)),
      m_frameFile(appFolder + QLatin1String(workfiles::ScaledFrame))
{
}

QImage ThumbnailSource::largeIcon(const QString &path, const filenames::FileFacts &facts, const QString &cacheFolder)
{
    const QString cacheFile = m_cache.fileFor(cacheFolder, facts.size, facts.modified, fileNameOf(path));
    // A cache file that is no whole bitmap (cut short, or damaged by
    // something else) is made again instead of being shown or ending the page.
    if (QImage cached = ThumbnailCache::load(cacheFile); !cached.isNull())
        return cached;
    QImage made = makeNew(path);
    // Returning before the store keeps a type icon from being cached as if it were the file's
    // thumbnail.
    if (made.isNull())
        return typeIcon(path);
    if (ThumbnailCache::ensureFolder(cacheFolder))
        ThumbnailCache::storeBytes(bmpBytes(made), cacheFile);
    return made;
}

QImage ThumbnailSource::makeNew(const QString &path)
{
    // The flag is set before the read, so a failed read is remembered too: a frame file that
    // appears later is not picked up by this object.
    if (!m_frameRead) {
        m_frameRead = true;
        m_frame = readBitmap(m_frameFile);
    }
    // Checked before the control is called, and also when the cache wants no frame.
    if (m_frame.isNull())
        return {};
    const int side = m_cache.side();
    removeFile(m_workFile);
    if (!m_maker.make(path, m_workFile, side, side))
        return {};
    // Success from the maker is not enough, as it also reports true for an empty answer; only a
    // picture that can be read back counts.
    QImage thumb = readBitmap(m_workFile);
    if (thumb.isNull())
        return {};
    if (!m_cache.onFrame())
        return thumb;
    return drawThumbOnBack(thumb, m_frame, side + FrameMargin, side + FrameMargin, side);
}

QImage ThumbnailSource::typeIcon(const QString &path)
{
    return m_icons.icon(typeIconName(fileNameOf(path)), false);
}

} // namespace sketra
