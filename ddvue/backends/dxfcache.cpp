// SPDX-License-Identifier: MIT
#include "dxfcache.h"

#include "platform/filenames/filenames.h"
#include "platform/wholefile/leftovers.h"
#include "platform/wholefile/wholefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ddvue {

namespace {

// A conversion writes its DXF under ".part-", twelve letters and ".dxf"
// (scratchName) until it becomes an entry; a note is written under ".part-"
// and six letters. A run killed meanwhile leaves them.
constexpr char PartPrefix[] = ".part-";
constexpr char DxfSuffix[] = ".dxf";
// The digits of an entry's name before ".dxf".
constexpr int EntryDigits = 40;

// Without a name until whole where the file system allows it.
const wholefile::Options NoteOptions{.unnamed = true, .temporaryPrefix = PartPrefix};

wholefile::TemporaryNames partNames()
{
    return wholefile::freeNamesOf(PartPrefix, DxfSuffix);
}

bool isEntryName(QByteArrayView name)
{
    if (name.size() != EntryDigits + qsizetype(sizeof DxfSuffix - 1) || !name.endsWith(DxfSuffix))
        return false;
    return std::all_of(name.begin(), name.begin() + EntryDigits,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

DxfCache::DxfCache(QString folder) : m_folder(std::move(folder)) {}

QString DxfCache::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/sketra/ddvue");
}

QString DxfCache::entryFor(const QString &drawing) const
{
    // The drawing's own bytes, made absolute as text.
    const QByteArray name =
        filenames::encodeName(drawing.startsWith(u'/') ? drawing : QDir::currentPath() + u'/' + drawing);
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return {};
    QCryptographicHash digest(QCryptographicHash::Sha256);
    digest.addData(name);
    digest.addData(QByteArrayView("\0", 1));
    digest.addData(QByteArray::number(qint64(info.st_size)) + ' ' + QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.'
                   + QByteArray::number(qint64(info.st_mtim.tv_nsec)));
    return m_folder + u'/' + QString::fromLatin1(digest.result().toHex().left(40)) + QStringLiteral(".dxf");
}

QString DxfCache::scratchName() const
{
    if (!QDir().mkpath(m_folder))
        return {};
    return filenames::toText(wholefile::freeName(filenames::encodeName(m_folder), PartPrefix, DxfSuffix));
}

namespace {

QString noteOf(const QString &entry)
{
    return entry + QStringLiteral(".leftout");
}

} // namespace

bool DxfCache::commit(const QString &scratch, const QString &entry, qint64 leftOut) const
{
    QFile::remove(noteOf(entry));
    if (leftOut > 0)
        wholefile::write(QStringView(noteOf(entry)), QByteArray::number(leftOut), NoteOptions);
    if (wholefile::commitScratch(filenames::encodeName(scratch), filenames::encodeName(entry)))
        return true;
    QFile::remove(noteOf(entry));
    return false;
}

qint64 DxfCache::leftOutOf(const QString &entry) const
{
    QFile note(noteOf(entry));
    if (!note.open(QIODevice::ReadOnly))
        return 0;
    return std::max<qint64>(0, note.read(32).trimmed().toLongLong());
}

void DxfCache::touch(const QString &entry) const
{
    ::utimensat(AT_FDCWD, filenames::encodeName(entry).constData(), nullptr, 0);
}

void DxfCache::remove(const QString &entry) const
{
    QFile::remove(entry);
    QFile::remove(noteOf(entry));
}

void DxfCache::trim(qint64 limit) const
{
    const QByteArray folder = filenames::encodeName(m_folder);
    const wholefile::TemporaryNames parts = partNames();
    // What conversions and notes a killed run left goes once no conversion
    // can still be writing it.
    wholefile::removeLeftovers(folder, parts);
    wholefile::removeLeftovers(folder, wholefile::temporaryNamesOf(NoteOptions));

    // Entries, and conversions still under way, which take their room too.
    struct Found {
        QByteArray name;
        qint64 size;
        struct timespec time;
        bool entry;
    };
    std::vector<Found> found;
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!d) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    while (const dirent *e = ::readdir(d)) {
        const QByteArrayView name(e->d_name);
        const bool entry = isEntryName(name);
        struct stat st{};
        if ((entry || parts.matches(name)) && ::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(st.st_mode))
            found.push_back({name.toByteArray(), qint64(st.st_size), st.st_mtim, entry});
    }
    ::closedir(d);
    // The newest first: the oldest entries go.
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        return a.time.tv_sec != b.time.tv_sec ? a.time.tv_sec > b.time.tv_sec : a.time.tv_nsec > b.time.tv_nsec;
    });
    qint64 total = 0;
    for (const Found &f : found) {
        total += f.size;
        if (total > limit && f.entry)
            remove(filenames::toText(folder + '/' + f.name));
    }
}

} // namespace ddvue
