// SPDX-License-Identifier: MIT
#pragma once
// An exclusive advisory lock on a lock file beside a hive (flock). Unlike a
// lock file that exists only while held, the kernel drops the lock when its
// holder dies, so a crashed writer never leaves a stale lock behind; it also
// excludes two objects of the same process, since each opens its own file
// description. The lock file itself stays.

#include <QString>

namespace reg {

class FileLock {
public:
    // Blocks until the lock is held or fails (see ok() and error()).
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    bool ok() const { return m_fd >= 0; }
    const QString &error() const { return m_error; }

private:
    int m_fd = -1;
    QString m_error;
};

} // namespace reg
