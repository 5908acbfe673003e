#pragma once
// The handlers of the main window's commands, and the dispatch from a key
// of the menu bar, the tool bar or the right-click menu to its handler by
// the command table (commandtable.h). A new command is a row of that table
// and its handler here.
//
// Commands whose dialogs or file operations are not part of the program yet
// run `pending`, which changes nothing, so no key ever shows a made-up
// result.

#include "main/dialogs/viewercontrol.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace sketra {

class BrowserLists;
class FormBrowser;
class FormMain;
class FormSearch;
class SearchHost;
class ViewerHost;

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

    // ---- Handlers, by the key of their command -------------------------------
    void pending();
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
    void mnuQuit_Click();
    void mnuReadme_Click();
    void mnuAbout_Click();
    void drpCut_Click();
    void drpCopy_Click();
    void drpXcopy_Click();
    void drpProCopy();
    void drpProPaste();
    void drpOpenProc();
    void FileChange();
    void drpSelectAll();
    // Both search buttons: the search dialog.
    void CommandSearch_Click();

    // How a drawing is handed to the own drawing program; by default a
    // detached process with the path as its one argument.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
    void setLauncher(Launcher launcher) { m_launch = std::move(launcher); }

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
    void clipboard(const QString &mode);
    int currentTab() const;
    QString currentPath() const;
    void showRenamed(int tab, const QString &before, const QString &path);
    // After a conversion that wrote copies beside the files.
    void relistFolder(bool relist);

    FormMain &m_form;
    BrowserLists &m_lists;
    std::unique_ptr<SearchHost> m_searchHost;
    QPointer<FormSearch> m_search;
    std::unique_ptr<ViewerHost> m_viewerHost;
    QPointer<FormBrowser> m_viewer;
    ViewerControlMaker m_makeViewerControl;
    Launcher m_launch;
};

} // namespace sketra
