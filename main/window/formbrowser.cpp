// SPDX-License-Identifier: MIT
#include "main/window/formbrowser.h"

#include "main/app/busypointer.h"
#include "main/browser/buildguard.h"
#include "main/window/drawingreadout.h"
#include "main/window/maintools.h"
#include "main/window/saveformats.h"
#include "main/window/viewercommands.h"
#include "main/window/viewerplace.h"
#include "platform/controls/smartui.h"
#include "main/app/folderpath.h"
#include "platform/fileoperation/fileoperation.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filetype.h"
#include "platform/filenames/shownname.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/prompter.h"
#include "platform/ui/replaceprompt.h"

#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace sketra {

namespace {

const QString LoadingCaption = QStringLiteral("正在加载Dwg图......");
const QString CaptionEnd = QStringLiteral(" - Sketra");
// Only for a file that is not there: a file that is there and cannot be
// shown is named by the control's own words.
const QString NotOpenedCaption = QStringLiteral("打不开文件:");
const QString OpeningStatus = QStringLiteral("正在打开图纸…（按 Esc 键取消）");
const QString SaveTitle = QStringLiteral("文件另存为");
const QString ErrorTitle = QStringLiteral("错误");
// How long the window manager is given to frame a window just shown.
constexpr int FrameSettles = 250;

QList<ui::FileFilter> saveFilters()
{
    QList<ui::FileFilter> filters;
    for (const SaveFormat &f : saveFormats())
        filters.append({QString::fromUtf8(f.description), {QString::fromLatin1(f.pattern)}});
    return filters;
}

} // namespace

// ---- Busy handlers ------------------------------------------------------------------

FormBrowser::Busy::Busy(FormBrowser &form) : m_form(&form)
{
    ++form.m_busy;
}

FormBrowser::Busy::~Busy()
{
    if (!m_form || --m_form->m_busy > 0 || !m_form->m_closePending)
        return;
    m_form->m_closePending = false;
    m_form->close();
}

// ---- Load ---------------------------------------------------------------------------

FormBrowser::FormBrowser(const ViewerServices &services, ViewerControl control, QWidget *parent)
    : QMainWindow(parent), m_services(services), m_control(std::move(control))
{
    setObjectName(QStringLiteral("FormBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    place();
    if (m_services.cad.checkMenus)
        m_services.cad.checkMenus(*m_menus, *m_toolbar);
}

FormBrowser::~FormBrowser()
{
    releaseControl();
}

double FormBrowser::dpi() const
{
    return logicalDpiX();
}

void FormBrowser::buildLayout()
{
    using controls::SmartUI;
    m_menus = new SmartUI(SmartUI::Style::MenuBar, viewerMenuTools(), this, toolImage);
    setMenuBar(qobject_cast<QMenuBar *>(m_menus->widget()));

    m_toolbar = new SmartUI(SmartUI::Style::ToolBar, viewerToolbarTools(), this, toolImage);
    auto *bar = qobject_cast<QToolBar *>(m_toolbar->widget());
    bar->setObjectName(QStringLiteral("SmartUIToolbar"));
    bar->setWindowTitle(QStringLiteral("工具栏"));
    bar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, bar);

    m_statusbar = new SmartUI(SmartUI::Style::StatusBar, viewerStatusTools(), this, toolImage);
    m_statusbar->widget()->setObjectName(QStringLiteral("SmartUIStatusbar"));
    auto *status = qobject_cast<QStatusBar *>(m_statusbar->widget());
    setStatusBar(status);
    // What the drawing holds and the view cannot draw.
    m_note = new QLabel(status);
    m_note->setObjectName(QStringLiteral("sbrNote"));
    status->addPermanentWidget(m_note);

    // Esc gives up a drawing being opened, wherever the focus is.
    auto *cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    cancel->setContext(Qt::WindowShortcut);
    connect(cancel, &QShortcut::activated, this, &FormBrowser::cancelLoad);

    m_popup = new SmartUI(SmartUI::Style::Popup, viewerPopupTools(), this, toolImage);
    m_popup->setObjectName(QStringLiteral("drpMenu"));
    m_openPopup = [this](const QPoint &at) { m_popup->popup(QLatin1String(PopupRoot), at); };

    connect(m_menus, &SmartUI::toolClick, this, &FormBrowser::run);
    connect(m_toolbar, &SmartUI::toolClick, this, &FormBrowser::run);
    connect(m_popup, &SmartUI::toolClick, this, &FormBrowser::run);

    if (QWidget *view = m_control.widget()) {
        view->setObjectName(QStringLiteral("DDVueMain"));
        setCentralWidget(view);
    } else {
        setCentralWidget(new QWidget(this));
    }
    QPointer<FormBrowser> self(this);
    m_control.advise({[self](int x, int y) {
                          if (self)
                              self->pointerMoved(x, y);
                      },
                      [self](int, int, int button) {
                          if (self)
                              self->buttonPressed(button);
                      }});
}

void FormBrowser::place()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize(1024, 768);
    const ViewerPlace at = viewerPlace(m_services.store, screenSize, dpi());
    resize(at.size);
    move(at.topLeft);
    setWindowState(at.maximised ? Qt::WindowMaximized : Qt::WindowNoState);
    // The title bar and borders, known once the window is shown, must not
    // push the status bar below the screen.
    m_keepOnScreen = at.stored;
}

FormBrowser *FormBrowser::showViewer(QPointer<FormBrowser> &slot, const ViewerServices &services)
{
    if (!slot) {
        NewViewerControl made = makeViewerControl(services.makeControl);
        if (made.control.isNull()) {
            services.prompter.inform(ui::Icon::Critical, ErrorTitle, made.error);
            return nullptr;
        }
        slot = new FormBrowser(services, std::move(made.control));
    } else {
        slot->setWindowState(slot->windowState() & ~Qt::WindowMinimized);
        slot->raise();
        slot->activateWindow();
    }
    QPointer<FormBrowser> viewer = slot;
    viewer->LoadBro();
    return viewer;
}

// A drawing is shown only once the control has loaded it: a load that
// failed leaves what the control could show (a drawing's stored preview, or
// nothing) and no command on the drawing.
//
// The load lets events run: the window is not disabled, so that Esc and the
// close box reach it; the commands on the drawing do nothing meanwhile. The
// main window's "查看" during a load replaces it with the newer choice.
void FormBrowser::LoadBro()
{
    if (m_loading) {
        m_reloadPending = true;
        cancelLoad();
        return;
    }
    QPointer<FormBrowser> self(this);
    Busy busy(*this);
    ScopedFlag loading(m_loading, true, false);
    do {
        m_reloadPending = false;
        loadSelected();
    } while (self && m_reloadPending && !m_closePending);
}

void FormBrowser::loadSelected()
{
    QPointer<FormBrowser> self(this);
    setCursor(Qt::BusyCursor);
    setWindowTitle(LoadingCaption);
    setPosition({});
    setNote(0);
    m_viewerFile = m_services.host.selectedFile();
    show();
    m_services.host.yield();
    // Closed, or asked for another file, while events ran: nothing to load.
    if (!self || m_closePending || m_reloadPending)
        return;
    keepFrameOnScreen();
    if (!m_viewerFile.isEmpty() && filenames::isFile(m_viewerFile)) {
        if (filenames::isDwgName(m_viewerFile)) {
            // Nothing is shown until the control has it.
            m_drawingLoaded = false;
            m_shownFile.clear();
            setPosition(OpeningStatus);
            bool loaded = false;
            m_services.host.whileLoading([&] {
                ScopedFlag inControl(m_controlLoading, true, false);
                loaded = m_control.load(m_viewerFile);
            });
            if (!self)
                return;
            m_drawingLoaded = loaded;
            m_shownFile = loaded ? m_viewerFile : QString();
            if (loaded) {
                setPosition({});
                setNote(m_control.entitiesLeftOut());
                setWindowTitle(filenames::shownText(m_viewerFile) + CaptionEnd);
            } else {
                setPosition(m_control.lastError());
                setWindowTitle(m_control.lastError() + CaptionEnd);
            }
        } else {
            m_drawingLoaded = false;
            m_shownFile.clear();
            m_control.clear();
            setWindowTitle(filenames::shownText(m_viewerFile) + CaptionEnd);
        }
    } else {
        // What was shown stays, and so do the commands on it.
        setWindowTitle(NotOpenedCaption + filenames::shownText(m_viewerFile) + CaptionEnd);
    }
    unsetCursor();
}

void FormBrowser::cancelLoad()
{
    if (m_controlLoading)
        m_control.cancelLoad();
}

void FormBrowser::keepFrameOnScreen()
{
    if (!std::exchange(m_keepOnScreen, false))
        return;
    // The window manager adds the frame after the window is shown.
    QTimer::singleShot(FrameSettles, this, [this] {
        const QScreen *screen = QGuiApplication::primaryScreen();
        if (!screen || isMaximized() || isMinimized())
            return;
        const QPoint at = keptOnScreen(frameGeometry(), screen->availableGeometry());
        if (at != frameGeometry().topLeft())
            move(at);
    });
}

void FormBrowser::setNote(qint64 leftOut)
{
    m_note->setText(leftOut > 0 ? QStringLiteral("有 %1 个图元无法显示").arg(leftOut) : QString());
    m_note->setToolTip(leftOut > 0 ? QStringLiteral("图中有 %1 个图元本程序读不出来，没有画出").arg(leftOut) : QString());
}

QString FormBrowser::note() const
{
    return m_note->text();
}

// ---- Commands -----------------------------------------------------------------------

void FormBrowser::run(const QString &key)
{
    const ViewerCommand *command = viewerCommandOf(key);
    if (command && command->hasHandler())
        command->run(*this);
}

void FormBrowser::mnuZoomIn_Click()
{
    if (m_drawingLoaded)
        m_control.zoomIn();
}

void FormBrowser::mnuZoomOut_Click()
{
    if (m_drawingLoaded)
        m_control.zoomOut();
}

void FormBrowser::mnuPan_Click()
{
    if (m_drawingLoaded)
        m_control.setMode(ViewerControl::Mode::Pan);
}

// These two keys' names are crossed with their captions: mnuZoomWindow is
// 范围缩放 and mnuZoomExtends is 窗口缩放. The keys are kept as the menu
// tables name them; each handler does what its caption says.
void FormBrowser::mnuZoomWindow_Click()
{
    if (m_drawingLoaded)
        m_control.setMode(ViewerControl::Mode::ZoomExtents);
}

void FormBrowser::mnuZoomPrevious_Click()
{
    if (m_drawingLoaded)
        m_control.setMode(ViewerControl::Mode::PreviousView);
}

void FormBrowser::mnuZoomExtends_Click()
{
    if (m_drawingLoaded)
        m_control.setMode(ViewerControl::Mode::ZoomWindow);
}

void FormBrowser::mnuPrint_Click()
{
    if (m_drawingLoaded && !m_control.print())
        showError(m_control.lastError());
}

void FormBrowser::mnuSave_Click()
{
    if (m_drawingLoaded)
        SaveAsDialog();
}

void FormBrowser::mnuOpenCad_Click(int release)
{
    if (!m_drawingLoaded)
        return;
    const QString path = m_shownFile;
    QPointer<FormBrowser> self(this);
    Busy busy(*this);
    BusyPointer pointer;
    m_services.host.yield();
    if (self && m_services.cad.open)
        m_services.cad.open(path, release);
}

void FormBrowser::mnuInsertBlock_Click(int release)
{
    if (!m_drawingLoaded)
        return;
    const QString path = m_shownFile;
    QPointer<FormBrowser> self(this);
    Busy busy(*this);
    BusyPointer pointer;
    m_services.host.yield();
    if (self && m_services.cad.insert)
        m_services.cad.insert(path, release);
}

void FormBrowser::mnuBrowse_Click()
{
    m_services.host.showBrowser();
}

void FormBrowser::mnuQuit_Click()
{
    close();
}

// ---- Saving -------------------------------------------------------------------------

// The name gains the chosen format's extension before anything is asked, so
// the question about replacing a file is about the file that is written;
// a save that fails says why.
void FormBrowser::SaveAsDialog()
{
    ui::FileRequest request;
    request.title = SaveTitle;
    // The folder without its trailing "/", as the dialog takes it.
    const QString folder = folderOf(m_shownFile);
    request.folder = folder.size() > 1 ? folder.chopped(1) : folder;
    request.filters = saveFilters();
    request.filter = 0;
    request.confirmOverwrite = false;
    const ui::FileAnswer answer = m_services.dialogs.saveFile(request, this);
    if (answer.files.isEmpty())
        return;
    const std::span<const SaveFormat> formats = saveFormats();
    const SaveFormat &format = formats[size_t(std::clamp<int>(answer.filter, 0, int(formats.size()) - 1))];
    const QString name = cleanedName(answer.files.first());
    if (name.isEmpty())
        return;
    const QString path = withExtension(name, format);
    // A link that names nothing is replaced as well.
    if (fileoperation::identityOf(path)) {
        if (m_services.prompter.ask(ui::replacePrompt(SaveTitle, fileNameOf(path)), this) != ui::Answer::Yes)
            return;
    }
    BusyPointer pointer;
    if (!saveAs(m_control, format, path)) {
        pointer.restore();
        showError(m_control.lastError());
    }
}

void FormBrowser::showError(const QString &text)
{
    m_services.prompter.inform(ui::Icon::Critical, ErrorTitle, text, this);
}

// ---- The control's events -------------------------------------------------------------

void FormBrowser::setPosition(const QString &text)
{
    if (controls::Tool *panel = m_statusbar->tool(QStringLiteral("sbrPos")))
        panel->setText(text);
}

void FormBrowser::pointerMoved(int x, int y)
{
    if (!m_drawingLoaded)
        return;
    if (const std::optional<QPointF> at = m_control.toDrawing(double(x), double(y)))
        setPosition(readoutText(*at));
}

void FormBrowser::buttonPressed(int button)
{
    if (m_drawingLoaded && button == 2 && m_openPopup)
        m_openPopup(QCursor::pos());
}

// ---- Unload -------------------------------------------------------------------------

void FormBrowser::closeEvent(QCloseEvent *event)
{
    if (m_busy > 0) {
        // The handler that runs closes the window once it has ended; a
        // drawing being opened is given up.
        m_closePending = true;
        cancelLoad();
        event->ignore();
        return;
    }
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    storeViewerPlace(m_services.store, isMaximized(), frameGeometry(), dpi());
    releaseControl();
    event->accept();
}

// The control's window belongs to the control, not to this window: it is
// taken out before the window goes, and the control goes with its last
// reference.
void FormBrowser::releaseControl()
{
    m_control.unadvise();
    if (QWidget *view = m_control.widget()) {
        if (view->parent() == this || centralWidget() == view) {
            takeCentralWidget();
            view->hide();
            view->setParent(nullptr);
        }
    }
    m_control = ViewerControl();
    m_drawingLoaded = false;
    m_shownFile.clear();
}

} // namespace sketra
