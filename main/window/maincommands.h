// SPDX-License-Identifier: MIT
#pragma once
// The handlers of the main window's commands, and the dispatch from a key
// of the menu bar, the tool bar or the right-click menu to its handler by
// the command table (commandtable.h). A new command is a row of that table
// and its handler here.

#include "main/app/appstate.h"
#include "main/cad/openinautocad.h"
#include "main/cad/releasecheck.h"
#include "main/dialogs/viewercontrol.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace shell {
class Desktop;
}

namespace sketra {

class BrowserLists;
class FileCommands;
class FormBrowser;
class FormMain;
class FormSearch;
class HelpWindow;
class SearchHost;
class ViewerHost;
struct ViewerCad;

class MainCommands : public QObject {
    Q_OBJECT
public:
    // Takes the clicks of the window's three bars and its search buttons.
    MainCommands(FormMain &form, BrowserLists &lists);
    ~MainCommands() override;

    // Runs the command of a key of any bar (a menu item, its shortcut, a
    // tool or popup key); keys without a handler do nothing.
    void run(const QString &key);
    // The tool bar's and the right-click menu's click: nothing while the
    // program sets check marks itself (ToolSync), else run.
    void toolClick(const QString &key);

    // ---- Handlers --------------------------------------------------------------
    // A key's handler is its Click handler, named by the key ("mnuSee" runs
    // mnuSee_Click; "tbrSee" and "drpSee" run the same), or the procedure the
    // key runs by name (FileChange, SelectAll, PasteAttributes and the
    // commands that change files).
    void mnuToolBar_Click();
    void mnuStatusBar_Click();
    void mnuPreWindow_Click();
    void mnuViewThumb_Click();
    void mnuViewList_Click();
    void mnuViewReport_Click();
    void mnuFilterFile_Click();
    void mnuDwgFile_Click();
    void mnuAllFile_Click();
    void mnuRefresh_Click();
    void mnuSee_Click();
    void mnuChangeDwg_Click();
    void mnuProperty_Click();
    void mnuSetting_Click();
    void mnuQuit_Click();
    void mnuReadme_Click();
    void mnuAbout_Click();
    // The per-release items of AutoCAD ("mnuOpenCadR2007", "mnuInsertBlock2007"
    // …), one handler for each family as in the viewer: the current item's
    // drawing opened in, or inserted as a block into, that release.
    void mnuOpenCad_Click(int release);
    void mnuInsertBlock_Click(int release);
    void drpCut_Click();
    void drpCopy_Click();
    void drpXcopy_Click();
    void drpProCopy_Click();
    void drpOpenProc_Click();
    void FileChange();
    void SelectAll();
    void PasteAttributes();
    // The commands that change files (filecommands.h).
    void RenameSelected();
    void DeleteSelected();
    void PasteFiles();
    void mnuCopyTo_Click();
    void mnuMoveTo_Click();
    // Both search buttons: the search dialog.
    void CommandSearch_Click();

    // CheckAutoCAD: the AutoCAD items of the three bars follow the releases
    // installed now. Returns the code of the newest one, empty for none.
    QString CheckAutoCAD();
    // A double-clicked file that is not a drawing: its type's program, or
    // the Open With chooser when it has none.
    void openWithShell(const QString &path);

    // What the AutoCAD items and the double-click meet outside the program;
    // by default the utility library's Window.ToTop, the display's windows
    // and GIO.
    void setAcadDesktop(cad::AcadDesktop desktop) { m_acadDesktop = std::move(desktop); }
    void setShellDesktop(std::unique_ptr<shell::Desktop> desktop);

    // How a drawing is handed to the own drawing program; by default a
    // detached process with the path as its one argument.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
    void setLauncher(Launcher launcher) { m_launch = std::move(launcher); }
    // The commands that change files, with their seams.
    FileCommands &files() { return *m_files; }

    // The drawing viewer control of the viewer and the batch conversion;
    // by default a new one by its ProgID.
    using ViewerControlMaker = std::function<ViewerControl()>;
    void setViewerControlMaker(ViewerControlMaker make) { m_makeViewerControl = std::move(make); }
    // The viewer window while it is loaded.
    FormBrowser *viewer() const;

signals:
    // A command's handler ran (once per click), by the command's key.
    void commandRan(const QString &key);

private:
    void viewMode(int index);
    void filter(int index);
    void clipboard(ClipboardMode mode);
    // The folder page listed again when `relist`: after a conversion that
    // wrote copies beside the files, or settings that change the list.
    void relistFolder(bool relist);
    ViewerCad viewerCad();
    // AutoCAD as the main window and the viewer reach it: the releases
    // installed, a drawing opened in one, and why that failed, told over
    // `owner`.
    cad::ReleaseProbe releaseProbe() const;
    cad::ScriptRoadOutcome openDrawingIn(const QString &path, int release);
    void tellOutcome(const cad::ScriptRoadOutcome &outcome, QWidget *owner);

    FormMain &m_form;
    BrowserLists &m_lists;
    std::unique_ptr<SearchHost> m_searchHost;
    QPointer<FormSearch> m_search;
    std::unique_ptr<ViewerHost> m_viewerHost;
    QPointer<FormBrowser> m_viewer;
    ViewerControlMaker m_makeViewerControl;
    QPointer<HelpWindow> m_help;
    Launcher m_launch;
    std::optional<cad::AcadDesktop> m_acadDesktop;
    std::unique_ptr<shell::Desktop> m_shell;
    std::unique_ptr<FileCommands> m_files;
};

} // namespace sketra
