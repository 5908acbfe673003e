#include "main/window/browsercommands.h"

#include "main/window/browserlists.h"
#include "main/window/formmain.h"
#include "main/browser/pagebox.h"
#include "main/browser/statustext.h"
#include "main/window/toolsync.h"
#include "main/app/usersettings.h"
#include "main/catalogue/attributeclipboard.h"
#include "main/dialogs/formproperty.h"
#include "main/dialogs/formsearch.h"
#include "main/dialogs/searchhost.h"
#include "platform/controls/folderview.h"
#include "platform/controls/smartui.h"
#include "platform/settings/settings.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace sketra {

namespace {

constexpr FileListView::Mode ViewModes[] = {FileListView::Mode::Thumbnails, FileListView::Mode::List,
                                            FileListView::Mode::Report};

// Commands whose dialogs and file operations come with their own parts of
// the program: their keys are wired now and reach a handler that does
// nothing until the work exists, so no key ever shows a made-up result.
// clang-format off
constexpr const char *Pending[] = {
    "mnuSee", "mnuSetting", "mnuChangeDwg",
    "mnuCopyTo", "mnuMoveTo", "mnuDelete", "mnuRename",
    "drpCopyTo", "drpMoveTo", "drpDelete", "drpRename", "drpPaste",
    "mnuOpenCadR2007", "mnuOpenCadR2006", "mnuOpenCadR2005", "mnuOpenCadR2004",
    "mnuOpenCadR2002", "mnuOpenCadR2000", "mnuOpenCadR14",
    "mnuInsertBlock2007", "mnuInsertBlock2006", "mnuInsertBlock2005",
    "mnuInsertBlock2004", "mnuInsertBlock2002", "mnuInsertBlock2000",
};

// The selection commands a tab switch or a click on empty space turns off.
constexpr const char *SelectionTools[] = {"tbrSee", "tbrOpenCAD", "tbrInsertBlock", "tbrProperty"};
constexpr const char *SelectionMenus[] = {"mnuSee", "mnuProperty", "mnuOpenCAD", "mnuInsertBlock",
                                          "mnuCopyTo", "mnuMoveTo", "mnuDelete", "mnuRename"};
// clang-format on

// The window's side of a search: its search tab and list.
class WindowSearchHost final : public SearchHost {
public:
    WindowSearchHost(FormMain &form, BrowserLists &lists) : m_form(form), m_lists(lists) {}

    void showSearchTab() override { m_form.tabs().setCurrentIndex(1); }
    void hidePreview() override { m_form.previewPane().hide(); }
    void setSearchTabCaption(const QString &caption) override { m_form.tabs().setTabText(1, caption); }
    void clearSearchList() override { m_lists.model(1).clear(); }
    void showSearchPage(qint16 &page) override
    {
        FormMain::LoopScope loop(m_form);
        m_lists.showSearchPage(page);
    }

private:
    FormMain &m_form;
    BrowserLists &m_lists;
};

bool defaultLaunch(const QString &program, const QStringList &arguments)
{
    // An argument vector: the path reaches the program as it is, blanks and
    // quotes included, and no shell reads it.
    return QProcess::startDetached(program, arguments);
}

} // namespace

BrowserCommands::BrowserCommands(FormMain &form, BrowserLists &lists)
    : QObject(&form), m_form(form), m_lists(lists),
      m_searchHost(std::make_unique<WindowSearchHost>(form, lists)), m_launch(defaultLaunch)
{
    m_openPopup = [this](const QPoint &globalPos) {
        m_form.popup().popup(QString::fromLatin1("drpMenu"), globalPos);
    };
    wireCommands();
    wireTabs();
}

BrowserCommands::~BrowserCommands()
{
    // The window may outlive these handlers; its keys then do nothing.
    for (const QString &key : std::as_const(m_keys))
        m_form.addCommand(key, {});
}

void BrowserCommands::add(const char *key, std::function<void()> handler)
{
    const QString k = QString::fromLatin1(key);
    m_keys << k;
    m_form.addCommand(k, [this, k, handler = std::move(handler)] {
        emit commandRan(k);
        if (handler)
            handler();
    });
}

void BrowserCommands::wireCommands()
{
    const char *const viewKeys[] = {"mnuViewThumb", "mnuViewList", "mnuViewReport"};
    const char *const filterKeys[] = {"mnuFilterFile", "mnuDwgFile", "mnuAllFile"};
    for (int i = 0; i < 3; ++i) {
        add(viewKeys[i], [this, i] { viewMode(i); });
        add(filterKeys[i], [this, i] { filter(i); });
    }
    // clang-format off
    const struct { const char *key; void (BrowserCommands::*handler)(); } own[] = {
        {"mnuRefresh",   &BrowserCommands::mnuRefresh_Click},
        {"mnuProperty",  &BrowserCommands::mnuProperty_Click},
        {"drpProCopy",   &BrowserCommands::drpProCopy},
        {"drpProPaste",  &BrowserCommands::drpProPaste},
        {"drpOpenProc",  &BrowserCommands::drpOpenProc},
        {"drpChange",    &BrowserCommands::FileChange},
        {"drpSelectAll", &BrowserCommands::drpSelectAll},
    };
    const struct { const char *key; const char *mode; } clipboardKeys[] = {
        {"drpCut", "Cut"}, {"drpCopy", "Copy"}, {"drpXcopy", "Xcopy"},
    };
    // clang-format on
    for (const auto &row : own)
        add(row.key, [this, h = row.handler] { (this->*h)(); });
    for (const auto &row : clipboardKeys)
        add(row.key, [this, mode = QString::fromLatin1(row.mode)] { clipboard(mode); });
    for (const char *key : Pending)
        add(key, {});
}

void BrowserCommands::wireTabs()
{
    connect(&m_form.tabs(), &QTabWidget::currentChanged, this, [this](int) { tabClick(); });
    for (int tab = 0; tab < 2; ++tab) {
        const ListTab &handles = m_form.listTab(tab);
        for (int step = 0; step < 4; ++step)
            connect(handles.paging[size_t(step)], &QPushButton::clicked, this,
                    [this, index = tab * 4 + step] { pagingClick(index); });
        // The index of the search button does not matter.
        connect(handles.search, &QToolButton::clicked, this, [this] { CommandSearch_Click(); });
        connect(handles.go, &QPushButton::clicked, this, [this, tab] { goClick(tab); });
        makeDigitBox(*handles.pageBox);
        // Every view of the list (thumbnails, list, report) reports its
        // mouse releases here.
        for (QAbstractItemView *v : handles.list->views())
            v->viewport()->installEventFilter(this);
    }
}

int BrowserCommands::currentTab() const
{
    return m_form.tabs().currentIndex() == 0 ? 0 : 1;
}

QString BrowserCommands::currentPath() const
{
    const FileListView &v = m_lists.view(currentTab());
    const int row = v.currentRow();
    return row < 0 ? QString() : v.model().path(row);
}

void BrowserCommands::setEnabled(std::initializer_list<const char *> keys, bool on)
{
    for (const char *key : keys)
        m_form.setCommandEnabled(QLatin1String(key), on);
}

void BrowserCommands::setShown(std::initializer_list<const char *> keys, bool on)
{
    for (const char *key : keys)
        for (controls::SmartUI *ui : {&m_form.menus(), &m_form.toolbar(), &m_form.popup()})
            if (controls::Tool *t = ui->tool(QLatin1String(key)))
                t->setVisible(on);
}

void BrowserCommands::clearStatusPanels()
{
    for (const QString &panel : {PanelFile, PanelDwg, PanelPath})
        if (controls::Tool *t = m_form.statusbar().tool(panel))
            t->setText(QString());
}

// ---- Handlers -----------------------------------------------------------------

void BrowserCommands::viewMode(int index)
{
    if (index < 0 || index >= int(std::size(ViewModes)))
        return;
    m_lists.setViewMode(ViewModes[index]);
    setMarks(m_form.services().state, {m_form.menus(), m_form.toolbar(), m_form.popup()}, MarkGroup::View, index);
}

void BrowserCommands::syncFilterMarks()
{
    AppState &state = m_form.services().state;
    setMarks(state, {m_form.menus(), m_form.toolbar(), m_form.popup()}, MarkGroup::Filter,
             int(state.Settings.FilterMode));
}

void BrowserCommands::filter(int index)
{
    AppState &state = m_form.services().state;
    if (index < 0 || index >= int(markRows(MarkGroup::Filter).size()))
        return;
    if (!state.StartingUp) {
        state.Settings.FilterMode = FileFilter(index);
        if (state.Settings.FilterMode == FileFilter::Previewable)
            state.Settings.FilterFile = storedText(m_form.services().store, Setting::FilterFile);
        try {
            m_form.showFolderPage(state.CurrentFolder, state.FolderPage.current);
        } catch (...) {
            // The page builder reports its own failures.
        }
    }
    // The control the user clicked has moved its own mark already; all three
    // places take the mode the program now has, also when the click came too
    // early to change it or the page build let other clicks run meanwhile.
    syncFilterMarks();
}

void BrowserCommands::mnuRefresh_Click()
{
    AppState &state = m_form.services().state;
    if (m_form.tabs().currentIndex() != 0)
        m_form.tabs().setCurrentIndex(0);  // the tab switch runs
    m_form.showFolderPage(state.CurrentFolder, state.FolderPage.current);
}

void BrowserCommands::clipboard(const QString &mode)
{
    m_lists.getSelFiles(1);
    m_form.services().state.ClipboardMode = mode;
}

void BrowserCommands::drpProCopy()
{
    catalogue::CopyAttributes(m_form.services().state, m_form.services().prompter, currentPath(), &m_form);
}

void BrowserCommands::drpProPaste()
{
    m_lists.getSelFiles(0);
    catalogue::PasteAttributes(m_form.services().state, m_form.services().prompter, &m_form);
}

void BrowserCommands::drpOpenProc()
{
    const QString program = m_form.services().state.Settings.DwgProc;
    const QString path = currentPath();
    if (program.isEmpty() || !QFileInfo(program).isFile() || path.isEmpty())
        return;
    m_launch(program, {path});
}

void BrowserCommands::FileChange()
{
    AppState &state = m_form.services().state;
    m_lists.getSelFiles(0);
    if (state.SelectedFiles.isEmpty() || state.SelectedFiles.first().isEmpty())
        state.SelectedFiles = QStringList{QString()};
    // With a selection the batch conversion opens in list mode once it is
    // part of the program.
}

void BrowserCommands::drpSelectAll()
{
    m_lists.selectAll();
}

void BrowserCommands::CommandSearch_Click()
{
    const MainServices &services = m_form.services();
    const SearchServices search{services.state, services.store, services.prompter, *m_searchHost,
                                m_form.folderView().rootFolder(), {}};
    FormSearch::showSearch(m_search, search, &m_form);
}

void BrowserCommands::mnuProperty_Click()
{
    const int tab = currentTab();
    const QString path = currentPath();
    if (path.isEmpty())
        return;
    const PropertyServices services{m_form.services().state, m_form.services().prompter, {}, nullptr};
    QString renamed;
    m_form.setCursor(Qt::WaitCursor);
    {
        FormMain::LoopScope loop(m_form);
        m_form.unsetCursor();
        renamed = FormProperty::showProperties(services, path, &m_form);
    }
    // The list is rebuilt once the dialog has closed, not while it is open.
    if (!renamed.isEmpty())
        showRenamed(tab, path, renamed);
}

// A renamed file shows under its new name: the folder page is listed again,
// the search results take the new name and their page is shown again.
void BrowserCommands::showRenamed(int tab, const QString &before, const QString &path)
{
    AppState &state = m_form.services().state;
    if (tab == 0) {
        m_form.showFolderPage(state.CurrentFolder, state.FolderPage.current);
        return;
    }
    for (SearchRecord &r : state.SearchResults) {
        if (r.FullPath == before) {
            r.Name = QFileInfo(path).fileName();
            r.FullPath = path;
        }
    }
    FormMain::LoopScope loop(m_form);
    m_lists.showSearchPage(state.SearchPage.current);
}

// ---- Tabs, paging, upkeep -----------------------------------------------------------

void BrowserCommands::tabClick()
{
    AppState &state = m_form.services().state;
    if (state.TabClickSuppressed)
        return;
    for (const char *key : SelectionTools)
        m_form.setCommandEnabled(QLatin1String(key), false);
    for (const char *key : SelectionMenus)
        m_form.setCommandEnabled(QLatin1String(key), false);
    m_form.previewPane().hide();

    const int tab = currentTab();
    const bool folderTab = tab == 0;
    for (const char *key : {"tbrFilterMode", "tbrRefresh", "tbrS3", "tbrS4"})
        if (controls::Tool *t = m_form.toolbar().tool(QLatin1String(key)))
            t->setVisible(folderTab);

    RemoveMissingItems(tab);

    // The upkeep leaves the list without a current item, so the commands
    // that need one stay off until the next item click.
    FileListView &view = m_lists.view(tab);
    if (view.currentRow() < 0) {
        setEnabled({"tbrProperty", "mnuProperty", "mnuCopyTo", "mnuMoveTo", "mnuDelete", "mnuRename"}, false);
        clearStatusPanels();
        m_form.previewPane().hide();
    }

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

void BrowserCommands::pagingClick(int index)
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

void BrowserCommands::goClick(int index)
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

int BrowserCommands::RemoveMissingItems(int tab)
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
            if (!QFileInfo::exists(path) && model.removeByKey(PageModel::keyOf(path))) {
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

bool BrowserCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    for (int tab = 0; tab < 2; ++tab) {
        for (QAbstractItemView *v : m_lists.view(tab).views()) {
            if (v->viewport() != watched)
                continue;
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const bool opened = mouseUp(tab, mouse->button(), mouse->position().toPoint());
            // A menu that opened took the release: the view must not report
            // it as a second click.
            return opened;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool BrowserCommands::mouseUp(int tab, Qt::MouseButton button, const QPoint &pos)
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
        for (const char *key : SelectionTools)
            m_form.setCommandEnabled(QLatin1String(key), false);
        m_form.previewPane().hide();
        clearStatusPanels();
        for (const char *key : SelectionMenus)
            m_form.setCommandEnabled(QLatin1String(key), false);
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
