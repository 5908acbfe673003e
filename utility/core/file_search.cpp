// SPDX-License-Identifier: MIT
// File: search, sizes, times, attributes, volumes and INI files.
//
// Listings match their wildcards without letter case and come back sorted by
// name, for the order of the kernel's listing is arbitrary; a symbolic link
// to a folder is never followed, so a walk stays inside its tree and ends on
// a link loop.

#include "file.h"

#include "fileattributes.h"
#include "folderlisting.h"
#include "inifile.h"
#include "kernelname.h"
#include "pathtext.h"
#include "errors.h"
#include "sizetext.h"
#include "volumeinfo.h"
#include "wildcard.h"

#include "platform/codepage/codepage.h"
#include "platform/filenames/filenames.h"

#include <QCoreApplication>

#include <algorithm>

#include <sys/stat.h>

namespace brantel {

namespace {

// Lets the caller's window handle what is pending, when the caller has one.
void yieldToCaller()
{
    // Without an application object there are no events to serve and the call does nothing. With
    // one, the caller's handlers run here, in the middle of the search.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// The text is for sorting and for the caller, the bytes for the kernel. Keeping both means a name
// need not survive a trip from bytes to text and back for its folder to be opened.
struct Named {
    QString name;
    QByteArray bytes;
};

void sortNamed(std::vector<Named> &v)
{
    std::sort(v.begin(), v.end(), [](const Named &a, const Named &b) { return listing::nameLess(a.name, b.name); });
}

// One folder of a search: its matching files in name order, then each
// subfolder the same way.
class FileSearch {
public:
    // The collection and the pattern are held by reference, so both must outlive the search. The
    // callbacks capture this object's address, so it must not be copied or moved once built.
    FileSearch(ICollection &out, const Wildcard &pattern, bool subfolders, bool yield)
        : m_out(out), m_pattern(pattern), m_subfolders(subfolders)
    {
        if (yield)
            m_options.perEntry = [this] {
                // The count is a member and runs on across folders, so many small folders still
                // yield on each tenth call.
                if (++m_count % 10 == 0)
                    yieldToCaller();
            };
        // The wildcard is tested on files alone: with "*.txt" a subfolder "docs" is still entered.
        // Without subfolders no folder passes, so the walk ends after the first level.
        m_options.keep = [this](const char *name, qsizetype size, listing::Kind kind) {
            return kind == listing::Kind::File ? m_pattern.matches(name, size)
                                               : kind == listing::Kind::Folder && m_subfolders;
        };
    }

    // Both arguments name the same folder, one as text and one as bytes, and must be ready for a
    // name to be appended directly. The recursion keeps them in step: "a/" and "b" become "a/b/"
    // in both forms.
    void run(const QString &folder, const QByteArray &encoded)
    {
        std::vector<listing::Entry> entries;
        // A folder that can't be read is passed over, and the search goes on with its siblings.
        if (!listing::read(encoded, entries, m_options))
            return;
        std::vector<Named> files, folders;
        for (listing::Entry &e : entries) {
            // A braced list is evaluated from left to right, so the name is turned into text
            // before its bytes are moved away.
            if (e.kind == listing::Kind::File)
                files.push_back({filenames::toText(e.name), std::move(e.name)});
            else
                folders.push_back({filenames::toText(e.name), std::move(e.name)});
        }
        // Files are handed out before the first subfolder is entered: "z.txt" comes ahead of
        // "a/b.txt".
        sortNamed(files);
        for (const Named &f : files)
            m_out.Add(QString(folder + f.name));
        sortNamed(folders);
        for (const Named &d : folders)
            run(folder + d.name + u'/', encoded + d.bytes + '/');
    }

private:
    ICollection &m_out;
    const Wildcard &m_pattern;
    bool m_subfolders;
    listing::Options m_options;
    quint64 m_count = 0;
};

Currency bytes(qint64 n) { return Currency::fromUnits(n); }

} // namespace

void File::FindDirs(const QString &PathName, ComPtr<ICollection> &DirCollection)
{
    // The collection is used without a further check below, so objectNotSet must not return.
    if (!DirCollection)
        objectNotSet();
    const QString p = RightPath(PathName);
    const std::optional<QByteArray> folder = kernelName(p);
    std::vector<listing::Entry> entries;
    // A bad name or an unreadable folder leaves the collection as it was, and the caller gets no
    // error.
    if (!folder || !listing::read(*folder, entries))
        return;
    QStringList names;
    for (const listing::Entry &e : entries)
        if (e.kind == listing::Kind::Folder)
            names << filenames::toText(e.name);
    listing::sortNames(names);
    for (const QString &n : names)
        DirCollection->Add(QString(p + n));
}

void File::FindFiles(const QString &PathName, ComPtr<ICollection> &FileCollection, FindFileConstants Model,
                     const QString &FileType, bool CallDoevents)
{
    if (!FileCollection)
        objectNotSet();
    // One yield comes before the listing starts, so even a folder with fewer than ten entries lets
    // the window respond.
    if (CallDoevents)
        yieldToCaller();
    const QString p = RightPath(PathName);
    const std::optional<QByteArray> folder = kernelName(p);
    if (!folder)
        return;
    // The search keeps a reference to this local, which therefore has to be declared ahead of it.
    const Wildcard pattern(FileType);
    FileSearch search(*FileCollection, pattern, Model == FindFileConstants::IncludeSubDir, CallDoevents);
    search.run(p, *folder);
}

Currency File::Size(const QString &FileName)
{
    const std::optional<Entry> e = existingEntry(FileName);
    // A missing file gives the same 0 as an empty one; the caller has to tell them apart by other
    // means.
    if (!e)
        return bytes(0);
    if (!S_ISDIR(e->status.st_mode))
        return bytes(e->status.st_size);
    // The st_size of a folder describes its own directory record, not its contents, so the tree is
    // measured instead.
    return bytes(listing::treeSize(e->bytes + '/'));
}

FileAttribConstants File::GetAttrib(const QString &FileName)
{
    // A missing file gives -1, which has all bits set: callers must compare with -1 before testing
    // a single attribute.
    return FileAttribConstants(fileattributes::get(FileName).value_or(-1));
}

bool File::SetAttrib(const QString &FileName, FileAttribConstants Attrib)
{
    return fileattributes::set(FileName, qint32(Attrib));
}

Date File::GetTime(const QString &FileName, TimeTypeConstants TimeType)
{
    // A missing file and a time type that isn't supported both come back as the zero date.
    return fileattributes::time(FileName, TimeType).value_or(Date{0});
}

bool File::SetTime(const QString &FileName, TimeTypeConstants TimeType, Date FileTime)
{
    return fileattributes::setTime(FileName, TimeType, FileTime);
}

Currency File::DiskSpace(const QString &DiskLatter)
{
    const auto mount = volume::mountOf(DiskLatter);
    return bytes(mount ? volume::totalBytes(*mount) : 0);
}

bool File::DriveIsReady(const QString &DiskLatter)
{
    // Readiness is judged by the serial number, so a mounted volume that yields none counts as not
    // ready.
    return !VolumeSerialNumber(DiskLatter).isEmpty();
}

QString File::VolumeSerialNumber(const QString &VolumeName)
{
    const auto mount = volume::mountOf(VolumeName);
    const auto serial = mount ? volume::serialNumber(*mount) : std::nullopt;
    // The number is printed as a signed 32-bit value: 0xFFFFFFFF reads "-1". An empty string means
    // there is no mount or no serial number.
    return serial ? QString::number(qint32(*serial)) : QString();
}

QString File::DiskType(const QString &DiskLatter)
{
    const auto mount = volume::mountOf(DiskLatter);
    return mount ? volume::typeText(*mount) : QString();
}

QString File::VolumeLabel(const QString &VolumeName)
{
    const auto mount = volume::mountOf(VolumeName);
    return mount ? volume::label(*mount) : QString();
}

QString File::FileSize2String(Currency FileSize, bool &UseKB)
{
    return fileSizeText(FileSize.toDouble(), UseKB, numberLocale());
}

QString File::GetINISetting(const QString &INIFileName, const QString &AppName, const QString &KeyName,
                            const QString &DefaultValue)
{
    // What a missing file, section or key reads as, whatever the caller's
    // default; values are cut to 49 bytes, as the callers were written for.
    constexpr int kValueBytes = 49;
    const QString missing = QStringLiteral("0");
    const std::optional<IniFile> ini = IniFile::load(INIFileName);
    const std::optional<QString> value = ini ? ini->value(AppName, KeyName) : std::nullopt;
    if (!value)
        return missing;
    // The cut comes before the trimming, so leading spaces use up part of the limit: 5 spaces and
    // 60 ASCII letters are cut to 49 bytes and come back as 44 letters.
    QString text = codepage::ansiLeft(*value, kValueBytes);
    while (text.startsWith(u' '))
        text.remove(0, 1);
    while (text.endsWith(u' '))
        text.chop(1);
    // A key that is present but blank gives an empty string here, unlike a missing key.
    return text;
}

bool File::SetINISetting(const QString &INIFileName, const QString &AppName, const QString &KeyName,
                         const QString &Value, bool &Add)
{
    if (INIFileName.isEmpty() || AppName.isEmpty() || KeyName.isEmpty())
        return false;
    std::optional<IniFile> ini = IniFile::load(INIFileName);
    // If the file can't be loaded, nothing is written.
    if (!ini)
        return false;
    if (Add)
        ini->addValue(AppName, KeyName, Value);
    else
        ini->setValue(AppName, KeyName, Value);
    // The result is that of the save, so a change that did not reach the file is reported as
    // False.
    return ini->save(INIFileName);
}

} // namespace brantel
