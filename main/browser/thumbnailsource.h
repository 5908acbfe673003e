// SPDX-License-Identifier: MIT
#pragma once
// The large icon of one list item: the cached thumbnail, a new thumbnail made
// by the control and stored in the cache, or the file type's icon when no
// thumbnail can be had.
//
// The control writes into the work file "skth.tmp", which is deleted before
// every call: a call that writes nothing must not leave the previous file's
// picture there to be shown, and cached, under this file's name. A file that
// gets no thumbnail gets nothing in the cache, so the next listing asks the
// control again.

#include "main/browser/pageservices.h"
#include "main/browser/thumbnailcache.h"

#include "platform/filenames/fileinfo.h"

#include <QImage>

namespace sketra {

class ThumbnailSource {
public:
    // `appFolder` holds the work file "skth.tmp" and the scaled frame
    // "skbk.tmp"; without the scaled frame no new thumbnail is made.
    ThumbnailSource(const ThumbnailCache &cache, ThumbnailMaker &maker, TypeIcons &icons, const QString &appFolder);

    // The picture for `path`, whose size and time `facts` hold. `cacheFolder`
    // is the file's cache folder, made on demand when a new thumbnail is to be
    // stored; when it cannot be made, the thumbnail is shown but not stored.
    QImage largeIcon(const QString &path, const filenames::FileFacts &facts, const QString &cacheFolder);

private:
    QImage makeNew(const QString &path);
    QImage typeIcon(const QString &path);

    const ThumbnailCache &m_cache;
    ThumbnailMaker &m_maker;
    TypeIcons &m_icons;
    QString m_workFile;
    QString m_frameFile;
    QImage m_frame;          // the scaled frame, read once
    bool m_frameRead = false;
};

} // namespace sketra
