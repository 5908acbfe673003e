// SPDX-License-Identifier: MIT
#include "main/browser/cachesweep.h"

#include "main/browser/thumbnailcache.h"
#include "platform/filenames/direntry.h"
#include "platform/filenames/filenames.h"

#include <QTimer>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace sketra {

namespace {

// The cache folders under the root: folders of the cache's own names (a
// link named so is not one).
QList<QString> cacheFolders(const QString &root)
{
    // An empty result stands for three cases: a root with no cache folders, a root that has no
    // byte form, and one that cannot be opened.
    QList<QString> out;
    const std::optional<QByteArray> path = filenames::toBytes(root);
    if (!path || path->isEmpty())
        return out;
    const int fd = ::open(path->constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Once fdopendir succeeds the stream owns fd, and closedir closes both; only when it fails is
    // fd still ours to close.
    DIR *d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!d) {
        if (fd >= 0)
            ::close(fd);
        return out;
    }
    const QString folder = root.endsWith(u'/') ? root : root + u'/';
    while (const dirent *e = ::readdir(d)) {
        if (filenames::isDotEntry(*e))
            continue;
        const QString name = filenames::toText(e->d_name);
        if (ThumbnailCache::isFolderName(name) && filenames::entryKind(fd, *e, false) == filenames::EntryKind::Folder)
            out << folder + name + u'/';
    }
    ::closedir(d);
    return out;
}

} // namespace

void CacheSweep::start(const QString &root)
{
    // Must be read before the list is replaced. A list that still holds folders has a sweepNext
    // queued, which simply goes on with the new list, so no second timer is needed.
    const bool idle = m_folders.isEmpty();
    m_folders = cacheFolders(root);
    if (idle && !m_folders.isEmpty())
        QTimer::singleShot(0, this, &CacheSweep::sweepNext);
}

void CacheSweep::sweepNext()
{
    // A later start that found no folders may have emptied the list while this call was queued,
    // and takeFirst needs an item.
    if (m_folders.isEmpty())
        return;
    ThumbnailCache::removeLeftovers(m_folders.takeFirst());
    if (!m_folders.isEmpty())
        QTimer::singleShot(0, this, &CacheSweep::sweepNext);
}

} // namespace sketra
