// SPDX-License-Identifier: MIT
#include "folderlisting.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brantel::listing {

namespace {

// Lists a folder through one open descriptor and builds a recursive size count on that listing.
// For each name, read settles the kind from the directory entry where it can and asks for the
// file's status only where it must, then lets the caller's filter decide whether the entry is
// stored. treeSize calls read once per folder and passes the rest of its limit down. The name
// ordering is separate, as read does not sort.
struct DirCloser {
    void operator()(DIR *d) const { ::closedir(d); }
};

Kind kindOfMode(mode_t mode) { return S_ISDIR(mode) ? Kind::Folder : Kind::File; }

} // namespace

// Entries are appended and `out` is not cleared, so a vector used twice holds both listings.
bool read(const QByteArray &folder, std::vector<Entry> &out, const Options &options)
{
    const int fd = ::open(folder.isEmpty() ? "." : folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // From here the stream owns the descriptor and closes it. Only when fdopendir fails does it
    // have to be closed by hand.
    std::unique_ptr<DIR, DirCloser> dir(::fdopendir(fd));
    if (!dir) {
        ::close(fd);
        return false;
    }
    while (const dirent *d = ::readdir(dir.get())) {
        if (options.perEntry)
            options.perEntry();
        const char *name = d->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        Entry e;
        struct stat st{};
        switch (d->d_type) {
        case DT_DIR:
            e.kind = Kind::Folder;
            break;
        case DT_REG:
            e.kind = Kind::File;
            // The size stays 0 when sizes were not asked for or the status cannot be read; the
            // file is listed all the same. Asking relative to `fd` spares building a full path.
            if (options.sizes && ::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) == 0)
                e.size = st.st_size;
            break;
        case DT_LNK:
        // Some file systems do not report the type in the entry, so these go through the same
        // status check as links.
        case DT_UNKNOWN:
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue; // gone since it was listed
            if (S_ISLNK(st.st_mode)) {
                // Followed only to learn what it names: a folder stays unvisited.
                if (::fstatat(fd, name, &st, 0) != 0 || S_ISDIR(st.st_mode)) {
                    e.kind = Kind::Other;
                    // This leaves only the switch, so a link to a folder or a dangling one still
                    // reaches the filter and is stored as Other unless refused.
                    break;
                }
            }
            e.kind = kindOfMode(st.st_mode);
            // For a link `st` now describes its target. The size costs nothing more here, so it is
            // filled in even when sizes were not asked for.
            e.size = e.kind == Kind::File ? st.st_size : 0;
            break;
        default: // fifos, sockets, devices: they exist and are not folders
            e.kind = Kind::File;
            break;
        }
        const qsizetype size = qsizetype(std::strlen(name));
        // The filter runs before the name is copied, so it gets the kernel's own buffer, which is
        // valid only during the call.
        if (options.keep && !options.keep(name, size, e.kind))
            continue;
        e.name = QByteArray(name, size);
        out.push_back(std::move(e));
    }
    return true;
}

qint64 treeSize(const QByteArray &folder, qint64 limit)
{
    std::vector<Entry> entries;
    if (!read(folder, entries, {true, {}, {}}))
        return 0;
    qint64 total = 0;
    for (const Entry &e : entries) {
        if (e.kind == Kind::File)
            total += e.size;
        else if (e.kind == Kind::Folder)
            total += treeSize(folder + e.name + '/', limit - total);
        if (total > limit)
            break;
    }
    return total;
}

bool nameLess(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    // Names equal but for case are decided by the exact comparison, so "A.txt" comes before
    // "a.txt". Only identical names count as equal, which makes the sorted order definite.
    return c != 0 ? c < 0 : a < b;
}

void sortNames(QStringList &names) { std::sort(names.begin(), names.end(), nameLess); }

} // namespace brantel::listing
