// SPDX-License-Identifier: MIT
#include "main/window/maincommands.h"

#include "main/app/busypointer.h"
#include "main/app/handlerguard.h"
#include "main/app/usersettings.h"
#include "main/browser/buildguard.h"
#include "main/browser/filelistview.h"
#include "main/cad/openwithshell.h"
#include "main/catalogue/attributeclipboard.h"
#include "main/dialogs/formchange.h"
#include "main/dialogs/formproperty.h"
#include "main/dialogs/formsearch.h"
#include "main/dialogs/formsetting.h"
#include "platform/filenames/fileinfo.h"
#include "main/dialogs/searchhost.h"
#include "main/window/autocadkeys.h"
#include "main/window/browserlists.h"
#include "main/window/commandtable.h"
#include "main/window/filecommands.h"
#include "main/window/formabout.h"
#include "main/window/formbrowser.h"
#include "main/window/formmain.h"
#include "main/window/help.h"
#include "main/window/layout.h"
#include "main/window/toolsync.h"
#include "platform/controls/folderview.h"
#include "platform/controls/smartui.h"
#include "platform/shell/desktop.h"
#include "platform/ui/prompter.h"

#include <QCoreApplication>
#include <QProcess>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

#include <array>

namespace sketra {

namespace {

// Turns clicks and shortcuts of the main window into handler calls. A key from a bar or a list
// shortcut reaches run, which looks it up in the command table and calls its handler inside a loop
// scope and an error guard. Handlers take their input from the current item or the selection in
// the lists and from the shared AppState, and leave the larger work to dialogs, the cad functions
// or FileCommands. Work that may change what a folder shows ends by listing the folder page again.
// The two host classes give the search and the viewer their way back to the window.
constexpr FileListView::Mode ViewModes[] = {FileListView::Mode::Thumbnails, FileListView::Mode::List,
                                            FileListView::Mode::Report};

// The window's side of a search: its search tab and list.
class WindowSearchHost final : public SearchHost {
public:
    WindowSearchHost(FormMain &form, BrowserLists &lists) : m_form(form), m_lists(lists) {}

    // Index 1 is the search tab and also picks the search list in clearSearchList; index 0 is the
    // folder list, to which mnuRefresh_Click returns.
    void showSearchTab() override { m_form.tabs().setCurrentIndex(1); }
    void hidePreview() override { m_form.previewPane().hide(); }
    void setSearchTabCaption(const QString &caption) override { m_form.tabs().setTabText(1, caption); }
    void clearSearchList() override { m_lists.model(1).clear(); }
    void showSearchPage(qint16 &page) override
    {
        // A page build can let other clicks run, so the scope stays open until the page is shown.
        FormMain::LoopScope loop(m_form);
        m_lists.showSearchPage(page);
    }

private:
    // Plain references: the form and the lists must outlive this host, which MainCommands owns.
    FormMain &m_form;
    BrowserLists &m_lists;
};

// The window's side of the viewer: the current item of the list on the
// current tab, and the window itself.
class WindowViewerHost final : public ViewerHost {
public:
    WindowViewerHost(FormMain &form, BrowserLists &lists) : m_form(form), m_lists(lists) {}

    QString selectedFile() override { return m_lists.currentPath(); }
    void showBrowser() override
    {
        // Showing comes first, since raising and activating have no use on a hidden window; the
        // window comes back maximized whatever size it had before.
        m_form.showMaximized();
        m_form.raise();
        m_form.activateWindow();
    }
    void yield() override
    {
        // Pending events are handled inside this call, so another handler may run and finish
        // before yield returns. A caller should read the current item after it, not before.
        FormMain::LoopScope loop(m_form);
        QCoreApplication::processEvents();
    }
    void whileLoading(const std::function<void()> &load) override
    {
        // The load runs synchronously, and the scope closes when it returns or throws.
        FormMain::LoopScope loop(m_form);
        load();
    }

private:
    FormMain &m_form;
    BrowserLists &m_lists;
};

// Does not wait for the program, which keeps running after Sketra quits; the result tells whether
// it started, not how it ended.
bool defaultLaunch(const QString &program, const QStringList &arguments)
{
    // An argument vector: the path reaches the program as it is, blanks and
    // quotes included, and no shell reads it.
    return QProcess::startDetached(program, arguments);
}

// The places where setMarks keeps the view and filter marks alike. The status bar is not among
// them.
ToolPlaces placesOf(FormMain &form)
{
    return {form.menus(), form.toolbar(), form.popup()};
}

} // namespace

// FileCommands gets a callback into mnuRefresh_Click, so it can have the lists read again without
// knowing this class. The callback captures this; m_files is declared last in the header and is
// therefore destroyed first, while the other members still exist.
MainCommands::MainCommands(FormMain &form, BrowserLists &lists)
    : m_form(form), m_lists(lists), m_searchHost(std::make_unique<WindowSearchHost>(form, lists)),
      m_viewerHost(std::make_unique<WindowViewerHost>(form, lists)), m_launch(defaultLaunch),
      m_files(std::make_unique<FileCommands>(form, lists, [this] { mnuRefresh_Click(); }))
{
    connect(&m_form.menus(), &controls::SmartUI::toolClick, this, &MainCommands::run);
    connect(&m_form.toolbar(), &controls::SmartUI::toolClick, this, &MainCommands::toolClick);
    connect(&m_form.popup(), &controls::SmartUI::toolClick, this, &MainCommands::toolClick);
    for (int tab = 0; tab < 2; ++tab) {
        // The index of the search button does not matter.
        connect(m_form.listTab(tab).search, &QToolButton::clicked, this,
                [this] { guarded([this] { CommandSearch_Click(); }, m_lists.report()); });
        // Both lists get their own shortcut objects for the same table of keys; rows marked
        // folderListOnly are left out for tab 1.
        for (const ListKey &k : listKeys()) {
            if (k.folderListOnly && tab != 0)
                continue;
            const Command *command = commandOf(QLatin1String(k.command));
            // A key without a command row counts as needing no selection; its shortcut then
            // reaches run, which ignores it.
            const bool needsSelection = command && command->selection != SelectionNeed::Nothing;
            auto *shortcut = new QShortcut(QKeySequence(QLatin1String(k.sequence)), m_form.listTab(tab).list);
            // The shortcut answers while the focus is in its own list or a child of it, so the
            // same key sequence on the other list does not make it ambiguous.
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, this, [this, k, needsSelection] {
                // The selection is counted at each key press, not when the shortcut is made. With
                // nothing selected, a command that needs files is not started at all.
                if (!needsSelection || m_lists.getSelFiles(SelectionTarget::CountOnly) > 0)
                    run(QLatin1String(k.command));
            });
        }
    }
}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
MainCommands::~MainCommands() = default;

FormBrowser *MainCommands::viewer() const
{
    // Null before the first viewer is made and again once it has been destroyed, since the
    // QPointer clears itself.
    return m_viewer.data();
}

// ---- Dispatch ---------------------------------------------------------------------

void MainCommands::run(const QString &key)
{
    const Command *command = commandOf(key);
    if (!command || !command->hasHandler())
        return;
    FormMain::LoopScope loop(m_form);
    // Sent before the handler, so a listener still sees the state from before the command, and
    // gets the signal even if the handler then fails. A key that was turned away above sends
    // nothing.
    emit commandRan(command->key());
    // Every key's handler runs here, so no error of one leaves the click.
    guarded([&] { command->run(*this); }, m_lists.report());
}

void MainCommands::toolClick(const QString &key)
{
    // Without this test a mark set by the program could come back as a click: viewMode calls
    // setMarks, and the changed button would run viewMode again.
    if (m_form.services().state.ToolSync)
        return;
    run(key);
}

// ---- The window's bars and panes ------------------------------------------------------

// The menu item's click has already inverted its check; the bar follows it.
void MainCommands::mnuToolBar_Click()
{
    const bool on = m_form.menus().tool(QStringLiteral("mnuToolBar"))->isChecked();
    m_form.toolbar().setVisible(on);
    m_form.services().state.Settings.Toolbar = on;
}

void MainCommands::mnuStatusBar_Click()
{
    const bool on = m_form.menus().tool(QStringLiteral("mnuStatusBar"))->isChecked();
    m_form.statusbar().setVisible(on);
    m_form.services().state.Settings.Statusbar = on;
}

void MainCommands::mnuPreWindow_Click()
{
    const bool on = m_form.menus().tool(QStringLiteral("mnuPreWindow"))->isChecked();
    // Unlike the two bars, the pane is switched through its height and not through setVisible.
    m_form.setPreviewHeight(on ? layout::PreviewHeight : layout::PreviewOff);
    m_form.services().state.Settings.PreWindow = on;
}

void MainCommands::mnuQuit_Click()
{
    m_form.close();
}

void MainCommands::mnuReadme_Click()
{
    const MainServices &services = m_form.services();
    showHelp(services.state.AppFolder, services.prompter, m_help, &m_form);
}

void MainCommands::mnuAbout_Click()
{
    FormAbout about(m_form.services().desktop, &m_form);
    about.exec();
}

// ---- View modes and filters -------------------------------------------------------------

void MainCommands::mnuViewThumb_Click() { viewMode(0); }
void MainCommands::mnuViewList_Click() { viewMode(1); }
void MainCommands::mnuViewReport_Click() { viewMode(2); }

// The index serves twice, as the position in ViewModes and as the mark within the View group, so
// both must keep the same order. Choosing the list view calls viewMode(1), which takes Mode::List
// and marks entry 1. There is no range check; callers pass 0, 1 or 2.
void MainCommands::viewMode(int index)
{
    m_lists.setViewMode(ViewModes[index]);
    setMarks(m_form.services().state, placesOf(m_form), MarkGroup::View, index);
}

void MainCommands::mnuFilterFile_Click() { filter(int(FileFilter::Previewable)); }
void MainCommands::mnuDwgFile_Click() { filter(int(FileFilter::Drawings)); }
void MainCommands::mnuAllFile_Click() { filter(int(FileFilter::AllFiles)); }

void MainCommands::filter(int index)
{
    AppState &state = m_form.services().state;
    // During the start a click changes neither the setting nor the page; the marks are still set
    // below, back to the mode in force.
    if (!state.StartingUp) {
        state.Settings.FilterMode = FileFilter(index);
        // The types as the options dialog stored them last, repaired as the
        // start repairs them: no types stored is the default list.
        if (state.Settings.FilterMode == FileFilter::Previewable)
            state.Settings.FilterFile = repairedText(m_form.services().store, Setting::FilterFile, state.AppFolder);
        // The catch keeps a failed page build from skipping setMarks; otherwise the bars could
        // show a mode other than the one stored in Settings.
        try {
            m_form.showFolderPage(state.CurrentFolder, state.FolderPage.current);
        } catch (...) {
            // The page builder reports its own failures.
        }
    }
    // The control the user clicked has moved its own mark already; all three
    // places take the mode the program now has, also when the click came too
    // early to change it or the page build let other clicks run meanwhile.
    setMarks(state, placesOf(m_form), MarkGroup::Filter, int(state.Settings.FilterMode));
}

void MainCommands::mnuRefresh_Click()
{
    AppState &state = m_form.services().state;
    if (m_form.tabs().currentIndex() != 0)
        m_form.tabs().setCurrentIndex(0);  // the tab switch runs
    // The order counts: the folder tab is brought to the front and the list told to read again
    // before the page is built at the end.
    m_lists.fileMain().readAgain();
    // The tree, too, shows the folders as they are now, on its selection.
    m_form.folderView().refresh();
    m_form.showFolderPage(state.CurrentFolder, state.FolderPage.current);
}

// ---- The right-click menu's own commands ------------------------------------------------

void MainCommands::drpCut_Click() { clipboard(ClipboardMode::Cut); }
void MainCommands::drpCopy_Click() { clipboard(ClipboardMode::Copy); }
void MainCommands::drpXcopy_Click() { clipboard(ClipboardMode::CopyWithRecords); }

// Touches no file. It records the selected files and how they are to be pasted; the two belong
// together, so a later cut or copy replaces both.
void MainCommands::clipboard(ClipboardMode mode)
{
    m_lists.getSelFiles(SelectionTarget::Clipboard);
    m_form.services().state.FileClipboardMode = mode;
}

void MainCommands::drpProCopy_Click()
{
    catalogue::CopyAttributes(m_form.services().state, m_form.services().prompter, m_lists.currentPath(), &m_form);
}

void MainCommands::PasteAttributes()
{
    // The call below is given no files, so the selection has to be put into the shared state
    // first. Copying attributes differs: it takes the path of the current item.
    m_lists.getSelFiles(SelectionTarget::Selection);
    catalogue::PasteAttributes(m_form.services().state, m_form.services().prompter, &m_form);
}

void MainCommands::drpOpenProc_Click()
{
    const QString program = m_form.services().state.Settings.DwgProc;
    const QString path = m_lists.currentPath();
    // Ends without a message when no program is set, when the set path is not a file, or when no
    // item is current.
    if (program.isEmpty() || !filenames::isFile(program) || path.isEmpty())
        return;
    m_launch(program, {path});
}

void MainCommands::FileChange()
{
    if (!m_lists.takeSelection())
        return;
    const MainServices &services = m_form.services();
    const ChangeServices change{services.prompter, services.dialogs, m_makeViewerControl, {}};
    // The form's result says whether the folder page must be listed again.
    relistFolder(FormChange::ShowForm(change, services.state.SelectedFiles, &m_form));
}

void MainCommands::SelectAll()
{
    m_lists.selectAll();
}

// ---- AutoCAD and the desktop's programs ------------------------------------------------------

cad::ReleaseProbe MainCommands::releaseProbe() const
{
    return cad::libraryProbe(m_form.services().state.Brantel);
}

cad::ScriptRoadOutcome MainCommands::openDrawingIn(const QString &path, int release)
{
    AppState &state = m_form.services().state;
    // A desktop given through setAcadDesktop wins; otherwise one is built from the utility library
    // for this call.
    return cad::OpenInAutoCAD(path, release, state.AppFolder,
                              m_acadDesktop ? *m_acadDesktop : cad::libraryDesktop(state.Brantel));
}

void MainCommands::tellOutcome(const cad::ScriptRoadOutcome &outcome, QWidget *owner)
{
    // An empty message means there is nothing to tell, and no box opens.
    const QString message = cad::scriptRoadMessage(outcome);
    if (!message.isEmpty())
        m_form.services().prompter.inform(ui::Icon::Exclamation, QStringLiteral("Sketra请您注意"), message, owner);
}

QString MainCommands::CheckAutoCAD()
{
    // The releases are looked up once and the one result is applied to all three bars, so they
    // cannot disagree.
    const cad::AutoCadCheck check = cad::CheckAutoCAD(mainAutoCadKeys(), releaseProbe());
    const std::array<controls::SmartUI *, 3> bars{&m_form.menus(), &m_form.toolbar(), &m_form.popup()};
    cad::applyAutoCadCheck(check, bars);
    return check.code;
}

void MainCommands::mnuOpenCad_Click(int release)
{
    // Declared outside the block so that the message comes after it, when the window is enabled
    // again and the busy pointer is gone.
    cad::ScriptRoadOutcome outcome;
    {
        BusyPointer busy;
        {
            FormMain::LoopScope loop(m_form);
            QCoreApplication::processEvents();
        }
        // No second command starts while AutoCAD is being reached.
        m_form.setEnabled(false);
        // Enables the window on each way out of the block, including the early return for an empty
        // path and an exception. Without it the window could stay dead to input.
        AtExit enable([this] { m_form.setEnabled(true); });
        const QString path = m_lists.currentPath();
        if (path.isEmpty())
            return;
        outcome = openDrawingIn(path, release);
    }
    tellOutcome(outcome, &m_form);
}

void MainCommands::mnuInsertBlock_Click(int release)
{
    BusyPointer busy;
    {
        FormMain::LoopScope loop(m_form);
        QCoreApplication::processEvents();
    }
    // Read after the events have been handled, since they may have changed the current item.
    const QString path = m_lists.currentPath();
    if (!path.isEmpty())
        cad::InsertAsBlock(path, release);
}

void MainCommands::setShellDesktop(std::unique_ptr<shell::Desktop> desktop)
{
    // Takes ownership and drops the desktop held before. Passing null makes the next openWithShell
    // create the default one.
    m_shell = std::move(desktop);
}

void MainCommands::openWithShell(const QString &path)
{
    // Made at the first use and kept for later calls.
    if (!m_shell)
        m_shell = shell::gioDesktop();
    cad::OpenWithShell(path, *m_shell);
}

// ---- The commands that change files -------------------------------------------------------------

void MainCommands::RenameSelected() { m_files->RenameSelected(); }
void MainCommands::DeleteSelected() { m_files->DeleteSelected(); }
void MainCommands::PasteFiles() { m_files->PasteFiles(); }
// One procedure serves both commands: false copies, true moves.
void MainCommands::mnuCopyTo_Click() { m_files->CopyOrMoveSelectedTo(false); }
void MainCommands::mnuMoveTo_Click() { m_files->CopyOrMoveSelectedTo(true); }

// ---- Dialogs ------------------------------------------------------------------------------

void MainCommands::mnuSee_Click()
{
    const MainServices &services = m_form.services();
    // Noted before showViewer can fill m_viewer. The window is adopted when it was not loaded
    // before and exists afterwards, so a viewer that is merely shown again is not adopted twice.
    const bool loaded = m_viewer;
    {
        BusyPointer pointer;
        m_viewerHost->yield();
    }
    const ViewerServices viewer{services.store, services.prompter, services.dialogs, *m_viewerHost, viewerCad(),
                                m_makeViewerControl};
    FormBrowser::showViewer(m_viewer, viewer);
    if (!loaded && m_viewer)
        m_form.adoptWindow(m_viewer);
}

// The viewer's AutoCAD: the same registry, desktop and AutoCAD as the main
// window's items, over the viewer's releases (R14 to 2009).
ViewerCad MainCommands::viewerCad()
{
    // The callbacks that capture this are used after this method has returned, so MainCommands
    // must still exist whenever the viewer calls them.
    ViewerCad cad;
    cad.checkMenus = [this](controls::SmartUI &menus, controls::SmartUI &toolbar) {
        const std::array<controls::SmartUI *, 2> bars{&menus, &toolbar};
        cad::applyAutoCadCheck(cad::CheckAutoCADMenus(viewerAutoCadKeys(), releaseProbe()), bars);
    };
    cad.open = [this](const QString &path, int release) {
        // The owner is looked up when the message is told. For a first viewer m_viewer is still
        // null while these callbacks are being made.
        tellOutcome(openDrawingIn(path, release), m_viewer.data());
    };
    cad.insert = [](const QString &path, int release) { cad::InsertAsBlock(path, release); };
    return cad;
}

void MainCommands::mnuChangeDwg_Click()
{
    const MainServices &services = m_form.services();
    {
        BusyPointer pointer;
        m_viewerHost->yield();
    }
    const ChangeServices change{services.prompter, services.dialogs, m_makeViewerControl, {}};
    relistFolder(FormChange::showFolderMode(change, &m_form));
}

void MainCommands::relistFolder(bool relist)
{
    // Callers pass a dialog's result straight in, so the test for "nothing changed" stands here
    // once.
    if (!relist)
        return;
    AppState &state = m_form.services().state;
    m_form.showFolderPage(state.CurrentFolder, state.FolderPage.current);
}

void MainCommands::CommandSearch_Click()
{
    const MainServices &services = m_form.services();
    // Gathered anew at each click, so the search starts from the root folder the tree has now.
    const SearchServices search{services.state, services.store, services.prompter, *m_searchHost,
                                m_form.folderView().rootFolder(), {}};
    FormSearch::showSearch(m_search, search, &m_form);
}

void MainCommands::mnuProperty_Click()
{
    const QString path = m_lists.currentPath();
    if (path.isEmpty())
        return;
    const PropertyServices services{m_form.services().state, m_form.services().prompter, {}, nullptr};
    QString renamed;
    m_form.setCursor(Qt::WaitCursor);
    {
        FormMain::LoopScope loop(m_form);
        m_form.unsetCursor();
        // Gives the new name, or an empty string when nothing was renamed; path keeps the old
        // name, and showRenamed needs both.
        renamed = FormProperty::showProperties(services, path, &m_form);
    }
    // The lists follow once the dialog has closed, not while it is open.
    if (!renamed.isEmpty())
        m_files->showRenamed(path, renamed);
}

void MainCommands::mnuSetting_Click()
{
    const MainServices &services = m_form.services();
    // Declared outside the scope so that the result survives it and the page is listed after the
    // loop scope has ended.
    bool relist = false;
    {
        FormMain::LoopScope loop(m_form);
        relist = FormSetting::showSettings({services.state, services.store, services.prompter}, &m_form);
    }
    // The folder page is listed again once the dialog has closed.
    relistFolder(relist);
}

} // namespace sketra
