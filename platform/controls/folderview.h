// SPDX-License-Identifier: MIT
#pragma once
// A folder tree over the file system: directories only, one column, the
// whole file system below "/" with the tree's root folder (the desktop, as
// the owner sets it) standing for "the root" when an empty path is selected.
// In its check-box form every folder has a check box and the tree reports
// each change of one. Folders are read by their names' bytes and read again
// only when opened again or refreshed (folderviewmodel.h): the tree never
// moves under the pointer by itself.
//
// The owner uses what a shell folder tree offers:
//   selectPath(path, 0, true)   select a folder (selectPath("", 0, false): the root)
//   selectedFolder().path()     the selected folder's path
//   item.checked()              whether a folder's box is ticked
//   folderPicked(item)          a folder became the selected one
//   checkChanged(item)          a folder's check box changed
//   refresh()                   read every folder shown again, the selected
//                               one kept in sight

#include <QPersistentModelIndex>
#include <QSet>
#include <QString>
#include <QWidget>

class QModelIndex;
class QTimer;
class QTreeView;

namespace controls {

class FolderViewModel;

// A folder of the tree, as the events and selectedFolder() hand it out. An
// item without a file-system path has an empty path.
class FolderItem {
public:
    FolderItem() = default;
    FolderItem(QString path, bool checked) : m_path(std::move(path)), m_checked(checked) {}
    const QString &path() const { return m_path; }
    bool checked() const { return m_checked; }
    bool isNull() const { return m_path.isEmpty(); }

private:
    QString m_path;
    bool m_checked = false;
};

class FolderView : public QWidget {
    Q_OBJECT
public:
    enum class Form { Plain, CheckBoxes };

    explicit FolderView(Form form = Form::Plain, QWidget *parent = nullptr);
    ~FolderView() override;

    // The folder that stands for the tree's root (the desktop). When it does
    // not exist, the home folder is the root.
    void setRootFolder(const QString &folder);
    QString rootFolder() const;

    // Selects a folder and shows it. `path` empty and `usePath` false: the
    // root. The middle argument is kept for callers that pass the shell
    // tree's flags; it is ignored. False when the folder is not in the tree
    // (it does not exist); the selection then stays as it was.
    bool selectPath(const QString &path, int flags = 0, bool usePath = true);

    // The selected folder; a null item before anything was selected.
    FolderItem selectedFolder() const;
    // The item for a path, with its check mark.
    FolderItem item(const QString &path) const;

    // Check-box form only: tick or clear a folder's box (as a click does,
    // checkChanged follows) and read every ticked folder.
    void setChecked(const QString &path, bool checked);
    QStringList checkedFolders() const;
    Form form() const { return m_form; }

    // Whether hidden folders (".name") are listed.
    void setShowHidden(bool show);

    // Reads every folder read so far again (the refresh command): folders
    // made or removed by others appear or go, the selection stays and stays
    // in sight.
    void refresh();

    QTreeView *treeView() const { return m_tree; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    void folderPicked(const controls::FolderItem &item);
    void checkChanged(const controls::FolderItem &item);

private:
    void onCurrentChanged(const QModelIndex &current);
    void showCurrent();
    QString pathOf(const QModelIndex &proxyIndex) const;
    QModelIndex indexOf(const QString &path) const;

    Form m_form;
    FolderViewModel *m_model = nullptr;
    QTreeView *m_tree = nullptr;
    QTimer *m_follow = nullptr;   // keeps a selection made by code in sight until laid out
    bool m_following = false;
    QSet<QPersistentModelIndex> m_closed;  // folders closed since they were read
    QString m_root;
};

// "/a/b/" and "/a/b" name one folder: the path without trailing "/" (but
// "/" itself), with "." and ".." resolved.
QString normalFolder(const QString &path);

} // namespace controls

Q_DECLARE_METATYPE(controls::FolderItem)
