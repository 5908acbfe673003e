// SPDX-License-Identifier: MIT
#include "singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace instance {

// Settles whether this process is the first copy by trying a lock file once, without waiting. The
// constructor sets both flags for good: a lock taken gives first and usable, a lock held elsewhere
// gives usable but not first, and a missing folder or any other error gives first but not usable.
// runtimeFolder supplies the folder when the caller names none.
QString runtimeFolder()
{
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QFileInfo(xdg).isDir())
        return xdg;
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

SingleInstance::SingleInstance(const QString &name, const QString &folder)
{
    const QString dir = folder.isEmpty() ? runtimeFolder() : folder;
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
        m_first = true;
        return;
    }
    m_path = QDir(dir).filePath(name + QStringLiteral(".lock"));
    m_lock = std::make_unique<QLockFile>(m_path);
    // A live holder is never stale: only a lock whose process is gone is
    // taken over, at once.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_usable = true;
        m_first = true;
        return;
    }
    switch (m_lock->error()) {
    case QLockFile::LockFailedError:
        m_usable = true;
        m_first = false;
        break;
    case QLockFile::PermissionError:
    case QLockFile::UnknownError:
    case QLockFile::NoError:
        m_first = true;
        break;
    }
}

SingleInstance::~SingleInstance()
{
    // Both flags are true together only after tryLock succeeded, so a refused copy never reaches
    // the unlock.
    if (m_lock && m_first && m_usable)
        m_lock->unlock();
}

} // namespace instance
