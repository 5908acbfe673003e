// SPDX-License-Identifier: MIT
#include "folderview.h"

#include "folderviewmodel.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/homefolder.h"

#include <QDir>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace controls {

QString normalFolder(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(path);
}

FolderView::FolderView(Form form, QWidget *parent) : QWidget(parent), m_form(form)
{
    m_model = new FolderViewModel(form == Form::CheckBoxes, this);

    m_tree = new QTreeView(this);
    m_tree->setModel(m_model);
    m_tree->setHeaderHidden(true);
    m_tree->setSortingEnabled(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);

    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { onCurrentChanged(current); });
    // A folder opened again shows what it holds now; one opened the first
    // time has just been read.
    connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex &folder) { m_closed.insert(folder); });
    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex &folder) {
        if (m_closed.remove(QPersistentModelIndex(folder)))
            m_model->readAgain(folder);
    });
    // A selection made before the tree has its size is brought into sight
    // once the window has laid it out, until the user takes over with the
    // mouse, the wheel or the keyboard.
    m_follow = new QTimer(this);
    m_follow->setSingleShot(true);
    m_follow->setInterval(30);
    connect(m_follow, &QTimer::timeout, this, [this] {
        if (m_following && m_tree->currentIndex().isValid())
            showCurrent();
    });
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    connect(m_model, &FolderViewModel::checkChanged, this,
            [this](const QString &folder, bool checked) { emit checkChanged(FolderItem(folder, checked)); });

    setRootFolder(filenames::homeFolder());
}

FolderView::~FolderView() = default;

void FolderView::setRootFolder(const QString &folder)
{
    const QString f = normalFolder(folder);
    m_root = (!f.isEmpty() && filenames::isFolder(f)) ? f : normalFolder(filenames::homeFolder());
}

QString FolderView::rootFolder() const
{
    return m_root;
}

void FolderView::setShowHidden(bool show)
{
    m_model->setShowHidden(show);
}

void FolderView::refresh()
{
    m_model->refresh();
    // Folders that appeared above the selected one pushed it down: it is
    // brought back into sight, where the user left it when it still is.
    if (m_tree->currentIndex().isValid())
        m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::EnsureVisible);
}

QString FolderView::pathOf(const QModelIndex &index) const
{
    return m_model->pathOf(index);
}

QModelIndex FolderView::indexOf(const QString &path) const
{
    const QString p = normalFolder(path);
    if (p.isEmpty() || !filenames::isFolder(p))
        return {};
    // The folders on the way are read on the spot, a hidden one included,
    // so the index is valid at once.
    return m_model->indexOf(p);
}

bool FolderView::selectPath(const QString &path, int, bool usePath)
{
    const QString target = (usePath && !path.isEmpty()) ? path : m_root;
    const QModelIndex index = indexOf(target);
    if (!index.isValid())
        return false;
    m_tree->setCurrentIndex(index);
    m_following = true;
    showCurrent();
    return true;
}

void FolderView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The selection made before the tree had its size is brought into
    // sight once the window has laid it out.
    if (m_following)
        m_follow->start();
}

bool FolderView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_following = false;
        break;
    case QEvent::Resize:
        if (watched == m_tree->viewport() && m_following)
            m_follow->start();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FolderView::showCurrent()
{
    // Down to the folder, but from the tree's left edge: the names of the
    // folders above it stay readable.
    m_tree->scrollTo(m_tree->currentIndex(), QAbstractItemView::PositionAtCenter);
    m_tree->horizontalScrollBar()->setValue(0);
}

FolderItem FolderView::selectedFolder() const
{
    const QModelIndex current = m_tree->currentIndex();
    if (!current.isValid())
        return {};
    const QString p = pathOf(current);
    return FolderItem(p, m_model->isChecked(p));
}

FolderItem FolderView::item(const QString &path) const
{
    const QString p = normalFolder(path);
    return FolderItem(p, m_model->isChecked(p));
}

void FolderView::setChecked(const QString &path, bool checked)
{
    if (m_form != Form::CheckBoxes)
        return;
    m_model->setChecked(normalFolder(path), checked);
}

QStringList FolderView::checkedFolders() const
{
    return m_model->checkedFolders();
}

void FolderView::onCurrentChanged(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    const QString p = pathOf(current);
    emit folderPicked(FolderItem(p, m_model->isChecked(p)));
}

} // namespace controls
