// SPDX-License-Identifier: MIT
#pragma once
// Emptying the thumbnail cache ("清空图像缓存"). The user may have made any
// folder the cache's root (the home folder, a folder of drawings), so only
// what the cache itself made there goes: the folders named like a listed
// folder ("#T#dwg#a#") and in them the bitmaps named like a cached file.
// Everything else stays, the root itself included; no link is followed.

#include <QString>

namespace sketra {

// Deletes the cache's own bitmaps below `root`, and each cache folder that
// is empty then. False when `root` is no folder that can be read or an entry
// of the cache's own could not be deleted; a cache folder that keeps a file
// the cache did not make stays, and that is no failure.
bool clearThumbnailCache(const QString &root);

} // namespace sketra
