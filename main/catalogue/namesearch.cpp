// SPDX-License-Identifier: MIT
#include "main/catalogue/namesearch.h"

#include "platform/filenames/direntry.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/nameorder.h"
#include "platform/filenames/shownname.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sketra::catalogue {

// ---- The table of hits ------------------------------------------------------

void HitTable::reset(QList<SearchRecord> &results, qint32 &count)
{
    results = QList<SearchRecord>(FirstSize);
    count = 0;
}

void HitTable::add(QList<SearchRecord> &results, qint32 &count, SearchRecord hit)
{
    if (count >= results.size())
        results.resize(results.size() + Step);
    results[count] = std::move(hit);
    ++count;
}

void HitTable::cut(QList<SearchRecord> &results, qint32 count)
{
    if (count > 0)
        results.resize(count);
}

void SlicedYield::operator()()
{
    if (m_clock.isValid() && m_clock.elapsed() < m_slice)
        return;
    QCoreApplication::processEvents();
    m_clock.start();
}

QString searchKey(const QString &pattern)
{
    QString key = pattern;
    key.remove(u'*');
    return key;
}

// ---- The key ----------------------------------------------------------------

namespace {

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

} // namespace

// Most keys are plain ASCII ("*.dwg"): those are matched on the name's
// bytes, folding ASCII letters only, which is what folding the whole name
// would give for them. Any other key is matched on the name as the user
// sees it (a GBK name decoded), which is what the user typed the key after.
struct NameSearch::Key {
    explicit Key(const QString &text) : text(text)
    {
        const QByteArray utf8 = text.toUtf8();
        ascii = std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return (unsigned char)c < 0x80; });
        folded.reserve(size_t(utf8.size()));
        for (char c : utf8)
            folded.push_back(foldAscii(c));
    }

    bool matches(const char *name, size_t length) const
    {
        if (folded.empty())
            return true;
        if (!ascii)
            return filenames::shownText(filenames::toText(QByteArrayView(name, qsizetype(length))))
                .contains(text, Qt::CaseInsensitive);
        if (length < folded.size())
            return false;
        const size_t last = length - folded.size();
        for (size_t at = 0; at <= last; ++at) {
            size_t i = 0;
            while (i < folded.size() && foldAscii(name[at + i]) == folded[i])
                ++i;
            if (i == folded.size())
                return true;
        }
        return false;
    }

    QString text;
    std::string folded;
    bool ascii = true;
};

// ---- The scan ---------------------------------------------------------------

namespace {

enum class Kind : unsigned char { File, Folder };

// One entry of a folder; its name lives in the folder's name buffer.
struct Entry {
    size_t offset;
    size_t length;
    Kind kind;
};

// Closes a directory stream however the scan of its folder ends.
struct DirCloser {
    DIR *dir;
    ~DirCloser()
    {
        if (dir)
            ::closedir(dir);
    }
    void close()
    {
        if (dir)
            ::closedir(std::exchange(dir, nullptr));
    }
};

// What kind of entry a name is; nothing for what the search skips (a
// symbolic link to a folder, a device, a pipe, a socket, a vanished name).
std::optional<Kind> kindOf(int dirFd, const dirent &entry)
{
    switch (filenames::entryKind(dirFd, entry, false)) {
    case filenames::EntryKind::File:
        return Kind::File;
    case filenames::EntryKind::Folder:
        return Kind::Folder;
    case filenames::EntryKind::Link:
        // A link counts as the file it points to; a link to a folder is
        // never followed, and a dangling one names no file.
        if (filenames::entryKind(dirFd, entry, true) == filenames::EntryKind::File)
            return Kind::File;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace

void NameSearch::searchFolder(const QString &folder, const QString &pattern)
{
    const Key key(searchKey(pattern));
    m_seen.clear();
    scan(folder, key, true);
}

void NameSearch::scan(const QString &folder, const Key &key, bool top)
{
    // Without its trailing "/", which would make the open follow a link.
    const std::optional<QByteArray> encoded =
        filenames::toBytes(folder.size() > 1 && folder.endsWith(u'/') ? QStringView(folder).chopped(1) : folder);
    if (!encoded)
        return;
    // The folder named is opened as it is; below it, a link is never taken
    // for a folder, even one that replaced a folder since it was listed.
    const int fd = ::open(encoded->constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (top ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return;
    DirCloser listing{::fdopendir(fd)};
    if (!listing.dir) {
        ::close(fd);
        return;
    }
    struct stat self{};
    if (::fstat(fd, &self) != 0 || !m_seen.insert({quint64(self.st_dev), quint64(self.st_ino)}).second)
        return;

    std::string names;
    std::vector<Entry> entries;
    int failure = 0;
    for (;;) {
        errno = 0;
        const dirent *d = ::readdir(listing.dir);
        if (!d) {
            failure = errno;
            break;
        }
        const char *name = d->d_name;
        if (name[0] == 0 || filenames::isDotEntry(*d))
            continue;
        if (m_yield)
            m_yield();
        if (const std::optional<Kind> kind = kindOf(fd, *d)) {
            const size_t length = std::strlen(name);
            entries.push_back({names.size(), length, *kind});
            names.append(name, length);
        }
        if (m_running && !m_running())
            break;
    }
    if (failure != 0) {
        // The folder ends here; the folders above it go on.
        if (m_report)
            m_report(folder, failure);
        return;
    }

    listing.close();

    filenames::sortByName(entries, [&names](const Entry &e) {
        return QByteArrayView(names.data() + e.offset, qsizetype(e.length));
    });
    for (const Entry &e : entries) {
        if (e.kind == Kind::File && !key.matches(names.data() + e.offset, e.length))
            continue;
        const QString name = filenames::toText(QByteArrayView(names.data() + e.offset, qsizetype(e.length)));
        if (e.kind == Kind::Folder) {
            scan(folder + name + u'/', key, false);
        } else {
            QString path = folder + name;
            if (counts(path)) {
                SearchRecord hit;
                hit.Name = name;
                hit.FullPath = std::move(path);
                hit.Size = -1;
                HitTable::add(m_results, m_count, std::move(hit));
            }
        }
    }
}

} // namespace sketra::catalogue
