// SPDX-License-Identifier: MIT
#pragma once
// The thumbnail cache: one bitmap per file version, side and background,
// under the cache root (ThumbFolder).
//
// A listed folder "/T/dwg/a/" has the cache folder "#T#dwg#a#" under the root;
// a file in it is cached as
//     size#last-write time without colons#name#background#side.bmp
// e.g. "52416#2006-12-27 93015#A-01.dwg#1#80.bmp". Because the name carries
// the size, the time, the background switch and the side, a changed file or a
// changed setting simply leads to a new name; old bitmaps stay until the user
// clears the cache.
//
// The kernel refuses a name component longer than 255 bytes, which a deep
// folder or a long Chinese file name easily reaches once the fields are
// added. Such a component keeps a readable beginning and ends in "~" and a
// hash of the rest, so those folders still list and cache.
//
// Two files never share a cache name: a name that is not UTF-8 keeps its
// own bytes in its cache name (platform/filenames), and a "#" or "%" in a
// folder's name is written "%23" or "%25" in its cache folder's name, so
// that "/a#b/" and "/a/b/" get two cache folders ("#a%23b#" and "#a#b#").

#include <QDateTime>
#include <QImage>
#include <QString>

namespace sketra {

// The longest name component the kernel accepts, in bytes.
inline constexpr int MaxNameBytes = 255;

// `text` unchanged when its bytes fit `maxBytes`; otherwise its longest
// beginning that leaves room for "~" and 16 hexadecimal digits of a hash of
// the part left out. Never splits a character.
QString fitNameComponent(const QString &text, int maxBytes = MaxNameBytes);

// The general date-and-time text with its colons removed:
// 2006-12-27 09:30:15 gives "2006-12-27 93015".
QString cacheTimeText(const QDateTime &lastWrite);

class ThumbnailCache {
public:
    // `root` is the cache root folder; `onFrame` is ThumbBack ("1": drawn on
    // the frame), `side` is ThumbWidth in pixels.
    ThumbnailCache(const QString &root, bool onFrame, int side);

    // "/T/dwg/a/" → "#T#dwg#a#", "/a#b/" → "#a%23b#" (fitted to one name
    // component).
    static QString folderName(const QString &folder);
    // The cache folder of a listed folder, with a trailing "/".
    QString folderFor(const QString &folder) const;
    // The cache name of a file of that size, time and name.
    QString nameFor(qint64 size, const QDateTime &lastWrite, const QString &fileName) const;
    // Cache folder + cache name.
    QString fileFor(const QString &cacheFolder, qint64 size, const QDateTime &lastWrite,
                    const QString &fileName) const;

    // A thumbnail counts as cached exactly when its cache file exists (as a
    // regular file: a stray folder or pipe of that name is no bitmap).
    static bool isCached(const QString &cacheFile);
    // Makes the cache folder when it is missing; false when it cannot be made.
    static bool ensureFolder(const QString &cacheFolder);
    // Writes the bitmap's bytes into the cache whole or not at all.
    static bool storeBytes(const QByteArray &bitmap, const QString &cacheFile);
    // Removes from a cache folder the bitmaps left half stored by a run that
    // was killed (no longer written for a few minutes: another Sketra of
    // another user may be storing into the same cache); how many went.
    static int removeLeftovers(const QString &cacheFolder);
    // The cached thumbnail, or a null image when there is none. A cache file
    // that is not a whole bitmap (cut short, or no bitmap at all) is removed,
    // so that the thumbnail is made again.
    static QImage load(const QString &cacheFile);

    // Whether a name is one the cache itself gives: a cache folder under the
    // root ("#T#dwg#a#", or one fitted to a name component), and in it a
    // cache file ("52416#2006-12-27 93015#A-01.dwg#1#80.bmp") or a bitmap
    // left half stored. Emptying the cache deletes nothing else, whatever
    // folder the user made the root.
    static bool isFolderName(const QString &name);
    static bool isFileName(const QString &name);

    const QString &root() const { return m_root; }
    bool onFrame() const { return m_onFrame; }
    int side() const { return m_side; }

private:
    QString m_root;
    bool m_onFrame;
    int m_side;
};

} // namespace sketra
