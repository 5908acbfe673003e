// SPDX-License-Identifier: MIT
#include "runtimefolder.h"

#include <cerrno>
#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace instance {

namespace {

// A folder only its owner, we, may enter.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat st{};
    return !path.isEmpty() && ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && (st.st_mode & 077) == 0;
}

QByteArray userName()
{
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QByteArray(pw->pw_name);
    return QByteArray::number(qulonglong(::geteuid()));
}

QByteArray temporaryFolder()
{
    const QByteArray tmp = qgetenv("TMPDIR");
    if (!tmp.isEmpty())
        return tmp.endsWith('/') && tmp.size() > 1 ? tmp.chopped(1) : tmp;
    return QByteArrayLiteral("/tmp");
}

} // namespace

QByteArray provideRuntimeFolder()
{
    const QByteArray given = qgetenv("XDG_RUNTIME_DIR");
    if (isPrivateFolder(given))
        return given;
    QByteArray folder = temporaryFolder() + "/runtime-" + userName();
    if (::mkdir(folder.constData(), 0700) != 0 && errno == EEXIST) {
        // Ours but too open: closed, as Qt would close it.
        struct stat st{};
        if (::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid())
            ::chmod(folder.constData(), 0700);
    }
    if (!isPrivateFolder(folder)) {
        // Somebody else's, or no folder: one of our own beside it.
        QByteArray unique = folder + "-XXXXXX";
        if (!::mkdtemp(unique.data()))
            return {};
        folder = unique;
    }
    ::setenv("XDG_RUNTIME_DIR", folder.constData(), 1);
    return folder;
}

} // namespace instance
