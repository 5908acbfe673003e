// SPDX-License-Identifier: MIT
#include "main/browser/filelistview.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QHeaderView>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>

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

// A view of a file list in which an item becomes current only when the user
// clicks it or moves to it with the keyboard. Qt's views make the first item
// current when they get the focus (after a page build, a view switch, Select
// All, a closed dialog); here focus alone makes nothing current, so that no
// command acts on a file the user never chose.
template <class View>
class FileItemView final : public View {
public:
    // `onKeyMove` runs when a key made another item current.
    FileItemView(QWidget *parent, std::function<void(const QModelIndex &)> onKeyMove)
        : View(parent), m_onKeyMove(std::move(onKeyMove))
    {
    }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        const bool hadCurrent = this->currentIndex().isValid();
        View::focusInEvent(event);
        if (!hadCurrent && this->currentIndex().isValid())
            this->selectionModel()->clearCurrentIndex();
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        const QPersistentModelIndex before = this->currentIndex();
        View::keyPressEvent(event);
        const QModelIndex now = this->currentIndex();
        // Ctrl with an arrow moves the current item without choosing it.
        if (now.isValid() && now != before && this->selectionModel()->isSelected(now))
            m_onKeyMove(now);
    }

private:
    std::function<void(const QModelIndex &)> m_onKeyMove;
};

constexpr int DefaultSide = 100;
constexpr int TextLines = 2;

} // namespace

FileListView::FileListView(PageModel &model, QWidget *parent)
    : QStackedWidget(parent), m_model(model)
{
    // Keyboard moves count as clicks; mouse clicks report through clicked().
    const auto keyMove = [this](const QModelIndex &current) {
        emit itemClicked(m_model.path(current.row()), current.row());
    };
    m_icons = new FileItemView<QListView>(this, keyMove);
    m_list = new FileItemView<QListView>(this, keyMove);
    m_report = new FileItemView<QTreeView>(this, keyMove);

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

    // Every column, and every one a catalogue adds later, starts this wide.
    // Set before the model so that no column is resized: a resize has the
    // hidden report measure its header (in bold, which loads a second CJK
    // font) while the program starts.
    m_report->header()->setDefaultSectionSize(ColumnWidth);
    m_icons->setModel(&m_model);
    m_list->setModel(&m_model);
    m_report->setModel(&m_model);
    m_list->setSelectionModel(m_icons->selectionModel());
    m_report->setSelectionModel(m_icons->selectionModel());

    for (QAbstractItemView *v : views()) {
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        addWidget(v);
        wire(v);
    }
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
