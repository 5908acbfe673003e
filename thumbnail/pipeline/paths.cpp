// SPDX-License-Identifier: MIT
#include "paths.h"

#include "platform/filenames/filenames.h"

#include <sys/stat.h>

namespace thumbnail::paths {

namespace {

// Turns names into the bytes the kernel is asked about, and takes them apart at their separators.
// The existence checks go through statOf, which needs kernelName to yield bytes first, so a text
// that names no file counts as not there. Nothing is kept between calls, and failure shows only in
// the return value.
bool statOf(const QString &path, struct stat &st)
{
    const auto name = kernelName(path);
    return name && ::stat(name->constData(), &st) == 0;
}

} // namespace

std::optional<QByteArray> kernelName(const QString &path)
{
    auto name = filenames::toBytes(path);
    if (!name || name->isEmpty())
        return std::nullopt;
    return name;
}

QString withoutTrailingSeparators(const QString &path)
{
    qsizetype end = path.size();
    while (end > 0 && isSeparator(path[end - 1]))
        --end;
    // Every character was a separator: "///" becomes "/", while an empty text stays empty.
    if (end == 0 && !path.isEmpty())
        return QStringLiteral("/");
    return path.left(end);
}

QString fileExt(const QString &path, bool withDot)
{
    qsizetype start = path.size();
    while (start > 0 && !isSeparator(path[start - 1]))
        --start;
    const qsizetype dot = path.lastIndexOf(u'.');
    // In "a.b/c" the dot is at 1 and the last component starts at 4, so the dot belongs to a
    // folder. Without any dot the index is -1, below every start.
    if (dot < start)
        return {};
    return path.mid(withDot ? dot : dot + 1);
}

bool fileExists(const QString &path)
{
    struct stat st{};
    return statOf(path, st);
}

bool directoryExists(const QString &path)
{
    struct stat st{};
    return statOf(path, st) && S_ISDIR(st.st_mode);
}

QString folderPart(const QString &path)
{
    for (qsizetype i = path.size(); i > 0; --i)
        if (isSeparator(path[i - 1]))
            return path.left(i);
    return {};
}

bool createDirectories(const QString &path)
{
    // An existing name settles the answer before any mkdir is tried.
    if (fileExists(path))
        return directoryExists(path);
    const auto name = kernelName(path);
    if (!name)
        return false;
    // Every prefix that ends before a "/", then the whole name. Single steps
    // may fail (a folder that is there already, or made meanwhile by someone
    // else); only the end result counts.
    for (qsizetype slash = name->indexOf('/', 1); slash > 0; slash = name->indexOf('/', slash + 1))
        ::mkdir(name->left(slash).constData(), 0777);
    ::mkdir(name->constData(), 0777);
    return directoryExists(path);
}

QString userTempDir()
{
    const QByteArray tmp = qgetenv("TMPDIR");
    return tmp.isEmpty() ? QStringLiteral("/tmp") : filenames::toText(tmp);
}

} // namespace thumbnail::paths
