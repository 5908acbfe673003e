#include "main/browser/filelist.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace sketra {

QString patternForFilter(FileFilter filterMode, const QString &filterFile, const QString &current)
{
    switch (filterMode) {
    case FileFilter::Previewable:
        return filterFile;
    case FileFilter::Drawings:
        return QStringLiteral("*.dwg");
    case FileFilter::AllFiles:
        return QStringLiteral("*.*");
    }
    return current;
}

namespace {

QStringList nameFilters(const QString &pattern)
{
    QStringList filters;
    for (QString p : pattern.split(u';', Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p.isEmpty())
            continue;
        // The old file masks let "*.*" match names without a dot as well.
        if (p == u"*.*")
            p = QStringLiteral("*");
        filters << p;
    }
    return filters;
}

} // namespace

bool FileList::read(const QString &folder, const QString &pattern, QStringList &names)
{
    const QFileInfo dir(folder);
    if (folder.isEmpty() || !dir.isDir() || !dir.isReadable())
        return false;
    const QStringList filters = nameFilters(pattern);
    names.clear();
    if (filters.isEmpty())
        return true;
    // QDir::System is left out on purpose: it is what would list pipes,
    // sockets and devices.
    QDirIterator it(folder, filters, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        it.next();
        if (it.fileInfo().isFile())
            names << it.fileName();
    }
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return true;
}

bool FileList::setFolder(const QString &folder)
{
    QStringList names;
    if (!read(folder, m_pattern, names))
        return false;
    m_folder = folder;
    m_names = std::move(names);
    return true;
}

void FileList::refresh()
{
    QStringList names;
    if (read(m_folder, m_pattern, names))
        m_names = std::move(names);
    else
        m_names.clear();
}

} // namespace sketra
