// SPDX-License-Identifier: MIT
#include "hivefile.h"

#include "atomicfile.h"
#include "filelock.h"
#include "hiveformat.h"
#include "status.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace reg {

// Turns the hive file into a shared tree, and runs an edit on that tree as one step against other
// writers. Both read and update go through load, which compares the file's bytes with the cached
// ones and parses only when they differ; its `locked` flag says whether the caller already holds
// the FileLock. update takes that lock first, edits a clone, and puts the clone into the cache
// once the file is replaced. A tree handed out earlier therefore keeps its content while its
// holder uses it.
long HiveFile::read(std::shared_ptr<const Key> *top, QString *error)
{
    return load(top, error, false);
}

long HiveFile::load(std::shared_ptr<const Key> *top, QString *error, bool locked)
{
    QByteArray bytes;
    switch (readWholeFile(m_path, &bytes, error)) {
    case ReadResult::Failed:
        return status::RegistryIoFailed;
    case ReadResult::Missing:
        // A missing file is cached as an empty tree of its own kind, so repeated reads share one
        // object until a file appears.
        if (!m_cacheValid || !m_cachedMissing) {
            m_cachedTree = std::make_shared<const Key>();
            m_cachedBytes.clear();
            m_cachedMissing = true;
            m_cacheValid = true;
        }
        *top = m_cachedTree;
        return status::Success;
    case ReadResult::Ok:
        break;
    }
    if (m_cacheValid && !m_cachedMissing && bytes == m_cachedBytes) {
        *top = m_cachedTree;
        return status::Success;
    }
    QString parseError;
    std::unique_ptr<Key> tree = parseHive(bytes, m_path, &parseError);
    if (!tree) {
        // A second FileLock on the same file waits even within one process, so taking it while
        // update holds it would block forever; `locked` prevents that.
        if (!locked) {
            // Look again under the lock before renaming anything: only a file
            // that is still broken while no writer can touch it is set aside.
            FileLock lock(lockPath());
            if (!lock.ok()) {
                *error = parseError + QStringLiteral(" (") + lock.error() + u')';
                return status::RegistryCorrupt;
            }
            // This reads the file afresh: if another writer has replaced or set aside the broken
            // file in the meantime, the call succeeds.
            return load(top, error, true);
        }
        QString renameError;
        const QString asideName = setAside(&renameError);
        if (asideName.isEmpty())
            *error = parseError + QStringLiteral(" (it could not be set aside: ") + renameError + u')';
        else
            *error = parseError + QStringLiteral(" (the file was set aside as ") + asideName
                     + QStringLiteral("; an empty hive starts at the next write)");
        m_cacheValid = false;
        return status::RegistryCorrupt;
    }
    m_cachedTree = std::move(tree);
    m_cachedBytes = bytes;
    m_cachedMissing = false;
    m_cacheValid = true;
    *top = m_cachedTree;
    return status::Success;
}

QString HiveFile::setAside(QString *error)
{
    // The time has a resolution of one second, and rename would overwrite an existing target, so a
    // taken name gets "-2", then "-3" and so on.
    const QString base = m_path + QStringLiteral(".corrupt-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + u'-' + QString::number(n);
    if (std::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(target).constData()) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return {};
    }
    return QFileInfo(target).fileName();
}

long HiveFile::update(const Edit &edit, QString *error)
{
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the registry folder %1").arg(folder);
        return status::RegistryIoFailed;
    }
    FileLock lock(lockPath());
    if (!lock.ok()) {
        *error = lock.error();
        return status::RegistryIoFailed;
    }
    reg::removeLeftovers(m_path);
    std::shared_ptr<const Key> current;
    if (const long rc = load(&current, error, true); rc != status::Success)
        return rc;

    // The edit gets a deep copy because readers may share the current tree, and because a failed
    // edit must leave the cache as it was.
    std::unique_ptr<Key> changedTree = current->clone();
    bool changed = false;
    if (const long rc = edit(*changedTree, &changed); rc != status::Success || !changed)
        return rc;

    const QByteArray bytes = writeHive(*changedTree);
    if (!replaceFile(m_path, bytes, error))
        return status::RegistryIoFailed;
    // The cache moves on only after the file was replaced. Keeping the written bytes lets the next
    // load match them and skip the parse.
    m_cachedTree = std::move(changedTree);
    m_cachedBytes = bytes;
    m_cachedMissing = false;
    m_cacheValid = true;
    return status::Success;
}

int HiveFile::removeLeftovers()
{
    // Without its folder there is nothing to remove, and no lock to take.
    if (!QFileInfo(QFileInfo(m_path).absolutePath()).isDir())
        return 0;
    FileLock lock(lockPath());
    return lock.ok() ? reg::removeLeftovers(m_path) : 0;
}

} // namespace reg
