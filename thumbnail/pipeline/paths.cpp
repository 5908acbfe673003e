#include "paths.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace thumbnail::paths {

namespace {

bool statOf(const QString &path, struct stat &st)
{
    const QByteArray name = QFile::encodeName(path);
    return !name.isEmpty() && ::stat(name.constData(), &st) == 0;
}

} // namespace

QString withoutTrailingSeparators(const QString &path)
{
    qsizetype end = path.size();
    while (end > 0 && isSeparator(path[end - 1]))
        --end;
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
    if (fileExists(path))
        return directoryExists(path);
    // Single steps may fail (a folder made meanwhile by someone else); only
    // the end result counts.
    QDir().mkpath(path);
    return directoryExists(path);
}

QString userTempDir()
{
    const QString tmp = qEnvironmentVariable("TMPDIR");
    return tmp.isEmpty() ? QStringLiteral("/tmp") : tmp;
}

} // namespace thumbnail::paths
