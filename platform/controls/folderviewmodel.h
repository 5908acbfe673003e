// SPDX-License-Identifier: MIT
#pragma once
// The folder tree's model: the folders of the file system from "/" down,
// read by the names' own bytes.
//
// A name that is not UTF-8 (a GBK folder copied from a Windows share) is a
// folder like any other: it is listed, shown as the user reads it
// (platform/filenames/shownname.h) and reached again by its bytes, so a
// parent keeps its expand arrow for it. Qt's file-system model cannot hold
// such a name, so the tree has this model of its own.
//
// A folder's subfolders are read when it is first opened (or reached by a
// path) and then only when asked: when the folder is opened again after it
// was closed, and by refresh() (the refresh command). Nothing watches the
// disk, so rows never move under the pointer while other programs make
// folders. A read that finds changes inserts and removes rows in place, so
// the rows that stay keep their state (opened, selected, ticked).
//
// In its check-box form every folder has a check box; the ticks are kept by
// path, so a tick stays with its folder whatever is read again.

#include <QAbstractItemModel>
#include <QIcon>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace controls {

class FolderViewModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit FolderViewModel(bool checkable, QObject *parent = nullptr);
    ~FolderViewModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The folder's path ("/" for the top row; no trailing "/" otherwise).
    QString pathOf(const QModelIndex &index) const;
    // The row of a folder, reading the folders on the way as needed; invalid
    // when the path names no folder. A hidden folder reached so is listed
    // from then on.
    QModelIndex indexOf(const QString &path);

    // Whether folders whose names begin with "." are listed.
    void setShowHidden(bool show);

    // Reads the subfolders of a folder read before again, in place.
    void readAgain(const QModelIndex &folder);
    // Reads every folder read so far again.
    void refresh();

    bool isChecked(const QString &folder) const { return m_checked.contains(folder); }
    // Ticks or clears a folder by path; emits checkChanged when it changed.
    void setChecked(const QString &folder, bool checked);
    QStringList checkedFolders() const;

signals:
    void checkChanged(const QString &folder, bool checked);

private:
    struct Node;
    Node *nodeOf(const QModelIndex &index) const;
    QModelIndex indexOfNode(const Node *node) const;
    bool isListed(const Node &parent, const QString &name) const;
    // The names of a node's listed subfolders as they are on disk now, in
    // list order.
    std::vector<QByteArray> readSubfolders(const Node &node) const;
    // Makes the node's rows those names, inserting and removing in place.
    void merge(Node &node, const std::vector<QByteArray> &names);
    // The node of a folder already in the tree, or none.
    Node *findNode(const QString &folder) const;
    void read(Node &node);
    bool peekSubfolder(const Node &node) const;
    void refreshBelow(Node &node);

    std::unique_ptr<Node> m_top;  // the invisible root; its one row is "/"
    bool m_checkable;
    bool m_showHidden = false;
    QSet<QString> m_pinned;   // hidden folders reached by path
    QSet<QString> m_checked;
    QIcon m_folderIcon;
    QIcon m_driveIcon;
};

} // namespace controls
