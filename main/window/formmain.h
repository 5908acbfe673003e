// SPDX-License-Identifier: MIT
#pragma once
// The main window: tool bar on top, status bar at the bottom, and between
// them the splitter with the folder tree (top left), the preview pane
// (bottom left) and the two file lists on their tabs (right). This file
// holds its start (initialisation and load), its layout while it is resized,
// and its closing. It builds its bars from the command table and hosts the
// list views; the lists, the commands and the dialogs know the window, the
// window knows none of them (MainParts wires them at start-up).

#include "main/app/appstate.h"
#include "main/browser/pagemodel.h"
#include "platform/com/dispatch.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace controls {
class FolderView;
class SmartUI;
} // namespace controls
namespace settings {
class Store;
}
namespace ui {
class Desktop;
class Dialogs;
class Prompter;
} // namespace ui

namespace sketra {

class FileListView;

// One tab of SSTabMain: its file list and the controls below it.
struct ListTab {
    FileListView *list = nullptr;           // ListViewMain or ListViewSearch
    std::array<QPushButton *, 4> paging{};  // Command1: first, previous, next, last page
    QLineEdit *pageBox = nullptr;           // Text1: the page to go to
    QPushButton *go = nullptr;              // Command2: "Go"
    QToolButton *search = nullptr;          // CommandSearch: the search dialog
};

// What the main window works with, owned by the start procedure.
struct MainServices {
    AppState &state;
    settings::Store &store;
    ui::Prompter &prompter;
    ui::Dialogs &dialogs;
    ui::Desktop &desktop;
};

class FormMain : public QMainWindow {
    Q_OBJECT
public:
    // `programFolder`: the folder of the program and its data files.
    FormMain(const MainServices &services, const QString &programFolder, QWidget *parent = nullptr);
    ~FormMain() override;

    // Initialisation: the program folder, its two required files, the
    // catalogue's connection text, the settings and the thumbnail cache
    // folder. False when the program must end; the user has been told why.
    bool initialize();
    // Load: layout from the settings, the start folder, the scaled frame,
    // the filter marks and the first page.
    void load();

    // ---- Controls ----
    controls::SmartUI &menus() const { return *m_menus; }
    controls::SmartUI &toolbar() const { return *m_toolbar; }
    controls::SmartUI &statusbar() const { return *m_statusbar; }
    controls::SmartUI &popup() const { return *m_popup; }
    controls::FolderView &folderView() const { return *m_folderView; }
    QTabWidget &tabs() const { return *m_tabs; }
    QWidget &previewPane() const { return *m_preview; }
    // 0: the folder list's tab; any other: the search list's tab.
    const ListTab &listTab(int tab) const { return m_listTabs[tab == 0 ? 0 : 1]; }
    FileListView &listView(int tab) const { return *listTab(tab).list; }
    // The tab shown: 0 the folder list's, 1 the search list's.
    int currentTab() const;
    // Enables a command by its key on the menu bar, the tool bar or the
    // right-click menu. False when no tool has that key.
    bool setCommandEnabled(const QString &key, bool on);

    // ---- Pane 1 of the splitter (the left column and the preview) ----
    int leftColumnWidth() const;             // twips
    void setLeftColumnWidth(int twips);
    int previewHeight() const;               // twips
    void setPreviewHeight(int twips);
    // The splitter rule: after a drag the left column and the preview are
    // brought back within their bounds.
    void paneResized();

    // ---- Folder pages ----
    // The folder page builder the window calls (ShowFolderPage); set by the
    // start-up, which wires the lists to the window (MainParts).
    using FolderPageBuilder = std::function<void(const QString &folder, qint16 &page)>;
    void setFolderPageBuilder(FolderPageBuilder builder) { m_showFolderPage = std::move(builder); }
    void showFolderPage(const QString &folder, qint16 &page);

    // ---- Loops that let window events run ----
    // While a scope is alive the window is not torn down: a close asked for
    // meanwhile waits until the outermost scope has ended and the event loop
    // has returned to its top.
    class LoopScope {
    public:
        explicit LoopScope(FormMain &form);
        ~LoopScope();
        LoopScope(const LoopScope &) = delete;
        LoopScope &operator=(const LoopScope &) = delete;

    private:
        QPointer<FormMain> m_form;
    };
    bool inLoop() const { return m_loopDepth > 0; }
    bool closePending() const { return m_closePending; }
    // True once the closing sequence ran.
    bool isClosed() const { return m_closed; }

    // An error that reached one of the window's handlers: a message with the
    // error icon and the title "错误", over the window.
    void showError(const QString &text);

    // Another window of the program (the viewer, the search dialog) that is
    // closed and dropped when the main window closes.
    void adoptWindow(QWidget *window);

    // The hidden thumbnail control; empty when it could not be created.
    com::ComPtr<com::IDispatch> thumbNailControl() const { return m_thumbNail; }
    const MainServices &services() const { return m_services; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildListTab(int tab, PageModel &model);
    void applyLayout();
    void setFilterMarks();
    void setBarsFromSettings();
    void closingSequence();
    double dpi() const;
    void leaveLoop();

    MainServices m_services;
    QString m_programFolder;

    controls::SmartUI *m_menus = nullptr;
    controls::SmartUI *m_toolbar = nullptr;
    controls::SmartUI *m_statusbar = nullptr;
    controls::SmartUI *m_popup = nullptr;
    controls::FolderView *m_folderView = nullptr;
    QWidget *m_pictureMain = nullptr;
    QSplitter *m_splitter = nullptr;      // SSSplitterMain: left column | tabs
    QSplitter *m_leftColumn = nullptr;    // folder tree over preview
    QWidget *m_preview = nullptr;         // PicturePreview
    QTabWidget *m_tabs = nullptr;         // SSTabMain
    PageModel m_folderModel{ListKind::Folder};
    PageModel m_searchModel{ListKind::Search};
    std::array<ListTab, 2> m_listTabs;

    int m_pendingLeftWidth = -1;          // pixels, applied once the splitter has its size
    FolderPageBuilder m_showFolderPage;
    com::ComPtr<com::IDispatch> m_thumbNail;
    QList<QPointer<QWidget>> m_adopted;
    int m_loopDepth = 0;
    bool m_closePending = false;
    bool m_closed = false;
    bool m_clamping = false;
    QString m_pickedFolder;               // the tree's last pick, its page not yet begun
    bool m_pickPending = false;
};

} // namespace sketra
