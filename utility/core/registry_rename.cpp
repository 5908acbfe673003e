// SPDX-License-Identifier: MIT
// Registry.RenameKey: a key moves by saving it to a file and restoring the
// file under the new name, which needs the backup and restore privileges.

#include "registry.h"

#include "pathtext.h"
#include "qxstring.h"
#include "system.h"

#include "platform/filenames/filenames.h"

#include <unistd.h>

namespace brantel {

namespace {

reg::Root rootOf(HKey key) { return static_cast<reg::Root>(static_cast<quint32>(key)); }

QStringList keyParts(const QString &path)
{
    return path.split(u'\\', Qt::SkipEmptyParts);
}

// True when one path is the other or lies below it (names compare without
// regard to case, as the registry's do).
bool overlaps(const QString &a, const QString &b)
{
    const QStringList pa = keyParts(a);
    const QStringList pb = keyParts(b);
    const qsizetype n = qMin(pa.size(), pb.size());
    for (qsizetype i = 0; i < n; ++i)
        if (pa[i].compare(pb[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// The temporary file goes whatever happened; a missing one is fine.
void removeFile(const QString &name)
{
    ::unlink(filenames::encodeName(name).constData());
}

} // namespace

void Registry::EnablePrivileges(HKey root)
{
    m_privileged = m_policy && m_policy->mayBackupAndRestore(m_store.hivePath(rootOf(root)));
}

void Registry::ResetPrivileges()
{
    m_privileged = false;
}

QString Registry::temporaryFileName()
{
    if (!m_system)
        m_system = ComPtr<_System>(new System());
    if (!m_qxString)
        m_qxString = ComPtr<_qxString>(new qxString());
    return pathtext::rightPath(m_system->TempDir()) + m_qxString->GUID(false);
}

bool Registry::RenameKey(HKey nHKEY, const QString &SourceKey, const QString &TargetKey)
{
    // Refused before anything happens: a blank path names the whole root, and
    // when one key lies inside the other the final delete of the source would
    // wipe what had just been restored.
    if (isBlankKeyPath(SourceKey) || isBlankKeyPath(TargetKey) || overlaps(SourceKey, TargetKey))
        return false;

    const reg::Root root = rootOf(nHKEY);
    EnablePrivileges(nHKEY);
    const QString saved = temporaryFileName();
    auto fail = [&] {
        removeFile(saved);
        ResetPrivileges();
        return false;
    };

    if (!m_store.keyExists(root, SourceKey))
        return fail();
    // Without the privileges the key cannot be saved.
    if (!m_privileged || m_store.saveKey(root, SourceKey, saved) != reg::status::Success)
        return fail();

    if (m_store.keyExists(root, TargetKey) && !DeleteKey(nHKEY, TargetKey))
        return fail();
    if (m_store.createKey(root, TargetKey) != reg::status::Success)
        return fail();

    bool result = false;
    // The source goes only once its copy is in place.
    if (m_privileged && m_store.restoreKey(root, TargetKey, saved) == reg::status::Success)
        result = DeleteKey(nHKEY, SourceKey);

    removeFile(saved);
    ResetPrivileges();
    return result;
}

} // namespace brantel
