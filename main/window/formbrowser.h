// SPDX-License-Identifier: MIT
#pragma once
// The drawing viewer window: a modeless top-level window around the drawing
// viewer control. It shows the drawing selected in the main window, zooms,
// pans, goes back to the previous view and prints; it saves the drawing as
// DWG, DWF, DXF or BMP; its status bar reads the drawing coordinates under
// the pointer; it hands the drawing to AutoCAD. One viewer exists at a time
// (showViewer); it remembers its place on the screen when it closes.
//
// Every command on the drawing acts only while a drawing is shown, and only
// on the file actually shown: a file that could not be opened leaves no
// command pointed at it.
//
// A drawing loads while the program goes on: the control converts and reads
// it in other processes and the event loop runs meanwhile. The window says
// that it is opening the drawing; Esc or closing the window cancels the
// load, and a newer choice from the main window replaces it.

#include "main/dialogs/viewercontrol.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;

namespace controls {
class SmartUI;
}
namespace settings {
class Store;
}
namespace ui {
class Dialogs;
class Prompter;
} // namespace ui

namespace sketra {

// The main window's side of the viewer.
class ViewerHost {
public:
    virtual ~ViewerHost() = default;
    // The full path of the selected item of the list on the current tab; ""
    // when none is selected.
    virtual QString selectedFile() = 0;
    // "浏览": the main window maximised and in front.
    virtual void showBrowser() = 0;
    // Lets pending window events run once, so that the windows repaint; the
    // main window is not torn down meanwhile.
    virtual void yield() = 0;
    // Runs a load that lets events run for as long as it takes; the main
    // window is not torn down meanwhile.
    virtual void whileLoading(const std::function<void()> &load) { load(); }
};

// AutoCAD for the viewer; an empty member does nothing.
struct ViewerCad {
    // CheckAutoCADMenus: shows the per-release items of the installed
    // releases on the viewer's menu bar and tool bar and enables their
    // groups; run once, at load.
    std::function<void(controls::SmartUI &menus, controls::SmartUI &toolbar)> checkMenus;
    // OpenInAutoCAD and InsertAsBlock with the drawing shown and a release.
    std::function<void(const QString &path, int release)> open;
    std::function<void(const QString &path, int release)> insert;
};

struct ViewerServices {
    settings::Store &store;
    ui::Prompter &prompter;
    ui::Dialogs &dialogs;
    ViewerHost &host;
    ViewerCad cad = {};
    // The control drawings are shown with; empty: a new one by its ProgID.
    std::function<ViewerControl()> makeControl = {};
};

class FormBrowser : public QMainWindow {
    Q_OBJECT
public:
    // Load, up to the first drawing: the window around `control`, placed
    // from the settings, with its AutoCAD items set. Not shown yet.
    FormBrowser(const ViewerServices &services, ViewerControl control, QWidget *parent = nullptr);
    ~FormBrowser() override;

    // The main window's "查看": loads the viewer into `slot` when it is not
    // loaded, or brings it to the front; then LoadBro. Null, after telling
    // the user, when the viewer control cannot be made.
    static FormBrowser *showViewer(QPointer<FormBrowser> &slot, const ViewerServices &services);

    // Shows the file selected in the main window.
    void LoadBro();

    // Runs the command of a key of the menu bar, the tool bar or the
    // right-click menu; keys without a handler do nothing.
    void run(const QString &key);

    // ---- Handlers, by the key of their menu item -------------------------------
    void mnuOpenCad_Click(int release);  // mnuR14 … mnuR2009
    void mnuInsertBlock_Click(int release);
    void mnuSave_Click();
    void mnuPrint_Click();
    void mnuBrowse_Click();
    void mnuQuit_Click();
    void mnuZoomIn_Click();
    void mnuZoomOut_Click();
    void mnuZoomExtends_Click();  // a dragged window
    void mnuZoomWindow_Click();   // the extents
    void mnuZoomPrevious_Click();
    void mnuPan_Click();

    // ---- What it shows ------------------------------------------------------------
    // The file the viewer was last asked to show.
    const QString &viewerFile() const { return m_viewerFile; }
    // The drawing on show: the file the commands act on; "" while none is.
    const QString &shownFile() const { return m_shownFile; }
    bool drawingLoaded() const { return m_drawingLoaded; }
    bool loading() const { return m_loading; }
    // The status line's note on what the drawing shown holds and is not
    // drawn ("" when nothing is left out).
    QString note() const;

    controls::SmartUI &menus() const { return *m_menus; }
    controls::SmartUI &toolbar() const { return *m_toolbar; }
    controls::SmartUI &statusbar() const { return *m_statusbar; }
    controls::SmartUI &popup() const { return *m_popup; }
    ViewerControl &control() { return m_control; }

    // How the right-click menu is opened at a screen position; by default
    // as a popup menu.
    void setPopupOpener(std::function<void(const QPoint &)> open) { m_openPopup = std::move(open); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // While a handler lets events run, a close waits until it has ended.
    class Busy {
    public:
        explicit Busy(FormBrowser &form);
        ~Busy();
        Busy(const Busy &) = delete;
        Busy &operator=(const Busy &) = delete;

    private:
        QPointer<FormBrowser> m_form;
    };

    void buildLayout();
    void place();
    // One pass of LoadBro: the file selected now.
    void loadSelected();
    void keepFrameOnScreen();
    // Gives up the drawing the control is opening, if it is opening one.
    void cancelLoad();
    void setNote(qint64 leftOut);
    void setPosition(const QString &text);
    void pointerMoved(int x, int y);
    void buttonPressed(int button);
    void SaveAsDialog();
    void showError(const QString &text);
    void releaseControl();
    double dpi() const;

    ViewerServices m_services;
    ViewerControl m_control;
    QString m_viewerFile;
    QString m_shownFile;
    bool m_drawingLoaded = false;
    bool m_loading = false;
    bool m_reloadPending = false; // "查看" again while a load ran
    bool m_controlLoading = false; // inside the control's operation 1
    int m_busy = 0;
    bool m_closePending = false;
    bool m_keepOnScreen = false;  // once shown, its frame is brought onto the screen

    controls::SmartUI *m_menus = nullptr;
    controls::SmartUI *m_toolbar = nullptr;
    controls::SmartUI *m_statusbar = nullptr;
    controls::SmartUI *m_popup = nullptr;
    QLabel *m_note = nullptr;
    std::function<void(const QPoint &)> m_openPopup;
};

} // namespace sketra
