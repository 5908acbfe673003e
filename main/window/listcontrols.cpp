// SPDX-License-Identifier: MIT
#include "main/window/listcontrols.h"

#include "main/app/handlerguard.h"
#include "main/browser/filelistview.h"
#include "main/browser/pagebox.h"
#include "main/browser/statustext.h"
#include "main/window/browserlists.h"
#include "main/window/formmain.h"
#include "main/window/maintools.h"
#include "main/window/popupcomposer.h"
#include "platform/controls/smartui.h"
#include "platform/filenames/fileinfo.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>

namespace sketra {

ListControls::ListControls(FormMain &form, BrowserLists &lists) : m_form(form), m_lists(lists)
{
    m_openPopup = [this](const QPoint &globalPos) { m_form.popup().popup(QLatin1String(PopupRoot), globalPos); };
    // The tab switch and the paging have no error branch of their own: an
    // error is shown and the program goes on.
    connect(&m_form.tabs(), &QTabWidget::currentChanged, this,
            [this](int) { guarded([this] { tabClick(); }, m_lists.report()); });
    for (int tab = 0; tab < 2; ++tab) {
        const ListTab &handles = m_form.listTab(tab);
        for (int step = 0; step < 4; ++step)
            connect(handles.paging[size_t(step)], &QPushButton::clicked, this, [this, index = tab * 4 + step] {
                guarded([&] { pagingClick(index); }, m_lists.report());
            });
        connect(handles.go, &QPushButton::clicked, this,
                [this, tab] { guarded([&] { goClick(tab); }, m_lists.report()); });
        makeDigitBox(*handles.pageBox);
        // Every view of the list (thumbnails, list, report) reports its
        // mouse releases here.
        for (QAbstractItemView *v : handles.list->views())
            v->viewport()->installEventFilter(this);
    }
}

ListControls::~ListControls() = default;

// ---- Tabs, paging, upkeep -----------------------------------------------------------

void ListControls::tabClick()
{
    AppState &state = m_form.services().state;
    if (state.TabClickSuppressed)
        return;
    const int tab = m_form.currentTab();
    const bool folderTab = tab == 0;
    for (const char *key : {"tbrFilterMode", "tbrRefresh", "tbrS3", "tbrS4"})
        if (controls::Tool *t = m_form.toolbar().tool(QLatin1String(key)))
            t->setVisible(folderTab);

    RemoveMissingItems(tab);
    // The upkeep leaves the list with nothing selected, so the commands on
    // the selection stay off until the next item click.
    m_lists.followSelection();
    const FileListView &view = m_lists.view(tab);

    QString list;
    if (view.model().rowCount() > 0)
        list = folderTab ? folderListText(state.FolderFileCount, state.FolderPage.count, state.FolderPage.current)
                         : searchListText(state.SearchFileCount, state.SearchPage.count, state.SearchPage.current);
    if (controls::Tool *t = m_form.statusbar().tool(PanelList))
        t->setText(list);

    for (const char *key : {"mnuFilterMode", "mnuS7", "mnuS8", "mnuRefresh"})
        if (controls::Tool *t = m_form.menus().tool(QLatin1String(key)))
            t->setVisible(folderTab);
}

void ListControls::pagingClick(int index)
{
    if (index < 0 || index > 7)
        return;
    AppState &state = m_form.services().state;
    if (index < 4) {
        qint16 page = pageOfButton(index, state.FolderPage.current, state.FolderPage.count);
        m_form.showFolderPage(state.CurrentFolder, page);
    } else {
        qint16 page = pageOfButton(index - 4, state.SearchPage.current, state.SearchPage.count);
        FormMain::LoopScope loop(m_form);
        m_lists.showSearchPage(page);
    }
}

void ListControls::goClick(int index)
{
    qint16 page = pageOfBox(m_form.listTab(index).pageBox->text());
    AppState &state = m_form.services().state;
    if (index == 0) {
        m_form.showFolderPage(state.CurrentFolder, page);
    } else {
        FormMain::LoopScope loop(m_form);
        m_lists.showSearchPage(page);
    }
}

int ListControls::RemoveMissingItems(int tab)
{
    FileListView &view = m_lists.view(tab);
    PageModel &model = view.model();
    int dropped = 0;
    try {
        // The item that moves into a dropped item's place is examined next,
        // so every item is looked at once.
        int row = 0;
        while (row < model.rowCount()) {
            const QString path = model.path(row);
            if (!filenames::factsOf(path) && model.removeByKey(PageModel::keyOf(path))) {
                ++dropped;
                continue;
            }
            ++row;
        }
    } catch (...) {
        // A list that cannot be examined stays as it is.
    }
    view.clearCurrent();
    if (QAbstractItemView *v = view.view())
        v->viewport()->update();
    return dropped;
}

// ---- The right-click menu ---------------------------------------------------------------

bool ListControls::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    for (int tab = 0; tab < 2; ++tab) {
        for (QAbstractItemView *v : m_lists.view(tab).views()) {
            if (v->viewport() != watched)
                continue;
            const auto *mouse = static_cast<QMouseEvent *>(event);
            bool opened = false;
            guarded([&] { opened = mouseUp(tab, mouse->button(), mouse->position().toPoint()); }, m_lists.report());
            // A menu that opened took the release: the view must not report
            // it as a second click.
            return opened;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ListControls::mouseUp(int tab, Qt::MouseButton button, const QPoint &pos)
{
    FileListView &list = m_lists.view(tab);
    QAbstractItemView *view = list.view();
    if (!view)
        return false;
    AppState &state = m_form.services().state;
    const QModelIndex hit = view->indexAt(pos);
    const QPoint global = view->viewport()->mapToGlobal(pos);

    if (!hit.isValid()) {
        list.clearCurrent();
        m_lists.followSelection();
        if (button != Qt::RightButton)
            return false;
        composePopup(m_form.popup(), tab == 0 ? PopupPlace::FolderSpace : PopupPlace::SearchSpace, state);
        m_openPopup(global);
        return true;
    }

    if (button != Qt::RightButton)
        return false;
    // The item under the pointer is clicked first, so the menu shows the
    // states of this item and not of the one clicked before.
    QItemSelectionModel *selection = list.selection();
    const QModelIndex row = list.model().index(hit.row(), 0);
    if (!selection->isSelected(row))
        selection->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selection->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    try {
        m_lists.itemClick(list.model().path(hit.row()));
    } catch (...) {
        // An item click has no error branch: the menu still opens.
    }
    composePopup(m_form.popup(), PopupPlace::Item, state);
    m_openPopup(global);
    return true;
}

} // namespace sketra
