// SPDX-License-Identifier: MIT
#include "main/dialogs/cachesize.h"

#include "platform/filenames/filenames.h"

#include <QByteArray>
#include <QMetaObject>
#include <QObject>

#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sketra {

namespace {

struct Entry {
    QByteArray name;
    bool folder;
    qint64 size;
};

struct DirCloser {
    void operator()(DIR *d) const { ::closedir(d); }
};

// The entries of one folder, read whole before any subfolder is opened, so
// that one folder is open at a time however deep the tree; none when it was
// stopped.
std::optional<std::vector<Entry>> entriesOf(const QByteArray &folder, const std::stop_token &stop)
{
    std::vector<Entry> out;
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return out;
    const std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
    if (!dir) {
        ::close(fd);
        return out;
    }
    while (const dirent *d = ::readdir(dir.get())) {
        if (stop.stop_requested())
            return std::nullopt;
        const char *name = d->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        struct stat st{};
        if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;  // gone since it was listed
        if (S_ISLNK(st.st_mode) && (::fstatat(fd, name, &st, 0) != 0 || S_ISDIR(st.st_mode)))
            continue;  // a link is followed only to a file
        if (S_ISDIR(st.st_mode))
            out.push_back({QByteArray(name), true, 0});
        else if (S_ISREG(st.st_mode))
            out.push_back({QByteArray(name), false, qint64(st.st_size)});
    }
    return out;
}

std::optional<qint64> treeSize(const QByteArray &folder, const std::stop_token &stop)
{
    const std::optional<std::vector<Entry>> entries = entriesOf(folder, stop);
    if (!entries)
        return std::nullopt;
    qint64 total = 0;
    for (const Entry &e : *entries) {
        if (!e.folder) {
            total += e.size;
            continue;
        }
        const std::optional<qint64> below = treeSize(folder + e.name + '/', stop);
        if (!below)
            return std::nullopt;
        total += *below;
    }
    return total;
}

} // namespace

std::optional<qint64> folderTreeSize(const QString &folder, std::stop_token stop)
{
    const std::optional<QByteArray> bytes = filenames::toBytes(folder);
    if (!bytes || bytes->isEmpty())
        return qint64(0);
    return treeSize(bytes->endsWith('/') ? *bytes : *bytes + '/', stop);
}

CacheSizeWalk::CacheSizeWalk(Walker walker) : m_walker(walker ? std::move(walker) : Walker(&folderTreeSize)) {}

CacheSizeWalk::~CacheSizeWalk()
{
    stop();
}

void CacheSizeWalk::stop()
{
    if (m_thread.joinable()) {
        m_thread.request_stop();
        m_thread.join();
    }
}

void CacheSizeWalk::start(const QString &folder, QObject *context, std::function<void(qint64 bytes)> done)
{
    stop();
    m_thread = std::jthread([walker = m_walker, folder, context, done = std::move(done)](std::stop_token stop) {
        const std::optional<qint64> bytes = walker(folder, stop);
        if (!bytes || stop.stop_requested())
            return;
        // Delivered on the context's thread, unless a newer walk began
        // meanwhile; a delivery still waiting goes with the context.
        QMetaObject::invokeMethod(
            context, [done, bytes, stop] {
                if (!stop.stop_requested())
                    done(*bytes);
            },
            Qt::QueuedConnection);
    });
}

} // namespace sketra
