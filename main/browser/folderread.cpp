#include "main/browser/folderread.h"

#include "main/browser/namepattern.h"
#include "platform/filenames/filenames.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace sketra {

namespace {

bool isRegularFile(int dirFd, const dirent &entry)
{
    if (entry.d_type == DT_REG)
        return true;
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat st{};
    return ::fstatat(dirFd, entry.d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool readFolder(const QString &folder, const QString &pattern, QStringList &names)
{
    const std::optional<QByteArray> path = filenames::toBytes(folder);
    if (folder.isEmpty() || !path)
        return false;
    DIR *dir = ::opendir(path->constData());
    if (!dir)
        return false;
    const NamePattern masks(pattern);
    QStringList found;
    if (!masks.isEmpty()) {
        const int fd = ::dirfd(dir);
        while (const dirent *entry = ::readdir(dir)) {
            const QString name = filenames::toText(entry->d_name);
            if (filenames::holdsRawBytes(name) || !masks.matches(name))
                continue;
            if (isRegularFile(fd, *entry))
                found << name;
        }
    }
    ::closedir(dir);
    names = std::move(found);
    return true;
}

} // namespace sketra
