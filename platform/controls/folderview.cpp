#include "folderview.h"

#include "foldercheckmodel.h"

#include <QAbstractFileIconProvider>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace controls {

namespace {

// Every entry of the tree is a folder or a drive: one icon for each, with no
// look-up of a type and its icon per folder, which the model would
// otherwise make for each folder it lists, also on the user-interface thread.
class FolderIcons final : public QAbstractFileIconProvider {
public:
    FolderIcons() : m_folder(QAbstractFileIconProvider::icon(Folder)), m_drive(QAbstractFileIconProvider::icon(Drive)) {}
    QIcon icon(IconType type) const override { return QAbstractFileIconProvider::icon(type); }
    QIcon icon(const QFileInfo &info) const override { return info.isRoot() ? m_drive : m_folder; }
    QString type(const QFileInfo &info) const override
    {
        return info.isRoot() ? QStringLiteral("Drive") : QStringLiteral("Folder");
    }

private:
    const QIcon m_folder;
    const QIcon m_drive;
};

// Shared by every tree and kept to the end: the model's background thread
// may still ask it while a tree goes away.
QAbstractFileIconProvider *folderIcons()
{
    static QAbstractFileIconProvider *const icons = new FolderIcons;
    return icons;
}

} // namespace

QString normalFolder(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(path);
}

FolderView::FolderView(Form form, QWidget *parent) : QWidget(parent), m_form(form)
{
    m_model = new QFileSystemModel(this);
    m_model->setReadOnly(true);
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // Folder icons from the theme only: no per-folder icon files to read.
    m_model->setOption(QFileSystemModel::DontUseCustomDirectoryIcons, true);
    m_model->setIconProvider(folderIcons());
    m_model->setRootPath(QStringLiteral("/"));

    m_checks = new FolderCheckModel(m_model, form == Form::CheckBoxes, this);

    m_tree = new QTreeView(this);
    m_tree->setModel(m_checks);
    m_tree->setHeaderHidden(true);
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_tree->hideColumn(c);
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
    // The folders above a selected one load and sort in the background and
    // push it out of sight as they fill: the tree follows it until the user
    // takes over with the mouse, the wheel or the keyboard.
    m_follow = new QTimer(this);
    m_follow->setSingleShot(true);
    m_follow->setInterval(30);
    connect(m_follow, &QTimer::timeout, this, [this] {
        if (m_following && m_tree->currentIndex().isValid())
            showCurrent();
    });
    const auto follow = [this] {
        if (m_following)
            m_follow->start();
    };
    connect(m_checks, &QAbstractItemModel::rowsInserted, this, follow);
    connect(m_checks, &QAbstractItemModel::layoutChanged, this, follow);
    connect(m_model, &QFileSystemModel::directoryLoaded, this, follow);
    m_tree->viewport()->installEventFilter(this);
    m_tree->installEventFilter(this);
    connect(m_checks, &FolderCheckModel::checkChanged, this,
            [this](const QString &folder, bool checked) { emit checkChanged(FolderItem(folder, checked)); });

    setRootFolder(QDir::homePath());
}

FolderView::~FolderView() = default;

void FolderView::setRootFolder(const QString &folder)
{
    const QString f = normalFolder(folder);
    m_root = (!f.isEmpty() && QFileInfo(f).isDir()) ? f : normalFolder(QDir::homePath());
}

QString FolderView::rootFolder() const
{
    return m_root;
}

void FolderView::setShowHidden(bool show)
{
    QDir::Filters f = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives;
    if (show)
        f |= QDir::Hidden;
    m_model->setFilter(f);
}

QString FolderView::pathOf(const QModelIndex &proxyIndex) const
{
    return m_checks->pathOf(proxyIndex);
}

QModelIndex FolderView::indexOf(const QString &path) const
{
    const QString p = normalFolder(path);
    if (p.isEmpty() || !QFileInfo(p).isDir())
        return {};
    // The model makes the nodes of the path's folders on the spot, hidden
    // ones included, so the index is valid at once.
    const QModelIndex source = m_model->index(p);
    if (!source.isValid())
        return {};
    return m_checks->mapFromSource(source);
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
    return FolderItem(p, m_checks->isChecked(p));
}

FolderItem FolderView::item(const QString &path) const
{
    const QString p = normalFolder(path);
    return FolderItem(p, m_checks->isChecked(p));
}

void FolderView::setChecked(const QString &path, bool checked)
{
    if (m_form != Form::CheckBoxes)
        return;
    m_checks->setChecked(normalFolder(path), checked);
}

QStringList FolderView::checkedFolders() const
{
    return m_checks->checkedFolders();
}

void FolderView::onCurrentChanged(const QModelIndex &current)
{
    if (!current.isValid())
        return;
    const QString p = pathOf(current);
    emit folderPicked(FolderItem(p, m_checks->isChecked(p)));
}

} // namespace controls
