// SPDX-License-Identifier: MIT
#pragma once
// One running copy per user: a lock file in the user's runtime folder
// ($XDG_RUNTIME_DIR). Taking it reads no setting and writes no file of the
// program, so a second copy can be turned away before it touches anything.
// The lock goes with the object; a lock left by a copy that died is taken
// over, because the lock file names the process that holds it.

#include <QLockFile>
#include <QString>

#include <memory>

namespace instance {

class SingleInstance {
public:
    // `name`: the program's lock name, e.g. "sketra". `folder`: where the
    // lock lives; empty means $XDG_RUNTIME_DIR (or the platform's runtime
    // folder when that is not set).
    explicit SingleInstance(const QString &name, const QString &folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process holds the lock: no other copy runs.
    bool isFirst() const { return m_first; }
    // False when the lock could not even be tried (no usable folder); such
    // a copy counts as first, so a broken runtime folder never locks the
    // user out.
    bool lockUsable() const { return m_usable; }
    QString lockFile() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_first = false;
    bool m_usable = false;
};

// The folder a lock goes to when none is given.
QString runtimeFolder();

} // namespace instance
