// SPDX-License-Identifier: MIT
// GIO first: its headers use "signals" as a name, which Qt's own headers
// turn into a keyword.
#include "platform/gio/gio.h"

#include "fileoperation.h"
#include "filecopy.h"

#include "platform/filenames/filenames.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileoperation {

namespace {

struct GObjectUnref {
    void operator()(gpointer p) const { gio::api()->g_object_unref(p); }
};
using FilePtr = std::unique_ptr<GFile, GObjectUnref>;

struct ErrorFree {
    void operator()(GError *e) const { gio::api()->g_error_free(e); }
};
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;

// The errno that a GIO error of a local file stands for.
struct IoErrno {
    GIOErrorEnum io;
    int error;
};
// clang-format off
constexpr IoErrno IoErrnos[] = {
    {G_IO_ERROR_NOT_FOUND,         ENOENT},
    {G_IO_ERROR_EXISTS,            EEXIST},
    {G_IO_ERROR_IS_DIRECTORY,      EISDIR},
    {G_IO_ERROR_WOULD_RECURSE,     EISDIR},
    {G_IO_ERROR_WOULD_MERGE,       EISDIR},
    {G_IO_ERROR_NOT_DIRECTORY,     ENOTDIR},
    {G_IO_ERROR_NOT_EMPTY,         ENOTEMPTY},
    {G_IO_ERROR_FILENAME_TOO_LONG, ENAMETOOLONG},
    {G_IO_ERROR_INVALID_FILENAME,  EINVAL},
    {G_IO_ERROR_INVALID_ARGUMENT,  EINVAL},
    {G_IO_ERROR_TOO_MANY_LINKS,    ELOOP},
    {G_IO_ERROR_NO_SPACE,          ENOSPC},
    {G_IO_ERROR_PERMISSION_DENIED, EACCES},
    {G_IO_ERROR_NOT_SUPPORTED,     ENOTSUP},
    {G_IO_ERROR_READ_ONLY,         EROFS},
    {G_IO_ERROR_BUSY,              EBUSY},
    {G_IO_ERROR_CANCELLED,         ECANCELED},
    {G_IO_ERROR_TIMED_OUT,         ETIMEDOUT},
};
// clang-format on

Result failed(int error, QString detail = {})
{
    return {Status::Failed, error, std::move(detail)};
}

Result failed(const GError *e)
{
    int error = EIO;
    if (e && e->domain == gio::api()->g_io_error_quark()) {
        for (const IoErrno &m : IoErrnos) {
            if (e->code == m.io) {
                error = m.error;
                break;
            }
        }
    }
    return failed(error, e ? QString::fromUtf8(e->message) : QString());
}

// The bytes for the kernel; nothing for an empty name or a text that cannot
// name a file.
std::optional<QByteArray> kernelBytes(const QString &name)
{
    std::optional<QByteArray> bytes = filenames::toBytes(name);
    if (bytes && bytes->isEmpty())
        return std::nullopt;
    return bytes;
}

// (Only asked once GIO is known to be there.)
FilePtr fileOf(const QByteArray &bytes)
{
    return FilePtr(gio::api()->g_file_new_for_path(bytes.constData()));
}

// Whether the error is GIO's "not supported".
bool notSupported(const GError *e)
{
    const gio::Gio *g = gio::api();
    return g->g_error_matches(e, g->g_io_error_quark(), G_IO_ERROR_NOT_SUPPORTED);
}

bool statOf(const QByteArray &bytes, struct stat &st)
{
    return ::stat(bytes.constData(), &st) == 0;
}

Kind kindOfBytes(const QByteArray &bytes)
{
    struct stat st{};
    if (!statOf(bytes, st))
        return errno == ENOENT || errno == ENOTDIR ? Kind::Missing : Kind::Other;
    if (S_ISREG(st.st_mode))
        return Kind::File;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    return Kind::Other;
}

bool sameFileBytes(const QByteArray &a, const QByteArray &b)
{
    struct stat sa{}, sb{};
    return statOf(a, sa) && statOf(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool lexists(const QByteArray &bytes)
{
    struct stat st{};
    return ::lstat(bytes.constData(), &st) == 0;
}

int renameNoReplaceBytes(const QByteArray &source, const QByteArray &target)
{
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    int error = errno;
    if (error == EEXIST) {
        struct stat sa{}, sb{};
        // One file under both names: a change of letter case on a file
        // system that ignores case. Nothing else is replaced by it.
        if (::lstat(source.constData(), &sa) == 0 && ::lstat(target.constData(), &sb) == 0 && sa.st_dev == sb.st_dev
            && sa.st_ino == sb.st_ino && sa.st_nlink == 1)
            return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
        return EEXIST;
    }
    if (error != EINVAL && error != ENOSYS)
        return error;
    // A file system that cannot refuse by itself: a second name, which
    // cannot replace anything, then the old name goes.
    if (::link(source.constData(), target.constData()) != 0)
        return errno;
    if (::unlink(source.constData()) != 0) {
        error = errno;
        ::unlink(target.constData());
        return error;
    }
    return 0;
}

struct Names {
    QByteArray source;
    QByteArray target;
};

// The two names as the kernel takes them, or the failure of a name that
// cannot name a file; then what keeps a copy or a move from starting.
std::optional<Result> refused(const QString &source, const QString &target, Existing existing, Names &names)
{
    const std::optional<QByteArray> s = kernelBytes(source);
    const std::optional<QByteArray> t = kernelBytes(target);
    if (!s || !t)
        return failed(EINVAL);
    names = {*s, *t};
    const Kind from = kindOfBytes(names.source);
    if (from == Kind::Missing)
        return failed(ENOENT);
    const Kind to = kindOfBytes(names.target);
    // A file never goes into the place of a folder or the other way round:
    // the two are never merged.
    if (to == Kind::Folder || (from == Kind::Folder && lexists(names.target)))
        return failed(EISDIR);
    if (sameFileBytes(names.source, names.target))
        return Result{Status::SameFile, EEXIST, {}};
    if (existing == Existing::Keep && lexists(names.target))
        return Result{Status::Exists, EEXIST, {}};
    return std::nullopt;
}

// Runs one of GIO's operations on a single file: the trash, the delete.
using FileCall = decltype(&::g_file_trash) gio::Gio::*;
Result onFile(const QString &path, FileCall call)
{
    const std::optional<QByteArray> bytes = kernelBytes(path);
    if (!bytes)
        return failed(EINVAL);
    const gio::Gio *g = gio::api();
    if (!g)
        return failed(ENOSYS);
    const FilePtr file = fileOf(*bytes);
    GError *e = nullptr;
    if ((g->*call)(file.get(), nullptr, &e))
        return {Status::Done, 0, {}};
    const ErrorPtr error(e);
    // Only the trash says this: the file's file system has none.
    if (notSupported(e))
        return {Status::NoTrash, ENOTSUP, QString::fromUtf8(e->message)};
    return failed(e);
}

} // namespace

Result trash(const QString &path)
{
    return onFile(path, &gio::Gio::g_file_trash);
}

Result remove(const QString &path)
{
    const Result r = onFile(path, &gio::Gio::g_file_delete);
    return r.status == Status::NoTrash ? failed(ENOTSUP, r.detail) : r;
}

Result copy(const QString &source, const QString &target, Existing existing, const BytesProgress &progress)
{
    Names names;
    if (std::optional<Result> r = refused(source, target, existing, names))
        return *r;
    if (kindOfBytes(names.source) != Kind::File)
        return failed(EISDIR);
    return copyFileBytes(names.source, names.target, existing, progress);
}

Result move(const QString &source, const QString &target, Existing existing, const BytesProgress &progress)
{
    Names names;
    if (std::optional<Result> r = refused(source, target, existing, names))
        return *r;
    if (existing == Existing::Keep) {
        const int error = renameNoReplaceBytes(names.source, names.target);
        if (error == 0)
            return {Status::Done, 0, {}};
        if (error == EEXIST)
            return {Status::Exists, EEXIST, {}};
        if (error != EXDEV)
            return failed(error);
    } else {
        const gio::Gio *g = gio::api();
        if (!g)
            return failed(ENOSYS);
        const FilePtr from = fileOf(names.source);
        const FilePtr to = fileOf(names.target);
        GError *e = nullptr;
        // Within one file system a rename, which replaces the target in one
        // step; GIO refuses to move between file systems without its own
        // copy, which would write the target in place.
        if (g->g_file_move(from.get(), to.get(), GFileCopyFlags(G_FILE_COPY_OVERWRITE | G_FILE_COPY_NO_FALLBACK_FOR_MOVE),
                        nullptr, nullptr, nullptr, &e))
            return {Status::Done, 0, {}};
        const ErrorPtr error(e);
        if (!notSupported(e))
            return failed(e);
    }
    // Across file systems: the copy first, whole and under its name; only
    // then does the source go.
    if (kindOfBytes(names.source) != Kind::File)
        return failed(EXDEV);
    const Result copied = copyFileBytes(names.source, names.target, existing, progress);
    if (!copied.done())
        return copied;
    if (::unlink(names.source.constData()) != 0)
        return {Status::SourceKept, errno, {}};
    return {Status::Done, 0, {}};
}

int removeLeftoverTemporaries(const QString &folder)
{
    const std::optional<QByteArray> bytes = kernelBytes(folder);
    return bytes ? removeLeftoverTemporariesBytes(*bytes) : 0;
}

bool copiesMayLeaveTemporaries(const QString &folder)
{
    const std::optional<QByteArray> bytes = kernelBytes(folder);
    return !bytes || !copiesStayUnnamed(*bytes);
}

int renameNoReplace(const QString &from, const QString &to)
{
    const std::optional<QByteArray> source = kernelBytes(from);
    const std::optional<QByteArray> target = kernelBytes(to);
    if (!source || !target)
        return EINVAL;
    return renameNoReplaceBytes(*source, *target);
}

Kind kindOf(const QString &path)
{
    const std::optional<QByteArray> bytes = kernelBytes(path);
    return bytes ? kindOfBytes(*bytes) : Kind::Missing;
}

std::optional<Facts> factsOf(const QString &path)
{
    const std::optional<QByteArray> bytes = kernelBytes(path);
    struct stat st{};
    if (!bytes || !statOf(*bytes, st))
        return std::nullopt;
    const qint64 ms = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
    return Facts{qint64(st.st_size), QDateTime::fromMSecsSinceEpoch(ms)};
}

bool sameFile(const QString &a, const QString &b)
{
    const std::optional<QByteArray> x = kernelBytes(a);
    const std::optional<QByteArray> y = kernelBytes(b);
    return x && y && sameFileBytes(*x, *y);
}

std::optional<Identity> identityOf(const QString &path)
{
    const std::optional<QByteArray> bytes = kernelBytes(path);
    struct stat st{};
    if (!bytes || ::lstat(bytes->constData(), &st) != 0)
        return std::nullopt;
    return Identity{quint64(st.st_dev), quint64(st.st_ino)};
}

} // namespace fileoperation
