// SPDX-License-Identifier: MIT
#pragma once
// The files of one folder, read by the names' own bytes: the file list of
// the open and save dialogs, beside the folder tree (folderview.h).
//
// A name that is not UTF-8 (a GBK file copied from a Windows share) is a
// file like any other: listed, shown as the user reads it
// (platform/filenames/shownname.h) and handed back as itself, bytes kept.
// Qt's file-system model leaves such names out, so the list has this model
// of its own.
//
// Only files are listed (the tree holds the folders), links to files among
// them; hidden files (".name") are left out. Which files: those the type's
// masks take (platform/filenames/namepattern.h) and, for a type of
// programs, only those the user may run. The folder is read when it is set,
// when the type changes and by refresh(); nothing watches the disk.

#include <QAbstractListModel>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <vector>

namespace controls {

class FolderFilesModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The name of the row's file (not its path) as kept text, bytes kept.
    static constexpr int NameRole = Qt::UserRole + 1;

    explicit FolderFilesModel(QObject *parent = nullptr);

    // The folder whose files are listed (no trailing "/" needed); read now.
    void setFolder(const QString &folder);
    const QString &folder() const { return m_folder; }

    // The masks of the chosen type (each may hold several, ";"-separated;
    // none lists every file) and whether only programs are listed; the
    // folder is read again.
    void setFilter(const QStringList &masks, bool programsOnly);

    // Reads the folder again.
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    // The name of a row (NameRole); empty out of range.
    QString nameAt(int row) const;
    // The row of a file by its name, -1 when it is not listed.
    int rowOf(const QString &name) const;
    // The first row whose name reads as `shown`, -1 when none does.
    int rowShowing(const QString &shown) const;
    // The name of a subfolder of the folder that reads as `shown` (read
    // now), empty when none does: a folder typed as the tree shows it.
    QString subfolderShowing(const QString &shown) const;

private:
    struct Entry {
        QString name;   // kept text, bytes kept
        QString shown;  // as the user reads it
    };
    std::vector<Entry> read() const;

    QString m_folder;
    QString m_masks;   // ";"-separated
    bool m_programsOnly = false;
    std::vector<Entry> m_entries;
    QIcon m_fileIcon;
};

} // namespace controls
