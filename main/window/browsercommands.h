#pragma once
// The main window's commands that work on its file lists: view modes and
// file filters (with their marks in three places), refresh, the clipboard
// and attribute keys of the right-click menu, the own drawing program,
// conversion and select-all; the tab switch, the paging buttons, the page
// boxes and "Go"; the removal of vanished items; the right-click menu's
// composition.
//
// Commands whose dialogs or file operations are not part of the program yet
// are wired to their keys and reach a handler that does nothing.

#include "main/browser/filelistview.h"
#include "main/browser/popupcomposer.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAbstractItemView;

namespace sketra {

class BrowserLists;
class FormMain;
class FormSearch;
class SearchHost;

class BrowserCommands : public QObject {
    Q_OBJECT
public:
    BrowserCommands(FormMain &form, BrowserLists &lists);
    ~BrowserCommands() override;

    // ---- Handlers, by the key of their command --------------------------------
    void viewMode(int index);          // mnuViewThumb / mnuViewList / mnuViewReport
    void filter(int index);            // mnuFilterFile / mnuDwgFile / mnuAllFile
    void mnuRefresh_Click();
    void clipboard(const QString &mode);  // drpCut, drpCopy, drpXcopy
    void drpProCopy();
    void drpProPaste();
    void drpOpenProc();
    void FileChange();
    void drpSelectAll();
    void CommandSearch_Click();
    void mnuProperty_Click();          // the properties of the current item        // both search buttons: the search dialog

    // ---- Tabs, paging, upkeep --------------------------------------------------
    void tabClick();                   // SSTabMain Click
    void pagingClick(int index);       // Command1(0 … 7)
    void goClick(int index);           // Command2(0 | 1)
    // Drops the items whose files are gone, leaves none selected and none
    // current. Returns the number of items dropped.
    int RemoveMissingItems(int tab);

    // ---- The right-click menu ------------------------------------------------------
    // A mouse button released at `pos` (viewport coordinates) over the list
    // of `tab`. Returns true when the menu was composed and opened.
    bool mouseUp(int tab, Qt::MouseButton button, const QPoint &pos);
    // Opens the composed menu at a global position; set by tests to watch it.
    using PopupOpener = std::function<void(const QPoint &globalPos)>;
    void setPopupOpener(PopupOpener opener) { m_openPopup = std::move(opener); }

    // How a drawing is handed to the own drawing program; by default a
    // detached process with the path as its one argument.
    using Launcher = std::function<bool(const QString &program, const QStringList &arguments)>;
    void setLauncher(Launcher launcher) { m_launch = std::move(launcher); }

signals:
    // A command's handler ran (once per click).
    void commandRan(const QString &key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wireCommands();
    void wireTabs();
    void add(const char *key, std::function<void()> handler);
    QString currentPath() const;
    int currentTab() const;
    void setEnabled(std::initializer_list<const char *> keys, bool on);
    void setShown(std::initializer_list<const char *> keys, bool on);
    void clearStatusPanels();
    void syncFilterMarks();
    void showRenamed(int tab, const QString &before, const QString &path);

    FormMain &m_form;
    BrowserLists &m_lists;
    std::unique_ptr<SearchHost> m_searchHost;
    QPointer<FormSearch> m_search;
    PopupOpener m_openPopup;
    Launcher m_launch;
    QStringList m_keys;  // the commands added to the window
};

} // namespace sketra
