// SPDX-License-Identifier: MIT
#pragma once
// After a start, the thumbnail cache loses what a run that was killed left
// in it: bitmaps half stored (ThumbnailCache::removeLeftovers), one cache
// folder at a time from the event loop, so that a cache of many folders
// holds up neither the start nor the user.

#include <QList>
#include <QObject>
#include <QString>

namespace sketra {

class CacheSweep : public QObject {
public:
    explicit CacheSweep(QObject *parent = nullptr) : QObject(parent) {}

    // Begins with the cache folders under `root` as they are now (a sweep
    // under way is given up).
    void start(const QString &root);
    // Every cache folder has been swept.
    bool done() const { return m_folders.isEmpty(); }

private:
    void sweepNext();

    QList<QString> m_folders;
};

} // namespace sketra
