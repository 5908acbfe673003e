// SPDX-License-Identifier: MIT
#include "folderfilesmodel.h"

#include "platform/filenames/direntry.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/nameorder.h"
#include "platform/filenames/namepattern.h"
#include "platform/filenames/shownname.h"

#include <QAbstractFileIconProvider>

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
    // Masks that hold several themselves join up flat: "*.c;*.h" and "*.txt" become
    // "*.c;*.h;*.txt".
    m_masks = masks.join(u';');
    m_programsOnly = programsOnly;
    refresh();
}

void FolderFilesModel::refresh()
{
    // The folder is read before the reset begins, so the old rows stay whole until the new ones
    // are ready to take their place.
    std::vector<Entry> entries = read();
    beginResetModel();
    m_entries = std::move(entries);
    endResetModel();
}

std::vector<FolderFilesModel::Entry> FolderFilesModel::read() const
{
    // No type chosen: every file.
    const filenames::NamePattern masks(m_masks.trimmed().isEmpty() ? QStringLiteral("*") : m_masks);
    std::vector<QByteArray> names;
    filenames::forEachEntry(m_folder, [&](int fd, const dirent &entry) {
        const QByteArrayView name = filenames::entryName(entry);
        // The tests on the name come first; the kind of an entry, and whether it is a program, are
        // asked only for names that pass.
        if (name.startsWith('.') || !masks.matchesBytes(name))
            return;
        if (filenames::entryKind(fd, entry, true) != filenames::EntryKind::File)
            return;
        if (m_programsOnly && !filenames::isProgramAt(fd, entry.d_name))
            return;
        names.emplace_back(name.toByteArray());
    });
    // Sorting is done on the bytes, before they become text; the rows below are built in this
    // order.
    filenames::sortByName(names, [](const QByteArray &n) { return QByteArrayView(n); });
    std::vector<Entry> entries;
    entries.reserve(names.size());
    for (const QByteArray &bytes : names) {
        QString name = filenames::toText(bytes);
        // Worked out before the next line moves the name away.
        QString shown = filenames::shownText(name);
        entries.push_back({std::move(name), std::move(shown)});
    }
    return entries;
}

int FolderFilesModel::rowCount(const QModelIndex &parent) const
{
    // A list has no rows below its rows, so a valid parent has none.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant FolderFilesModel::data(const QModelIndex &index, int role) const
{
    // An index kept from before a reset may lie past the end of a shorter list.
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

// Compares the kept text exactly. Two files may read alike on screen, so a file is found again by
// this name and not by what data() shows.
int FolderFilesModel::rowOf(const QString &name) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].name == name)
            return int(i);
    return -1;
}

int FolderFilesModel::rowShowing(const QString &shown) const
{
    // When several names read alike, the first in sorted order is taken.
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].shown == shown)
            return int(i);
    return -1;
}

// Walks the folder itself, since the rows hold files only. Unlike read() it does not pass over
// names that start with ".", so a hidden folder can be typed.
QString FolderFilesModel::subfolderShowing(const QString &shown) const
{
    QString found;
    filenames::forEachEntry(m_folder, [&](int fd, const dirent &entry) {
        const QString name = filenames::toText(filenames::entryName(entry));
        // The kind is asked only for a name that reads right. A file that reads the same does not
        // end the search; the walk goes on to a folder.
        if (filenames::shownText(name) == shown
            && filenames::entryKind(fd, entry, true) == filenames::EntryKind::Folder)
            found = name;
        // True goes on to the next entry, false stops at the first match.
        return found.isEmpty();
    });
    return found;
}

} // namespace controls
