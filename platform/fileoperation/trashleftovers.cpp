// SPDX-License-Identifier: MIT
#include "trashleftovers.h"

#include "platform/filenames/filenames.h"

#include <QByteArray>
#include <QList>
#include <QSet>

#include <optional>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileoperation {

namespace {

// GIO looks no further for a free name than a trash ever needs; neither do we.
constexpr int MostNumbers = 1000;
// An info file is a few lines; anything larger is not one of GIO's.
constexpr qsizetype LargestInfo = 64 * 1024;
constexpr char InfoSuffix[] = ".trashinfo";
// GIO's temporaries: the info file's name, a dot and six characters.
constexpr qsizetype TemporaryTail = 7;
// The first line of a text of trashInfoBefore(), which tells it from none.
constexpr char Seen[] = "trash\n";

// One trash: its folder, and the folder that the paths in its info files
// are relative to (empty: they are absolute, the trash in the user's data
// folder).
struct Trash {
    QByteArray folder;
    QByteArray top;
    bool operator==(const Trash &) const = default;
};

std::optional<dev_t> deviceOf(const QByteArray &path)
{
    struct stat st{};
    if (::lstat(path.constData(), &st) != 0)
        return std::nullopt;
    return st.st_dev;
}

QByteArray parentOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// The device of the file, or of its nearest folder that is there.
std::optional<dev_t> deviceNear(QByteArray path)
{
    for (;;) {
        if (const std::optional<dev_t> dev = deviceOf(path))
            return dev;
        if (path == "/")
            return std::nullopt;
        path = parentOf(path);
    }
}

QByteArray homeFolder()
{
    return qgetenv("HOME");
}

// The trash in the user's data folder, where GIO puts what lies on the home
// folder's file system.
QByteArray homeTrash()
{
    QByteArray data = qgetenv("XDG_DATA_HOME");
    if (data.isEmpty())
        data = homeFolder() + "/.local/share";
    return data + "/Trash";
}

// The trashes a file may have gone to.
std::vector<Trash> trashesOf(const QByteArray &path)
{
    std::vector<Trash> trashes{{homeTrash(), {}}};
    const std::optional<dev_t> dev = deviceNear(parentOf(path));
    const std::optional<dev_t> home = deviceOf(homeFolder());
    if (!dev || dev == home)
        return trashes;
    // Another file system: the trash at its top, in either of its two forms.
    QByteArray top = parentOf(path);
    while (top != "/" && deviceOf(parentOf(top)) == dev)
        top = parentOf(top);
    const QByteArray user = QByteArray::number(::geteuid());
    const QByteArray root = top == "/" ? QByteArray() : top;
    trashes.push_back({root + "/.Trash/" + user, top});
    trashes.push_back({root + "/.Trash-" + user, top});
    return trashes;
}

// GIO's name for the n-th file of this name in one trash.
QByteArray trashName(const QByteArray &name, int n)
{
    if (n == 1)
        return name;
    const QByteArray number = '.' + QByteArray::number(n);
    const qsizetype dot = name.indexOf('.');
    return dot < 0 ? name + number : name.left(dot) + number + name.mid(dot);
}

// A regular file of ours, not followed through a link.
bool ownFile(int folder, const char *name, struct stat &st)
{
    return ::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Which info file it is, as trashInfoBefore() notes it: its inode and its
// change time, since a name taken again later is another file, and an inode
// number can come back for a new file too.
QByteArray identityOf(const struct stat &st)
{
    return QByteArray::number(quint64(st.st_ino)) + ' ' + QByteArray::number(qint64(st.st_ctim.tv_sec)) + '.'
         + QByteArray::number(qint64(st.st_ctim.tv_nsec));
}

// The info files a text of trashInfoBefore() tells were there; nullopt when
// the text tells nothing.
std::optional<QSet<QByteArray>> infoFilesIn(const QByteArray &text)
{
    if (!text.startsWith(Seen))
        return std::nullopt;
    QSet<QByteArray> out;
    for (const QByteArray &line : text.mid(qsizetype(sizeof Seen - 1)).split('\n'))
        if (!line.isEmpty())
            out.insert(line);
    return out;
}

QByteArray readSmall(int folder, const char *name)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray bytes(LargestInfo, Qt::Uninitialized);
    qsizetype have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (n <= 0)
            break;
        have += n;
    }
    ::close(fd);
    bytes.truncate(have);
    return bytes;
}

// Whether an info file's text got as far as its Path line.
bool tellsAPath(const QByteArray &info)
{
    return info.startsWith("Path=") || info.contains("\nPath=");
}

// Whether an info file's text names the file: its Path, percent-encoded by
// GIO for every byte that is not printable ASCII, is the full path or, in
// a trash at the top of another file system, the path below that top.
bool names(const QByteArray &info, const QByteArray &path, const Trash &trash)
{
    QByteArray below;
    if (!trash.top.isEmpty() && path.startsWith(trash.top + '/'))
        below = path.mid(trash.top.size() + 1);
    for (const QByteArray &line : info.split('\n')) {
        if (!line.startsWith("Path="))
            continue;
        const QByteArray value = line.mid(5).trimmed();
        const QByteArray decoded = QByteArray::fromPercentEncoding(value);
        for (const QByteArray &written : {value, decoded})
            if (written == path || (!below.isEmpty() && written == below))
                return true;
    }
    return false;
}

// The names in a folder, read once.
class Listing {
public:
    explicit Listing(int folder) : m_folder(folder) {}
    // GIO's temporaries of the info file `info` that are ours.
    QList<QByteArray> temporariesOf(const QByteArray &info)
    {
        if (!m_read) {
            m_read = true;
            const int again = ::openat(m_folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (DIR *d = again < 0 ? nullptr : ::fdopendir(again)) {
                while (const dirent *e = ::readdir(d)) {
                    const QByteArray name(e->d_name);
                    if (name.contains(QByteArray(InfoSuffix) + '.'))
                        m_names << name;
                }
                ::closedir(d);
            } else if (again >= 0) {
                ::close(again);
            }
        }
        QList<QByteArray> out;
        struct stat st{};
        for (const QByteArray &name : m_names)
            if (name.size() == info.size() + TemporaryTail && name.startsWith(info + '.')
                && ownFile(m_folder, name.constData(), st))
                out << name;
        return out;
    }

private:
    int m_folder;
    bool m_read = false;
    QList<QByteArray> m_names;
};

// The broken entries of one file in one trash; how many files went.
// `before`: the info files that were there before its trash began.
int removeFrom(const Trash &trash, const QByteArray &path, bool stillThere, const std::optional<QSet<QByteArray>> &before)
{
    const int info = ::open((trash.folder + "/info").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (info < 0)
        return 0;
    const int files = ::open((trash.folder + "/files").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
    Listing listing(info);
    int removed = 0;
    // GIO took the first number whose info file was not there; the ones
    // before it were.
    for (int n = 1; n <= MostNumbers; ++n) {
        const QByteArray trashed = trashName(name, n);
        const QByteArray infoName = trashed + InfoSuffix;
        struct stat st{};
        if (::fstatat(info, infoName.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            break;
        struct stat file{};
        if (files >= 0 && ::fstatat(files, trashed.constData(), &file, AT_SYMLINK_NOFOLLOW) == 0)
            continue;  // whole: its file is in the trash
        if (!ownFile(info, infoName.constData(), st) || st.st_size > LargestInfo)
            continue;
        const QList<QByteArray> temporaries = listing.temporariesOf(infoName);
        const QByteArray text = readSmall(info, infoName.constData());
        bool ours = false;
        if (tellsAPath(text)) {
            ours = names(text, path, trash);
        } else {
            // GIO had not given it its text yet. A temporary that holds the
            // text tells whose it is; without one, it is this file's when
            // it was not there before this file's trash began and the file
            // is still where it was: GIO moves a file only after its info
            // file is written. (GLib sizes a temporary before it writes it:
            // one killed in between holds only zero bytes.) One that was
            // there before is another program's, left empty by whatever
            // ended that program.
            bool told = false;
            for (const QByteArray &t : temporaries) {
                const QByteArray written = readSmall(info, t.constData());
                if (tellsAPath(written)) {
                    told = true;
                    ours = ours || names(written, path, trash);
                }
            }
            if (!told)
                ours = stillThere && before && !before->contains(identityOf(st));
        }
        if (!ours)
            continue;
        for (const QByteArray &t : temporaries)
            if (::unlinkat(info, t.constData(), 0) == 0)
                ++removed;
        if (::unlinkat(info, infoName.constData(), 0) == 0)
            ++removed;
    }
    if (files >= 0)
        ::close(files);
    ::close(info);
    return removed;
}

} // namespace

QByteArray trashInfoBefore(const QString &p)
{
    QByteArray out(Seen);
    const std::optional<QByteArray> path = filenames::toBytes(p);
    if (!path || !path->startsWith('/') || path->endsWith('/'))
        return out;
    const QByteArray name = path->mid(path->lastIndexOf('/') + 1);
    for (const Trash &trash : trashesOf(*path)) {
        for (int n = 1; n <= MostNumbers; ++n) {
            struct stat st{};
            if (::lstat((trash.folder + "/info/" + trashName(name, n) + InfoSuffix).constData(), &st) != 0)
                break;
            out += identityOf(st) + '\n';
        }
    }
    return out;
}

int removeBrokenTrashEntries(const QList<TrashedFile> &files)
{
    int removed = 0;
    for (const TrashedFile &f : files) {
        const std::optional<QByteArray> path = filenames::toBytes(f.path);
        if (!path || !path->startsWith('/') || path->endsWith('/'))
            continue;
        const bool stillThere = deviceOf(*path).has_value();
        const std::optional<QSet<QByteArray>> before = infoFilesIn(f.infoBefore);
        for (const Trash &trash : trashesOf(*path))
            removed += removeFrom(trash, *path, stillThere, before);
    }
    return removed;
}

} // namespace fileoperation
