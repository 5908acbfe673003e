// SPDX-License-Identifier: MIT
#include "main/browser/filelist.h"

#include "platform/filenames/filenames.h"

#include <QDateTime>

#include <sys/stat.h>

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

// A folder whose time is this close to the moment it was read may change
// again within the same tick of its file system's clock (two seconds on
// FAT), which its time would not show: its names are read again next time.
constexpr qint64 TickSeconds = 2;

std::optional<FileList::Stamp> stampOf(const QString &folder)
{
    const std::optional<QByteArray> path = filenames::toBytes(folder);
    struct stat st{};
    if (!path || ::stat(path->constData(), &st) != 0)
        return std::nullopt;
    return FileList::Stamp{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_mtim.tv_sec),
                           qint64(st.st_mtim.tv_nsec)};
}

} // namespace

FileList::FileList(FolderReader reader) : m_reader(std::move(reader)) {}

bool FileList::read(const QString &folder, FolderNames &names)
{
    // Taken before the names, so that a change made while they are read
    // shows as a newer time at the next look.
    std::optional<Stamp> stamp = stampOf(folder);
    if (!m_reader(folder, m_pattern, names))
        return false;
    names.sort();
    if (stamp && stamp->seconds >= QDateTime::currentSecsSinceEpoch() - TickSeconds)
        stamp.reset();
    m_stamp = stamp;
    m_readPattern = m_pattern;
    m_stale = false;
    return true;
}

bool FileList::isCurrent(const QString &folder) const
{
    return !m_stale && folder == m_folder && m_pattern == m_readPattern && m_stamp && stampOf(folder) == m_stamp;
}

bool FileList::setFolder(const QString &folder)
{
    if (isCurrent(folder))
        return true;
    FolderNames names;
    if (!read(folder, names))
        return false;
    m_folder = folder;
    m_names = std::move(names);
    return true;
}

void FileList::refresh()
{
    if (isCurrent(m_folder))
        return;
    FolderNames names;
    if (read(m_folder, names)) {
        m_names = std::move(names);
    } else {
        m_names.clear();
        m_stale = true;
    }
}

} // namespace sketra
