// SPDX-License-Identifier: MIT
#pragma once
// The size the options dialog shows for the thumbnail cache: the total of
// every file below the cache folder, as the utility library's File.Size
// counts a folder (a link to a file counts as that file, a link to a folder
// is not entered). A cache folder may be a large tree (the home folder, a
// share): the walk runs on a thread of its own, the dialog fills the size
// in when it is known, and a walk no longer wanted stops at its next entry.

#include <QString>

#include <functional>
#include <optional>
#include <stop_token>
#include <thread>

class QObject;

namespace sketra {

// The total size in bytes of the files below `folder`; none when the walk
// was stopped. A folder that cannot be read counts nothing.
std::optional<qint64> folderTreeSize(const QString &folder, std::stop_token stop);

class CacheSizeWalk {
public:
    using Walker = std::function<std::optional<qint64>(const QString &folder, std::stop_token stop)>;

    // `walker` empty: folderTreeSize.
    explicit CacheSizeWalk(Walker walker = {});
    // Stops a walk under way and waits for its thread.
    ~CacheSizeWalk();
    CacheSizeWalk(const CacheSizeWalk &) = delete;
    CacheSizeWalk &operator=(const CacheSizeWalk &) = delete;

    // Walks `folder`; `done` runs on `context`'s thread with the size once it
    // is known, unless another walk was started meanwhile. A walk under way
    // is stopped first. `context` owns the walk (it outlives its thread).
    void start(const QString &folder, QObject *context, std::function<void(qint64 bytes)> done);
    void stop();

private:
    Walker m_walker;
    std::jthread m_thread;
};

} // namespace sketra
