// SPDX-License-Identifier: MIT
// System.OfficeDir: the installation folder of the office suite, as its
// installer recorded it in the registry.

#include "system.h"

#include "folderlisting.h"
#include "kernelname.h"
#include "registry.h"

#include <sys/stat.h>

namespace brantel {

namespace {

// Versions 8.0 to 13.0 in this order; the first that is really installed wins.
constexpr int kFirstVersion = 8;
constexpr int kLastVersion = 13;
// An install root holding no more than this is a remnant, not an installation.
constexpr qint64 kMinimumInstallBytes = 20480LL * 1024;

// True when the files below `path` (or the file itself) hold more than
// `limit` bytes; the count stops as soon as the answer is known.
bool holdsMoreThan(const QString &path, qint64 limit)
{
    const std::optional<QByteArray> bytes = kernelName(path);
    struct stat st{};
    if (!bytes || ::lstat(bytes->constData(), &st) != 0)
        return false;
    if (S_ISREG(st.st_mode))
        return qint64(st.st_size) > limit;
    if (!S_ISDIR(st.st_mode))
        return false;
    return listing::treeSize(*bytes + '/', limit) > limit;
}

} // namespace

QString System::OfficeDir()
{
    if (!m_registry)
        m_registry = ComPtr<_Registry>(new Registry());
    for (int version = kFirstVersion; version <= kLastVersion; ++version) {
        const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Office\\%1.0\\Common\\InstallRoot").arg(version);
        const QString path =
            m_registry->ReadValue(HKey::HKEY_LOCAL_MACHINE, key, QStringLiteral("Path")).toText();
        if (!path.isEmpty() && holdsMoreThan(path, kMinimumInstallBytes))
            return path;
    }
    return {};
}

} // namespace brantel
