// SPDX-License-Identifier: MIT
#include "ownfiles.h"

#include "filenames.h"

#include <QByteArray>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filenames {

namespace {

// The target of a link, whole however long it is.
QByteArray linkTarget(const char *link)
{
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::readlink(link, buffer.data(), size_t(buffer.size()));
        if (n < 0)
            return {};
        if (n < buffer.size())
            return buffer.left(n);
        buffer.resize(buffer.size() * 2);
    }
}

// Whether two names reach the same file.
bool isSameFile(const char *a, const char *b)
{
    struct stat sa{}, sb{};
    return ::stat(a, &sa) == 0 && ::stat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

QByteArray realBytes(const QByteArray &path)
{
    if (path.isEmpty())
        return {};
    char *real = ::realpath(path.constData(), nullptr);
    if (!real)
        return {};
    const QByteArray out(real);
    std::free(real);
    return out;
}

QByteArray currentFolder()
{
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    for (;;) {
        if (::getcwd(buffer.data(), size_t(buffer.size())))
            return QByteArray(buffer.constData());
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace

QString programFile()
{
    return runningFile("/proc/self/exe");
}

QString runningFile(const char *exeLink)
{
    static constexpr QByteArrayView Deleted(" (deleted)");
    QByteArray file = linkTarget(exeLink);
    if (!file.startsWith('/'))
        return {};
    // A file whose name really ends so is the file the link reaches.
    if (file.endsWith(Deleted) && !isSameFile(exeLink, file)) {
        file.chop(Deleted.size());
        const qsizetype slash = file.lastIndexOf('/');
        const QByteArray folder = slash > 0 ? file.left(slash) : QByteArray("/");
        struct stat st{};
        if (::stat(folder.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
            return {};
    }
    return toText(file);
}

QString programFolder()
{
    return folderOf(programFile());
}

QString moduleFile(const void *address)
{
    Dl_info info{};
    if (!::dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        return {};
    // The name a library was loaded by, as it was given (bytes); for the
    // program itself the loader may give the name it was started by.
    return toText(realBytes(info.dli_fname));
}

QString realPath(QStringView path)
{
    const std::optional<QByteArray> bytes = toBytes(path);
    return bytes ? toText(realBytes(*bytes)) : QString();
}

QString absolutePath(QStringView path)
{
    if (path.isEmpty() || path.startsWith(u'/'))
        return path.toString();
    const QString here = toText(currentFolder());
    if (here.isEmpty())
        return path.toString();
    return here.endsWith(u'/') ? here + path.toString() : here + u'/' + path.toString();
}

QString folderOf(QStringView path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return {};
    return slash == 0 ? QStringLiteral("/") : path.left(slash).toString();
}

QString fileNameOf(QStringView path)
{
    return path.mid(path.lastIndexOf(u'/') + 1).toString();
}

} // namespace filenames
