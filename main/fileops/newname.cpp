#include "main/fileops/newname.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sketra::fileops {

namespace {

const QString RenameErrorTitle = QStringLiteral("重命名文件或文件夹时出错");

// Why a rename failed, as the user is told.
struct Reason {
    int error;
    const char16_t *text;
};
// clang-format off
constexpr Reason Reasons[] = {
    {EACCES,       u"拒绝访问。"},
    {EPERM,        u"拒绝访问。"},
    {EROFS,        u"磁盘写保护。"},
    {ENOENT,       u"该文件已不存在。"},
    {ENAMETOOLONG, u"文件名太长。"},
    {EBUSY,        u"文件正在使用。"},
    {ENOSPC,       u"磁盘已满。"},
    {EXDEV,        u"不能移到另一个磁盘。"},
    {EISDIR,       u"指定的名称是一个文件夹。"},
};
// clang-format on

bool sameFile(const QByteArray &a, const QByteArray &b)
{
    struct stat sa{}, sb{};
    return ::lstat(a.constData(), &sa) == 0 && ::lstat(b.constData(), &sb) == 0 && sa.st_dev == sb.st_dev
           && sa.st_ino == sb.st_ino;
}

} // namespace

NameCheck checkNewName(const QString &name)
{
    for (const char16_t c : ForbiddenNameCharacters) {
        if (c != 0 && name.contains(QChar(c)))
            return NameCheck::Forbidden;
    }
    if (name.isEmpty() || name == u"." || name == u"..")
        return NameCheck::Taken;
    return NameCheck::Fine;
}

RenameMessage forbiddenNameMessage()
{
    return {QStringLiteral("重命名"),
            QStringLiteral("文件名不能包括以下字符:\r\n") + QString::fromUtf16(ForbiddenNameCharacters)};
}

RenameMessage nameTakenMessage(const QString &path)
{
    return {RenameErrorTitle,
            QStringLiteral("无法重命名 ") + path + QStringLiteral(": 指定的文件与现有文件重名。请指定另一文件名。")};
}

RenameMessage renameFailedMessage(const QString &path, int error)
{
    if (error == EEXIST || error == ENOTEMPTY)
        return nameTakenMessage(path);
    QString reason = qt_error_string(error);
    for (const Reason &r : Reasons) {
        if (r.error == error) {
            reason = QString::fromUtf16(r.text);
            break;
        }
    }
    return {RenameErrorTitle, QStringLiteral("无法重命名 ") + path + QStringLiteral(": ") + reason};
}

int renameNoReplace(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    int error = errno;
    if (error == EEXIST && sameFile(source, target)) {
        // One file under both names: a change of letter case on a file
        // system that ignores case. Nothing else is replaced by it.
        return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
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

} // namespace sketra::fileops
