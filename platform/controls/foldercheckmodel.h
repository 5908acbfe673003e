#pragma once
// The check boxes of the folder tree's check-box form: a proxy over the
// file-system model that keeps the ticked folders by path, so a tick stays
// with its folder while the tree below it is loaded, collapsed or sorted.

#include <QIdentityProxyModel>
#include <QSet>

class QFileSystemModel;

namespace controls {

class FolderCheckModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    FolderCheckModel(QFileSystemModel *source, bool checkable, QObject *parent = nullptr);

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    bool isChecked(const QString &folder) const { return m_checked.contains(folder); }
    // Ticks or clears a folder by path; emits checkChanged when it changed.
    void setChecked(const QString &folder, bool checked);
    QStringList checkedFolders() const;
    QString pathOf(const QModelIndex &index) const;

signals:
    void checkChanged(const QString &folder, bool checked);

private:
    QFileSystemModel *m_fs;
    bool m_checkable;
    QSet<QString> m_checked;
};

} // namespace controls
