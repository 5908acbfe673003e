// SPDX-License-Identifier: MIT
#include "main/window/browserlists.h"

#include "main/app/datetext.h"
#include "main/app/handlerguard.h"
#include "main/browser/buildguard.h"
#include "main/browser/cataloguepage.h"
#include "main/browser/pagehost.h"
#include "main/browser/previewpane.h"
#include "main/browser/searchpagebuilder.h"
#include "main/browser/selection.h"
#include "main/browser/statustext.h"
#include "main/browser/thumbframe.h"
#include "main/catalogue/dwgversion.h"
#include "main/window/commandtable.h"
#include "main/window/formmain.h"
#include "platform/controls/imagebox.h"
#include "platform/controls/smartui.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filetype.h"
#include "platform/ui/desktop.h"
#include "platform/ui/prompter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace sketra {

namespace {

// The window's side of a page build.
class FormPageHost final : public PageHost {
public:
    FormPageHost(FormMain &form, BrowserLists &lists) : m_form(form), m_lists(lists) {}

    void setBuildCommandsEnabled(bool on) override
    {
        // Each direction has its own key list, so a key switched off for a build comes back
        // through this call only if the other list names it too.
        for (const QString &key : on ? keysBackAfterBuilding() : keysOffWhileBuilding())
            m_form.setCommandEnabled(key, on);
    }
    void setToolbarEnabled(bool on) override { m_form.toolbar().setEnabled(on); }
    void setSearchEnabled(bool on) override
    {
        for (int tab = 0; tab < 2; ++tab)
            m_form.listTab(tab).search->setEnabled(on);
    }
    void setPagingEnabled(ListKind list, bool on) override
    {
        const ListTab &tab = m_form.listTab(list == ListKind::Folder ? 0 : 1);
        // The four paging buttons and "Go" change together here. setPageButtons later sets the
        // state that fits the page shown.
        for (QPushButton *button : tab.paging)
            button->setEnabled(on);
        tab.go->setEnabled(on);
    }
    void setStatus(const QString &panel, const QString &text) override
    {
        // A panel the status bar does not have is skipped, so callers need not check for it first.
        if (controls::Tool *t = m_form.statusbar().tool(panel))
            t->setText(text);
    }
    void setProgress(int percent) override
    {
        if (controls::Tool *t = m_form.statusbar().tool(PanelProgress))
            t->setValue(percent);
    }
    void setPageButtons(ListKind list, const PageButtons &state) override
    {
        const ListTab &tab = m_form.listTab(list == ListKind::Folder ? 0 : 1);
        // Each direction is optional: buttons 0 and 1 follow backward, 2 and 3 follow forward. A
        // direction without a value leaves its two buttons as they were.
        if (state.backward) {
            tab.paging[0]->setEnabled(*state.backward);
            tab.paging[1]->setEnabled(*state.backward);
        }
        if (state.forward) {
            tab.paging[2]->setEnabled(*state.forward);
            tab.paging[3]->setEnabled(*state.forward);
        }
        tab.pageBox->setText(state.pageBox);
        // "Go" comes back whatever the two directions say, which undoes the switching off in
        // setPagingEnabled.
        tab.go->setEnabled(true);
    }
    void hidePreview() override { m_form.previewPane().hide(); }
    void setBusy(bool busy) override
    {
        if (busy)
            m_form.setCursor(Qt::WaitCursor);
        else
            m_form.unsetCursor();
    }
    void showWindow() override { m_form.show(); }
    void yield() override
    {
        // The window is not torn down while a build waits in here.
        FormMain::LoopScope loop(m_form);
        // Pending clicks run their handlers in here, so the current tab, the selection and the
        // program state may differ once the call returns.
        QCoreApplication::processEvents();
    }
    void warn(const QString &text) override
    {
        m_form.services().prompter.inform(ui::Icon::Critical, QStringLiteral("警告"), text, &m_form);
    }
    void listFinished(ListKind list) override
    {
        FileListView &view = m_lists.view(list == ListKind::Folder ? 0 : 1);
        view.scrollToEnd();
        // The finished list has no current item, so a row number from before the build must not be
        // used after it.
        view.clearCurrent();
    }

private:
    FormMain &m_form;
    BrowserLists &m_lists;
};

// Re-fits the preview whenever its pane changes size.
class ResizeWatch final : public QObject {
public:
    // The parent owns the watch. BrowserLists passes itself, so the callback, which captures that
    // object, goes away together with it.
    ResizeWatch(QObject *parent, std::function<void()> onResize) : QObject(parent), m_onResize(std::move(onResize)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_onResize();
        // The resize is only observed: passing it to the base class lets the pane still receive
        // the event.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onResize;
};

} // namespace

BrowserLists::BrowserLists(FormMain &form) : m_form(form)
{
    const int side = m_form.services().state.Settings.ThumbWidth;
    for (int tab = 0; tab < 2; ++tab) {
        FileListView *view = &m_form.listView(tab);
        // This first size includes the frame margin in any case. The two page methods set it again
        // before each build, according to ThumbBack.
        view->setThumbnailSide(side + FrameMargin);
        // An item click has no error branch: the program goes on.
        connect(view, &FileListView::itemClicked, this,
                [this](const QString &path, int) { guarded([&] { itemClick(path); }); });
        // Unlike an item click, a double click hands over report(), so its failure is shown to the
        // user.
        connect(view, &FileListView::itemDoubleClicked, this,
                [this, tab](const QString &, int) { guarded([&] { doubleClick(tab); }, report()); });
    }

    QWidget &pane = m_form.previewPane();
    // The preview pane is the Qt parent and deletes the box. preview() dereferences this pointer,
    // so it has to be set before the first preview is shown.
    m_imageBox = new controls::ImageBox(&pane);
    m_imageBox->setObjectName(QStringLiteral("Gvbox1"));
    m_imageBox->hide();
    // The preview has an error branch of its own.
    pane.installEventFilter(new ResizeWatch(this, [this] { guarded([this] { previewResized(); }); }));

    // The host keeps plain references to the window and to this object, so the window must outlive
    // both.
    m_host = std::make_unique<FormPageHost>(m_form, *this);

    for (const QString &panel : {PanelList, PanelFile, PanelDwg})
        if (controls::Tool *t = m_form.statusbar().tool(panel))
            t->fitTexts(widestPanelTexts(panel));
}

BrowserLists::~BrowserLists() = default;

FileListView &BrowserLists::view(int tab) const
{
    return m_form.listView(tab);
}

FileListView &BrowserLists::currentView() const
{
    return view(m_form.currentTab());
}

QString BrowserLists::currentPath() const
{
    const FileListView &v = currentView();
    const int row = v.currentRow();
    // The current row need not be selected. Code that needs both, such as doubleClick, has to test
    // the selection as well.
    return row < 0 ? QString() : v.model().path(row);
}

ThumbnailMaker &BrowserLists::maker()
{
    // Created on first use and then shared by the page builds and the preview.
    if (!m_maker)
        m_maker = std::make_unique<ControlThumbnailMaker>(m_form.thumbNailControl());
    return *m_maker;
}

PreviewPane &BrowserLists::preview()
{
    if (!m_preview)
        m_preview = std::make_unique<PreviewPane>(m_form.previewPane(), *m_imageBox, maker(),
                                                  m_form.services().state.AppFolder, [this](bool busy) {
                                                      if (busy)
                                                          m_form.setCursor(Qt::WaitCursor);
                                                      else
                                                          m_form.unsetCursor();
                                                  });
    return *m_preview;
}

FileTexts &BrowserLists::fileTexts()
{
    AppState &state = m_form.services().state;
    // Built once: what the library gave at the first call also serves later calls. A missing
    // library and a failing File() both lead to a null file here.
    if (!m_texts) {
        com::ComPtr<brantel::_File> file;
        try {
            if (state.Brantel)
                file = state.Brantel->File();
        } catch (const com::Error &) {
            // Without the library's File object the size and type columns
            // stay empty (LibraryFileTexts); a column text is not worth a
            // message on every page.
        }
        m_texts = std::make_unique<LibraryFileTexts>(file);
    }
    return *m_texts;
}

PageServices BrowserLists::services()
{
    // The first three entries point at members of this object, so the result must not be kept
    // beyond its life. The catalogue opener is made anew for each call.
    PageServices s;
    s.maker = &maker();
    s.texts = &fileTexts();
    s.icons = &m_icons;
    s.catalogue = catalogueOpener(m_form.services().state);
    return s;
}

void BrowserLists::showFolderPage(const QString &folder, qint16 &page)
{
    AppState &state = m_form.services().state;
    // The hidden file list follows the folder the window asks for, read
    // with the filter's pattern (the page builder sets it too: another
    // pattern there would read the folder a second time).
    m_fileMain.setPattern(patternForFilter(state.Settings.FilterMode, state.Settings.FilterFile, m_fileMain.pattern()));
    if (m_fileMain.folder() != folder)
        m_fileMain.setFolder(folder);
    // Set before the build, so the items are laid out at the right size. With a ThumbWidth of 100
    // the side is 100 without ThumbBack, and 100 plus FrameMargin with it.
    view(0).setThumbnailSide(state.Settings.ThumbWidth + (state.Settings.ThumbBack ? FrameMargin : 0));
    // The builder lives for one build only. m_builds outlasts it and is also handed to the search
    // builder, so folder and search builds share one guard.
    guarded([&] { FolderPageBuilder(state, model(0), m_fileMain, *m_host, services(), m_builds).build(folder, page); },
            report());
    // Asked after the build, because the user may have changed tabs while it yielded.
    // followSelection reads the tab in front, so a build for the hidden tab must leave the
    // commands and the preview alone.
    if (m_form.currentTab() == 0)
        followSelection();
}

void BrowserLists::folderChanged(const QString &folder)
{
    // Another folder needs nothing here, since showFolderPage sets it when it is asked for. No
    // page is rebuilt either; the renewed list serves the next build.
    if (m_fileMain.folder() == folder) {
        // The program changed it itself: its time may not show it yet.
        m_fileMain.readAgain();
        m_fileMain.refresh();
    }
}

void BrowserLists::showSearchPage(qint16 &page)
{
    AppState &state = m_form.services().state;
    view(1).setThumbnailSide(state.Settings.ThumbWidth + (state.Settings.ThumbBack ? FrameMargin : 0));
    // The page is passed by reference and may be SearchPage.current itself, as when a renamed file
    // is shown again, so a change made through one name is seen through the other.
    guarded([&] { SearchPageBuilder(state, model(1), *m_host, services(), m_builds).build(page); }, report());
    if (m_form.currentTab() != 0)
        followSelection();
}

ErrorReport BrowserLists::report() const
{
    // The function captures this object, so it is meant for use within the call that asks for it.
    return [this](const QString &text) { m_form.showError(text); };
}

void BrowserLists::apply(const std::vector<CommandState> &commands)
{
    for (const CommandState &c : commands)
        m_form.setCommandEnabled(c.key, c.on);
}

void BrowserLists::itemClick(const QString &path)
{
    AppState &state = m_form.services().state;
    // Marks the click as unfinished while this method runs. doubleClick later uses the flag to
    // choose its action.
    ScopedFlag running(state.ItemClickDone, false, true);
    // Must come before the rules, which read SelectedFiles and would otherwise judge the previous
    // selection.
    getSelFiles(SelectionTarget::Selection);
    const controls::Tool *previewSwitch = m_form.menus().tool(QStringLiteral("mnuPreWindow"));
    // The check mark in the menu decides; the stored setting counts only when the menu has no such
    // entry.
    const bool previewOn = previewSwitch ? previewSwitch->isChecked() : state.Settings.PreWindow;
    // Everything is decided here first and carried out below. The drawing program is looked up on
    // disk at each click, so one removed meanwhile is noticed.
    const ItemClickOutcome out = itemClickRules(selectionCommands(), state.SelectedFiles, path,
                                                filenames::isFile(state.Settings.DwgProc), previewOn);

    if (out.checkAutoCad && m_checkAutoCad)
        m_checkAutoCad();
    if (out.forgetDwgProc)
        state.Settings.DwgProc.clear();
    apply(out.commands);

    // An outcome other than Show or Hide leaves the pane as it is.
    if (out.preview == PreviewAction::Show)
        preview().show(out.path);
    else if (out.preview == PreviewAction::Hide)
        m_form.previewPane().hide();

    if (out.single) {
        // By the name's bytes: a GBK name is this file, not its U+FFFD spelling.
        const std::optional<filenames::FileFacts> facts = filenames::factsOf(out.path);
        const qint64 bytes = facts ? facts->size : 0;
        // The text object is used only if a page build has already made it. Without it the panel
        // gets the bare byte count, so 2048 bytes read "2048".
        const QString size = m_texts ? m_texts->sizeText(bytes) : QString::number(bytes);
        m_host->setStatus(PanelFile, facts ? fileText(size, generalDateText(facts->modified)) : missingFileText());
        const bool drawing = filenames::isDwgName(out.path);
        // The version is read only for names that pass as drawings; for others an empty version is
        // passed on.
        m_host->setStatus(PanelDwg, dwgText(drawing, drawing ? catalogue::GetDwgVersion(out.path) : QString()));
        m_host->setStatus(PanelPath, pathText(out.path));
    } else {
        // Without one single file the three panels are emptied, so they do not keep describing the
        // file clicked before.
        m_host->setStatus(PanelFile, {});
        m_host->setStatus(PanelDwg, {});
        m_host->setStatus(PanelPath, {});
    }
}

void BrowserLists::followSelection()
{
    const FileListView &v = currentView();
    const QStringList selected = selectedPaths(v.model(), *v.selection());
    // Nothing selected means no click to replay, so the commands, the preview and the panels are
    // reset directly.
    if (selected.isEmpty()) {
        apply(nothingSelectedCommands(selectionCommands()));
        m_form.previewPane().hide();
        for (const QString &panel : {PanelFile, PanelDwg, PanelPath})
            m_host->setStatus(panel, {});
        return;
    }
    const int row = v.currentRow();
    const bool currentSelected = row >= 0 && v.selection()->isSelected(v.model().index(row, 0));
    // Replays a click so that everything matches the list again. The current item goes first if it
    // is selected; otherwise the last selected path stands in, as when rows 2 and 5 are selected
    // but row 7 is current.
    itemClick(currentSelected ? v.model().path(row) : selected.constLast());
}

int BrowserLists::getSelFiles(SelectionTarget target)
{
    FileListView &v = currentView();
    // An empty selection is stored like any other and replaces the earlier list. CountOnly stores
    // nothing and just returns the number.
    const QStringList paths = selectedPaths(v.model(), *v.selection());
    AppState &state = m_form.services().state;
    switch (target) {
    case SelectionTarget::Selection:
        state.SelectedFiles = paths;
        break;
    case SelectionTarget::Clipboard:
        state.FileClipboard = paths;
        break;
    case SelectionTarget::CountOnly:
        break;
    }
    return int(paths.size());
}

bool BrowserLists::takeSelection()
{
    // SelectedFiles is overwritten even when the answer is false.
    return getSelFiles(SelectionTarget::Selection) > 0;
}

void BrowserLists::selectAll()
{
    FileListView &v = currentView();
    selectEverything(v.model(), *v.selection());
    v.view()->setFocus();
    // No item click runs here, so SelectedFiles, the preview and the file panels stay as they
    // were. Commands that need the files call getSelFiles themselves.
    apply(selectAllCommands(selectAllChanges()));
}

void BrowserLists::doubleClick(int tab)
{
    FileListView &v = view(tab);
    const int row = v.currentRow();
    if (row < 0 || !v.selection()->isSelected(v.model().index(row, 0)))
        return;
    // Copied before events are processed below, because a handler running there may rebuild the
    // list and make the row number stale.
    const QString path = v.model().path(row);
    m_form.setCursor(Qt::WaitCursor);
    // Restores the pointer on every way out, also when opening the file throws.
    AtExit pointer([this] { m_form.unsetCursor(); });
    {
        FormMain::LoopScope loop(m_form);
        QCoreApplication::processEvents();
    }
    AppState &state = m_form.services().state;
    // The file is tested only now, after the events, so one that vanished in the meantime is
    // judged by its present state.
    switch (doubleClickAction(state.ItemClickDone, filenames::isFile(path), path)) {
    case OpenAction::Viewer:
        // The viewer and shell hooks are optional; an unset one makes the double click do nothing.
        // The viewer gets no path, while the shell gets the one copied above.
        if (m_openViewer)
            m_openViewer();
        break;
    case OpenAction::Shell:
        if (m_openWithShell)
            m_openWithShell(path);
        break;
    case OpenAction::None:
        break;
    }
}

void BrowserLists::previewResized()
{
    const AppState &state = m_form.services().state;
    if (state.StartingUp)
        return;
    const controls::Tool *previewSwitch = m_form.menus().tool(QStringLiteral("mnuPreWindow"));
    if (previewSwitch && !previewSwitch->isChecked())
        return;
    const FileListView &v = currentView();
    // The current item is enough here, selected or not. Without one the pane is left alone.
    if (v.currentRow() >= 0)
        preview().show(v.model().path(v.currentRow()));
}

void BrowserLists::setViewMode(FileListView::Mode mode)
{
    // Both lists take the mode, so a tab switch does not change the way files are shown.
    view(0).setMode(mode);
    view(1).setMode(mode);
}

} // namespace sketra
