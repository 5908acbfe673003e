// SPDX-License-Identifier: MIT
#include "folderfilesmodel.h"

#include "platform/filenames/direntry.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/nameorder.h"
#include "platform/filenames/namepattern.h"
#include "platform/filenames/shownname.h"

#include <QAbstractFileIconProvider>

#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace controls {

FolderFilesModel::FolderFilesModel(QObject *parent)
    : QAbstractListModel(parent), m_fileIcon(QAbstractFileIconProvider().icon(QAbstractFileIconProvider::File))
{
}

void FolderFilesModel::setFolder(const QString &folder)
{
    m_folder = folder;
    refresh();
}

void FolderFilesModel::setFilter(const QStringList &masks, bool programsOnly)
{
    m_masks = masks.join(u';');
    m_programsOnly = programsOnly;
    refresh();
}

void FolderFilesModel::refresh()
{
    std::vector<Entry> entries = read();
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

std::vector<FolderFilesModel::Entry> FolderFilesModel::read() const
{
    const std::optional<QByteArray> path = filenames::toBytes(m_folder);
    if (m_folder.isEmpty() || !path)
        return {};
    DIR *dir = ::opendir(path->constData());
    if (!dir)
        return {};
    // No type chosen: every file.
    const filenames::NamePattern masks(m_masks.trimmed().isEmpty() ? QStringLiteral("*") : m_masks);
    const int fd = ::dirfd(dir);
    std::vector<QByteArray> names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name, qsizetype(std::strlen(entry->d_name)));
        if (name.startsWith('.') || !masks.matchesBytes(name))
            continue;
        if (filenames::entryKind(fd, *entry, true) != filenames::EntryKind::File)
            continue;
        if (m_programsOnly && ::faccessat(fd, entry->d_name, X_OK, 0) != 0)
            continue;
        names.emplace_back(name.toByteArray());
    }
    ::closedir(dir);
    filenames::sortByName(names, [](const QByteArray &n) { return QByteArrayView(n); });
    std::vector<Entry> entries;
    entries.reserve(names.size());
    for (const QByteArray &bytes : names) {
        QString name = filenames::toText(bytes);
        QString shown = filenames::shownText(name);
        entries.push_back({std::move(name), std::move(shown)});
    }
    return entries;
}

int FolderFilesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FolderFilesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_entries.size()))
        return {};
    const Entry &e = m_entries[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return e.shown;
    case Qt::DecorationRole:
        return m_fileIcon;
    case NameRole:
        return e.name;
    default:
        return {};
    }
}

QString FolderFilesModel::nameAt(int row) const
{
    return row >= 0 && row < int(m_entries.size()) ? m_entries[size_t(row)].name : QString();
}

int FolderFilesModel::rowOf(const QString &name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == name)
            return int(i);
    return -1;
}

int FolderFilesModel::rowShowing(const QString &shown) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].shown == shown)
            return int(i);
    return -1;
}

QString FolderFilesModel::subfolderShowing(const QString &shown) const
{
    const std::optional<QByteArray> path = filenames::toBytes(m_folder);
    if (m_folder.isEmpty() || !path)
        return {};
    DIR *dir = ::opendir(path->constData());
    if (!dir)
        return {};
    const int fd = ::dirfd(dir);
    QString found;
    while (const dirent *entry = ::readdir(dir)) {
        if (filenames::isDotEntry(*entry))
            continue;
        const QString name = filenames::toText(QByteArrayView(entry->d_name, qsizetype(std::strlen(entry->d_name))));
        if (filenames::shownText(name) == shown
            && filenames::entryKind(fd, *entry, true) == filenames::EntryKind::Folder) {
            found = name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace controls
