/*
 * Lays check boxes over the rows of a file-system model and keeps the ticks beside it, in a set of
 * folder paths. A row's index is turned back into its path to look up its tick. Clicks and calls
 * by path both end in setChecked(), which updates the set before it announces the change, so
 * whoever reads the model in answer to a signal sees the new state.
 */
#include "foldercheckmodel.h"

#include "folderview.h"

#include <QFileSystemModel>

#include <algorithm>

namespace controls {

FolderCheckModel::FolderCheckModel(QFileSystemModel *source, bool checkable, QObject *parent)
    : QIdentityProxyModel(parent), m_fs(source), m_checkable(checkable)
{
    setSourceModel(source);
}

QString FolderCheckModel::pathOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    return normalFolder(m_fs->filePath(mapToSource(index)));
}

Qt::ItemFlags FolderCheckModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QIdentityProxyModel::flags(index);
    if (m_checkable && index.isValid() && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant FolderCheckModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::CheckStateRole) {
        // An invalid index has column -1, so it is turned away here too.
        if (!m_checkable || index.column() != 0)
            return {};
        return m_checked.contains(pathOf(index)) ? Qt::Checked : Qt::Unchecked;
    }
    return QIdentityProxyModel::data(index, role);
}

bool FolderCheckModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole)
        return QIdentityProxyModel::setData(index, value, role);
    if (!m_checkable || !index.isValid() || index.column() != 0)
        return false;
    // A value other than Qt::Checked, Qt::PartiallyChecked included, clears the tick.
    setChecked(pathOf(index), value.toInt() == Qt::Checked);
    return true;
}

void FolderCheckModel::setChecked(const QString &folder, bool checked)
{
    // Setting the state a folder already has ends here, so a slot may set it again without a loop
    // of signals.
    if (folder.isEmpty() || m_checked.contains(folder) == checked)
        return;
    if (checked)
        m_checked.insert(folder);
    else
        m_checked.remove(folder);
    // A folder the source model has no index for keeps its tick all the same; only the repaint is
    // left out.
    const QModelIndex source = m_fs->index(folder);
    if (source.isValid()) {
        const QModelIndex proxy = mapFromSource(source);
        emit dataChanged(proxy, proxy, {Qt::CheckStateRole});
    }
    emit checkChanged(folder, checked);
}

QStringList FolderCheckModel::checkedFolders() const
{
    QStringList out(m_checked.begin(), m_checked.end());
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace controls
