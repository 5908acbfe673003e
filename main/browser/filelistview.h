// SPDX-License-Identifier: MIT
#pragma once
// A file list on the screen: one page model shown as large icons (the
// thumbnails), as a list of names with small icons, or as a report with
// every column. The three views share the model and one selection, so a
// change of view keeps what is selected.

#include "main/browser/pagemodel.h"

#include <QStackedWidget>

#include <array>

class QAbstractItemView;
class QItemSelectionModel;
class QListView;
class QTreeView;

namespace sketra {

class FileListView : public QStackedWidget {
    Q_OBJECT
public:
    enum class Mode { Thumbnails, List, Report };

    explicit FileListView(PageModel &model, QWidget *parent = nullptr);

    PageModel &model() const { return m_model; }
    QItemSelectionModel *selection() const;

    void setMode(Mode mode);
    Mode mode() const { return m_mode; }
    // The side of the thumbnails, frame included, sets the icon grid.
    void setThumbnailSide(int side);

    // The row of the current item, or -1.
    int currentRow() const;
    // No current and no selected item.
    void clearCurrent();
    // The thumbnail view is scrolled to its right end after each build.
    void scrollToEnd();
    // The view of the current mode.
    QAbstractItemView *view() const;
    // All three views: thumbnails, list, report.
    std::array<QAbstractItemView *, 3> views() const;

signals:
    // An item was clicked or reached with the keyboard.
    void itemClicked(const QString &path, int row);
    void itemDoubleClicked(const QString &path, int row);

private:
    void wire(QAbstractItemView *view);

    PageModel &m_model;
    QListView *m_icons = nullptr;
    QListView *m_list = nullptr;
    QTreeView *m_report = nullptr;
    Mode m_mode = Mode::Thumbnails;
};

} // namespace sketra
