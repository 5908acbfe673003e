#include "main/browser/filelistview.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace sketra {

namespace {

// Draws each item's thumbnail in place of its small icon.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QImage large = index.data(PageModel::LargeIconRole).value<QImage>();
        if (large.isNull())
            return;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->icon = QIcon(QPixmap::fromImage(large));
        option->decorationSize = large.size();
        option->decorationPosition = QStyleOptionViewItem::Top;
        option->decorationAlignment = Qt::AlignCenter;
    }
};

constexpr int DefaultSide = 100;
constexpr int TextLines = 2;

} // namespace

FileListView::FileListView(PageModel &model, QWidget *parent)
    : QStackedWidget(parent), m_model(model), m_icons(new QListView(this)), m_list(new QListView(this)),
      m_report(new QTreeView(this))
{
    m_icons->setViewMode(QListView::IconMode);
    m_icons->setMovement(QListView::Static);
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->setFlow(QListView::LeftToRight);
    m_icons->setWrapping(true);
    m_icons->setWordWrap(true);
    m_icons->setUniformItemSizes(true);
    m_icons->setItemDelegate(new ThumbnailDelegate(m_icons));
    setThumbnailSide(DefaultSide);

    m_list->setViewMode(QListView::ListMode);
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    // Names differ widely in length; each column must fit its longest.
    m_list->setUniformItemSizes(false);

    m_report->setRootIsDecorated(false);
    m_report->setItemsExpandable(false);
    m_report->setUniformRowHeights(true);
    m_report->setAllColumnsShowFocus(true);

    m_icons->setModel(&m_model);
    m_list->setModel(&m_model);
    m_report->setModel(&m_model);
    m_list->setSelectionModel(m_icons->selectionModel());
    m_report->setSelectionModel(m_icons->selectionModel());
    for (int c = 0; c < m_model.columnCount(); ++c)
        m_report->header()->resizeSection(c, ColumnWidth);

    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(m_icons), static_cast<QAbstractItemView *>(m_list),
                                 static_cast<QAbstractItemView *>(m_report)}) {
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        addWidget(v);
        wire(v);
    }
    connect(selection(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &current) {
        // Keyboard moves count as clicks; mouse clicks report through clicked().
        // A current item that is not selected is none: the view makes the
        // first item current when it gets the focus with none current (after
        // a delete, when a dialog closes), which the user never clicked.
        if (current.isValid() && view()->hasFocus() && QGuiApplication::mouseButtons() == Qt::NoButton
            && selection()->isSelected(current))
            emit itemClicked(m_model.path(current.row()), current.row());
    });
    setMode(Mode::Thumbnails);
}

void FileListView::wire(QAbstractItemView *v)
{
    connect(v, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit itemClicked(m_model.path(index.row()), index.row());
    });
    connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit itemDoubleClicked(m_model.path(index.row()), index.row());
    });
}

QItemSelectionModel *FileListView::selection() const
{
    return m_icons->selectionModel();
}

void FileListView::setMode(Mode mode)
{
    m_mode = mode;
    setCurrentWidget(view());
}

std::array<QAbstractItemView *, 3> FileListView::views() const
{
    return {m_icons, m_list, m_report};
}

QAbstractItemView *FileListView::view() const
{
    switch (m_mode) {
    case Mode::List: return m_list;
    case Mode::Report: return m_report;
    case Mode::Thumbnails: break;
    }
    return m_icons;
}

void FileListView::setThumbnailSide(int side)
{
    const int text = m_icons->fontMetrics().height() * TextLines;
    m_icons->setIconSize(QSize(side, side));
    m_icons->setGridSize(QSize(side + 24, side + text + 12));
}

int FileListView::currentRow() const
{
    const QModelIndex current = selection()->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void FileListView::clearCurrent()
{
    selection()->clear();
}

void FileListView::scrollToEnd()
{
    if (m_mode != Mode::Thumbnails)
        return;
    QScrollBar *bar = m_icons->horizontalScrollBar();
    bar->setValue(bar->maximum());
}

} // namespace sketra
