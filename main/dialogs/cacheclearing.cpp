// SPDX-License-Identifier: MIT
#include "main/dialogs/cacheclearing.h"

#include "main/browser/thumbnailcache.h"
#include "platform/filenames/filenames.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sketra {

namespace {

// An open folder, closed however the walk ends.
class Folder {
public:
    explicit Folder(int fd) : m_fd(fd) {}
    ~Folder()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Folder(const Folder &) = delete;
    Folder &operator=(const Folder &) = delete;
    int fd() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

    // The names in the folder that are shaped as `shaped` wants and are of
    // `type` themselves (a link is not what it links to); none when the
    // folder cannot be read.
    std::optional<QList<QByteArray>> entries(bool (*shaped)(const QString &), mode_t type) const
    {
        const int copy = ::dup(m_fd);
        if (copy < 0)
            return std::nullopt;
        DIR *dir = ::fdopendir(copy);
        if (!dir) {
            ::close(copy);
            return std::nullopt;
        }
        QList<QByteArray> out;
        while (const dirent *e = ::readdir(dir)) {
            const QByteArray name(e->d_name);
            struct stat st{};
            if (name != "." && name != ".." && shaped(filenames::toText(name))
                && ::fstatat(m_fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && (st.st_mode & S_IFMT) == type)
                out << name;
        }
        ::closedir(dir);
        return out;
    }

private:
    int m_fd;
};

// Deletes the cache's bitmaps in one cache folder, then the folder when
// nothing else is left in it.
bool clearCacheFolder(const Folder &root, const QByteArray &name)
{
    // Opened without following a link: a link named like a cache folder is
    // not the cache's.
    const Folder folder(::openat(root.fd(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    const std::optional<QList<QByteArray>> bitmaps =
        folder.isOpen() ? folder.entries(&ThumbnailCache::isFileName, S_IFREG) : std::nullopt;
    if (!bitmaps)
        return false;
    bool ok = true;
    for (const QByteArray &bitmap : *bitmaps) {
        if (::unlinkat(folder.fd(), bitmap.constData(), 0) != 0 && errno != ENOENT)
            ok = false;
    }
    if (::unlinkat(root.fd(), name.constData(), AT_REMOVEDIR) != 0 && errno != ENOTEMPTY && errno != EEXIST
        && errno != ENOENT)
        ok = false;
    return ok;
}

} // namespace

bool clearThumbnailCache(const QString &root)
{
    const std::optional<QByteArray> path = filenames::toBytes(root);
    if (!path || path->isEmpty())
        return false;
    // The root is the folder the user chose, links and all.
    const Folder top(::open(path->constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const std::optional<QList<QByteArray>> folders =
        top.isOpen() ? top.entries(&ThumbnailCache::isFolderName, S_IFDIR) : std::nullopt;
    if (!folders)
        return false;
    bool ok = true;
    for (const QByteArray &folder : *folders)
        ok = clearCacheFolder(top, folder) && ok;
    return ok;
}

} // namespace sketra
