// SPDX-License-Identifier: MIT
#include "tempfolder.h"

#include "platform/filenames/filenames.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace thumbnail {

// Makes a private folder and clears it away again. The constructor sets the path, the descriptor
// and the device and inode numbers together, once every step has worked; until then m_fd is -1,
// which the other methods take to mean that there is no folder. The destructor goes through
// remove(), which sets m_fd back to -1, so calling it earlier by hand is allowed.
TempFolder::TempFolder(const QString &base)
{
    const auto bytes = filenames::toBytes(base);
    if (!bytes || bytes->isEmpty())
        return;
    QByteArray folder = *bytes;
    if (!folder.endsWith('/'))
        folder += '/';
    QByteArray name = folder + "qxsXXXXXX";
    if (!::mkdtemp(name.data()))
        return;
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st{};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        if (fd >= 0)
            ::close(fd);
        ::rmdir(name.constData()); // still empty: we have put nothing in it
        return;
    }
    m_path = name;
    m_fd = fd;
    m_device = st.st_dev;
    m_inode = st.st_ino;
}

TempFolder::~TempFolder()
{
    remove();
}

QString TempFolder::path() const
{
    return ok() ? filenames::toText(m_path) : QString();
}

QString TempFolder::newFileName() const
{
    if (!ok())
        return {};
    QByteArray name = m_path + "/qxsXXXXXX";
    // The X's are overwritten in `name` itself, so it holds the real file name afterwards. Only
    // the descriptor is closed; the empty file stays and keeps the name taken.
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return {};
    ::close(fd);
    return filenames::toText(name);
}

bool TempFolder::remove()
{
    if (m_fd < 0)
        return true;
    // The entries of the folder we hold open, whatever its name leads to now.
    const int listFd = ::dup(m_fd);
    // fdopendir takes over listFd and closedir closes it, so the listing works on a duplicate and
    // m_fd stays usable for unlinkat.
    if (DIR *dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr) {
        while (const dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            // Files only: nothing of ours makes folders in here.
            ::unlinkat(m_fd, entry->d_name, 0);
        }
        ::closedir(dir);
    } else if (listFd >= 0) {
        ::close(listFd);
    }
    bool gone = false;
    struct stat st{};
    // lstat does not follow a link put in the folder's place. m_fd is closed only after this,
    // since an open folder keeps its inode number from being given to a new one.
    if (::lstat(m_path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == m_device
        && st.st_ino == m_inode)
        gone = ::rmdir(m_path.constData()) == 0;
    ::close(m_fd);
    m_fd = -1;
    return gone;
}

} // namespace thumbnail
