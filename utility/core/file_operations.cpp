// SPDX-License-Identifier: MIT
// File: copying, renaming, deleting, whole-file reading and writing, running.
//
// Linux has no way to move or delete a user's file at the next start, and an
// open file can be renamed or removed anyway: a delayed copy or deletion is
// never accepted, so MustReboot gives False there and AllowReboot the result
// of the immediate operation; a rename makes no delayed attempt at all, so
// for it MustReboot is the immediate rename. "The same file" is the same
// device and inode.
//
// Every operation acts on the name exactly as the caller gave it (see
// kernelname.h): a "\" is never turned into "/", so "dir\file.dwg" and
// "dir/file.dwg" stay two different files. A file or folder that is not there
// counts as deleted; a copy or rename of nothing is never reported as done.

#include "file.h"

#include "execute.h"
#include "fileio.h"
#include "folderlisting.h"
#include "kernelname.h"
#include "pathtext.h"
#include "errors.h"

#include "platform/codepage/codepage.h"
#include "platform/filenames/regularfile.h"
#include "platform/shell/desktop.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brantel {

namespace {

using R = RebootOptionConstants;

bool lstatOf(const QByteArray &name, struct stat &st) { return ::lstat(name.constData(), &st) == 0; }

bool statOf(const QByteArray &name, struct stat &st) { return ::stat(name.constData(), &st) == 0; }

// The immediate operation decides; a delayed one is never accepted.
template <class Now>
bool withRebootOption(RebootOptionConstants option, Now now)
{
    switch (option) {
    case R::NotReboot:
    case R::AllowReboot: return now();
    case R::MustReboot: return false;
    }
    return false;
}

// A folder tree removed bottom up; links (to folders too) are removed as
// links, never followed.
bool removeTree(const QByteArray &folder)
{
    std::vector<listing::Entry> entries;
    if (!listing::read(folder, entries))
        return false;
    for (const listing::Entry &e : entries) // files first, as the listing of own files comes first
        if (e.kind != listing::Kind::Folder && ::unlink((folder + '/' + e.name).constData()) != 0)
            return false;
    for (const listing::Entry &e : entries)
        if (e.kind == listing::Kind::Folder && !removeTree(folder + '/' + e.name))
            return false;
    return ::rmdir(folder.constData()) == 0;
}

// Moves within a file system by rename; across file systems by copying
// through a temporary file and then removing the source.
bool moveFile(const QByteArray &source, const QByteArray &target, const struct stat &sourceStat)
{
    if (::rename(source.constData(), target.constData()) == 0)
        return true;
    if (errno != EXDEV || !S_ISREG(sourceStat.st_mode))
        return false;
    // Make sure the source can go before the target is replaced.
    if (::access(fileio::folderOf(source).constData(), W_OK) != 0)
        return false;
    return fileio::copyOver(source, target) && ::unlink(source.constData()) == 0;
}

// True when two names are one directory entry: the same last component in
// the same folder ("a", "./a", "sub/../a"). Two hard links of one file are
// two entries.
bool sameEntry(const QByteArray &a, const QByteArray &b)
{
    auto lastComponent = [](const QByteArray &name) { return name.mid(name.lastIndexOf('/') + 1); };
    struct stat fa{}, fb{};
    return lastComponent(a) == lastComponent(b) && statOf(fileio::folderOf(a), fa) && statOf(fileio::folderOf(b), fb)
        && fileio::sameFile(fa, fb);
}

} // namespace

bool File::Append(const QString &FileName1, const QString &FileName2)
{
    const std::optional<QByteArray> toName = kernelName(FileName1), fromName = kernelName(FileName2);
    if (!toName || !fromName)
        return false;
    const QByteArray &to = *toName, &from = *fromName;
    struct stat a{}, b{};
    // The same file under two names would feed on itself.
    if (statOf(to, a) && statOf(from, b) && fileio::sameFile(a, b))
        return false;

    const bool existed = statOf(to, a);
    if (!existed) {
        fileio::Fd made(::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!made)
            return false;
    }
    auto dropMade = [&] {
        if (!existed)
            ::unlink(to.constData());
    };
    const filenames::RegularFile out = filenames::openRegular(to, O_WRONLY | O_APPEND);
    if (!out) {
        dropMade();
        return false;
    }
    if (!statOf(from, b)) {
        fileio::Fd made(::open(from.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!made) {
            dropMade();
            return false;
        }
    }
    const filenames::RegularFile in = filenames::openRegular(from);
    if (!in || fileio::sameFile(out.status, in.status)) {
        dropMade();
        return false;
    }
    // A failed append takes back what it wrote: no half-appended file.
    const off_t before = out.status.st_size;
    if (!fileio::pump(in.descriptor.get(), out.descriptor.get())) {
        if (::ftruncate(out.descriptor.get(), before) != 0 || !existed)
            dropMade();
        return false;
    }
    return true;
}

bool File::Create(const QString &FileName)
{
    if (!Exist(FileName)) {
        // A name ending in a separator is a folder's, never a new file's.
        const std::optional<QByteArray> name = kernelName(FileName);
        if (!name || pathtext::isSeparator(FileName.back()))
            return false;
        // The folder the kernel will put it in; a bare name lives in the
        // current folder, which exists. "m4\m5" is one name in the current
        // folder, not "m5" in a folder "m4\".
        const QString folder = kernelFolder(FileName);
        if (!folder.isEmpty() && !MakeDir(folder))
            return false;
        fileio::Fd made(::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    }
    return IsFile(FileName);
}

bool File::Compare(const QString &FileName1, const QString &FileName2)
{
    const std::optional<QByteArray> name1 = kernelName(FileName1), name2 = kernelName(FileName2);
    if (!name1 || !name2)
        return false;
    const filenames::RegularFile one = filenames::openRegular(*name1), two = filenames::openRegular(*name2);
    if (!one || !two)
        return false;
    if (one.status.st_size != two.status.st_size)
        return false;
    if (fileio::sameFile(one.status, two.status))
        return true;
    const int first = one.descriptor.get(), second = two.descriptor.get();
    constexpr ssize_t kBlock = 1 << 16;
    QByteArray x(kBlock, Qt::Uninitialized), y(kBlock, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(first, x.data(), kBlock);
        if (n < 0)
            return false;
        // Fill the same count from the other file, however it is delivered.
        ssize_t m = 0;
        while (m < n) {
            const ssize_t k = ::read(second, y.data() + m, size_t(n - m));
            if (k <= 0)
                return false;
            m += k;
        }
        if (n == 0) {
            char extra;
            return ::read(second, &extra, 1) == 0;
        }
        if (std::memcmp(x.constData(), y.constData(), size_t(n)) != 0)
            return false;
    }
}

bool File::DeleteTree(const QString &DirName)
{
    QString folder = DirName;
    while (folder.size() > 1 && pathtext::isSeparator(folder.back()))
        folder.chop(1);
    const std::optional<QByteArray> name = kernelName(folder);
    if (!name)
        return false;
    struct stat st{};
    if (!lstatOf(*name, st))
        return true; // a tree that is not there is gone already
    if (S_ISLNK(st.st_mode))
        return ::unlink(name->constData()) == 0; // the link goes, never what it names
    if (!S_ISDIR(st.st_mode))
        return false;
    removeTree(*name);
    return !lstatOf(*name, st);
}

qint32 File::Execute(const QString &FileName, const QString &Parameter, ShowWindowConstants WindowStyle, bool Wait)
{
    const std::unique_ptr<shell::Desktop> desktop = shell::gioDesktop();
    return execute({FileName, Parameter, WindowStyle, Wait}, *desktop);
}

bool File::Delete(const QString &FileName, RebootOptionConstants RebootOption)
{
    // A file that is not there counts as deleted, whatever the option (a
    // dangling link is there). A name written as a folder ("file/") names
    // the file, which the kernel will not unlink by that name: not deleted.
    const std::optional<QByteArray> name = kernelName(FileName);
    struct stat st{};
    if (!name || !lstatOf(*name, st))
        return !FileName.isEmpty() && !Exist(FileName);
    return withRebootOption(RebootOption, [&] {
        // A folder is not a file; permissions of the file itself do not
        // matter, as deleting a read-only file is allowed.
        return !S_ISDIR(st.st_mode) && ::unlink(name->constData()) == 0;
    });
}

bool File::Copy(const QString &SourceFileName, const QString &TargetFileName, RebootOptionConstants RebootOption)
{
    const std::optional<QByteArray> source = kernelName(SourceFileName), target = kernelName(TargetFileName);
    return withRebootOption(RebootOption, [&] {
        struct stat s{}, t{};
        if (!source || !target || !statOf(*source, s) || !S_ISREG(s.st_mode))
            return false;
        if (statOf(*target, t)) {
            // Onto itself it would truncate what it reads; a folder or a
            // read-only file is not replaced.
            if (fileio::sameFile(s, t) || !S_ISREG(t.st_mode) || (t.st_mode & 0222) == 0)
                return false;
        }
        return fileio::copyOver(*source, *target);
    });
}

bool File::Rename(const QString &SourceFileName, const QString &TargetFileName, RebootOptionConstants RebootOption)
{
    // No delayed attempt is made for a rename: MustReboot is the rename now.
    if (RebootOption == R::MustReboot)
        RebootOption = R::NotReboot;
    const std::optional<QByteArray> source = kernelName(SourceFileName), target = kernelName(TargetFileName);
    struct stat s{}, t{};
    if (!source || !target || !lstatOf(*source, s))
        return false;
    const bool targetExists = lstatOf(*target, t);
    if (targetExists && fileio::sameFile(s, t)) {
        // One file under both names. The same entry ("a" onto "a", or onto
        // "./a") is renamed onto itself: done, nothing moves. A change of
        // letter case only, on a file system that ignores case, is a rename.
        // A second hard link is refused: the kernel would do nothing and
        // both names would stay.
        if (sameEntry(*source, *target))
            return withRebootOption(RebootOption, [] { return true; });
        const bool caseOnly = SourceFileName != TargetFileName
                           && SourceFileName.toLower() == TargetFileName.toLower();
        if (!caseOnly)
            return false;
        return withRebootOption(RebootOption, [&] { return ::rename(source->constData(), target->constData()) == 0; });
    }
    if (targetExists && S_ISDIR(t.st_mode))
        return false; // a folder is never replaced
    return withRebootOption(RebootOption, [&] { return moveFile(*source, *target, s); });
}

QString File::GetContent(const QString &FileName)
{
    const std::optional<QByteArray> name = kernelName(FileName);
    if (!name && !FileName.isEmpty())
        throw runtimeError(RuntimeError::BadFileName);
    const std::optional<QByteArray> bytes = fileio::readAll(name.value_or(QByteArray()));
    if (!bytes) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw runtimeError(RuntimeError::FileNotFound);
        throw runtimeError(RuntimeError::PathFileAccess);
    }
    // Lines end in CR LF, LF or CR; they come back joined with CR LF, without
    // the leading empty lines and the final line end.
    QString result;
    const QString text = codepage::fromAnsi(*bytes);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype i = start;
        while (i < text.size() && text[i] != u'\n' && text[i] != u'\r')
            ++i;
        const QString line = text.mid(start, i - start);
        if (result.isEmpty())
            result = line;
        else
            result += QStringLiteral("\r\n") + line;
        if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return result;
}

bool File::SetContent(const QString &FileName, const QString &Content)
{
    // The new content is written whole beside the old file and renamed over
    // it: a failed write leaves the old content in place.
    const std::optional<QByteArray> name = kernelName(FileName);
    struct stat st{};
    if (!name || (statOf(*name, st) && S_ISDIR(st.st_mode)))
        return false;
    return fileio::replaceWith(*name, codepage::toAnsi(Content));
}

} // namespace brantel
