// SPDX-License-Identifier: MIT
#include "main/window/formmain.h"

#include "main/app/folderpath.h"
#include "main/app/handlerguard.h"
#include "main/app/usersettings.h"
#include "main/app/workfiles.h"
#include "main/browser/filelistview.h"
#include "main/browser/scaledframe.h"
#include "main/catalogue/catalogue.h"
#include "main/catalogue/catalogueschema.h"
#include "main/fileops/settlejournal.h"
#include "main/window/layout.h"
#include "main/window/maintools.h"
#include "main/window/splitterrule.h"
#include "main/window/startfolder.h"
#include "main/window/startmessages.h"
#include "main/window/toolsync.h"
#include "platform/com/activation.h"
#include "platform/com/error.h"
#include "platform/controls/folderview.h"
#include "platform/controls/smartui.h"
#include "platform/controls/treesight.h"
#include "platform/filenames/direntry.h"
#include "platform/ui/prompter.h"
#include "thumbnail/control/idthumbnail.h"

#include <QCloseEvent>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cerrno>

namespace sketra {

namespace {

// The captions of the two tabs, blanks included.
constexpr const char *TabCaptions[] = {" 文件列表 ", " 查询结果 "};
constexpr const char *ListNames[] = {"ListViewMain", "ListViewSearch"};
// The paging buttons of a tab: first, previous, next, last; their tool tips.
constexpr const char *PagingCaptions[] = {"<<", "<|", "|>", ">>"};
constexpr const char *PagingTips[] = {"第一页", "前一页", "后一页", "最后一页"};

// How listing the start folder went.
enum class FolderState { Readable, DeviceUnavailable, Failed };

FolderState folderState(const QString &folder)
{
    // Whether it lists: its first entry is enough.
    if (filenames::forEachEntry(folder, [](int, const dirent &) { return false; }))
        return FolderState::Readable;
    // A drive without its medium still lists (an empty page).
    if (errno == ENOMEDIUM || errno == ENXIO || errno == ENODEV)
        return FolderState::DeviceUnavailable;
    return FolderState::Failed;
}

} // namespace

// ---- Loops ------------------------------------------------------------------

FormMain::LoopScope::LoopScope(FormMain &form) : m_form(&form)
{
    ++form.m_loopDepth;
}

FormMain::LoopScope::~LoopScope()
{
    if (m_form)
        m_form->leaveLoop();
}

void FormMain::leaveLoop()
{
    if (--m_loopDepth > 0 || !m_closePending)
        return;
    // Tear down only once the event loop is back at its top: the handler
    // that ran the loop may still be on the stack.
    QTimer::singleShot(0, this, [this] {
        if (m_closePending && !inLoop()) {
            m_closePending = false;
            close();
        }
    });
}

// ---- Construction and layout -----------------------------------------------

FormMain::FormMain(const MainServices &services, const QString &programFolder, QWidget *parent)
    : QMainWindow(parent), m_services(services), m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(QStringLiteral("Sketra"));
    buildLayout();
}

FormMain::~FormMain()
{
    for (const QPointer<QWidget> &w : m_adopted)
        delete w.data();
}

double FormMain::dpi() const
{
    return logicalDpiX();
}

void FormMain::buildLayout()
{
    using controls::SmartUI;
    m_menus = new SmartUI(SmartUI::Style::MenuBar, menuTools(), this, toolImage);
    setMenuBar(qobject_cast<QMenuBar *>(m_menus->widget()));

    m_toolbar = new SmartUI(SmartUI::Style::ToolBar, toolbarTools(), this, toolImage);
    auto *bar = qobject_cast<QToolBar *>(m_toolbar->widget());
    bar->setObjectName(QStringLiteral("SmartUIToolbar"));
    bar->setWindowTitle(QStringLiteral("工具栏"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::TopToolBarArea, bar);

    m_statusbar = new SmartUI(SmartUI::Style::StatusBar, statusTools(), this, toolImage);
    m_statusbar->widget()->setObjectName(QStringLiteral("SmartUIStatusbar"));
    setStatusBar(qobject_cast<QStatusBar *>(m_statusbar->widget()));

    m_popup = new SmartUI(SmartUI::Style::Popup, popupTools(), this, toolImage);
    m_popup->setObjectName(QStringLiteral("SmartUIPopup"));


    m_pictureMain = new QWidget(this);
    m_pictureMain->setObjectName(QStringLiteral("PictureMain"));
    auto *pictureLayout = new QVBoxLayout(m_pictureMain);
    pictureLayout->setContentsMargins(0, 0, 0, 0);

    m_splitter = new QSplitter(Qt::Horizontal, m_pictureMain);
    m_splitter->setObjectName(QStringLiteral("SSSplitterMain"));
    m_splitter->setChildrenCollapsible(false);
    pictureLayout->addWidget(m_splitter);

    m_leftColumn = new QSplitter(Qt::Vertical, m_splitter);
    m_leftColumn->setObjectName(QStringLiteral("SSSplitterLeft"));
    m_folderView = new controls::FolderView(controls::FolderView::Form::Plain, m_leftColumn);
    m_folderView->setObjectName(QStringLiteral("FolderViewMain"));
    // A folder deep down is shown by its name in the narrow column.
    controls::keepCurrentInSightAcross(*m_folderView->treeView());
    m_preview = new QWidget(m_leftColumn);
    m_preview->setObjectName(QStringLiteral("PicturePreview"));
    m_preview->setAutoFillBackground(true);
    m_leftColumn->addWidget(m_folderView);
    m_leftColumn->addWidget(m_preview);
    m_leftColumn->setCollapsible(0, false);
    m_leftColumn->setCollapsible(1, true);
    m_leftColumn->setStretchFactor(0, 1);
    m_leftColumn->setStretchFactor(1, 0);
    m_leftColumn->installEventFilter(this);

    m_tabs = new QTabWidget(m_splitter);
    m_tabs->setObjectName(QStringLiteral("SSTabMain"));
    m_tabs->addTab(buildListTab(0, m_folderModel), QString::fromUtf8(TabCaptions[0]));
    m_tabs->addTab(buildListTab(1, m_searchModel), QString::fromUtf8(TabCaptions[1]));

    m_splitter->addWidget(m_leftColumn);
    m_splitter->addWidget(m_tabs);
    for (QSplitter *s : {m_splitter, m_leftColumn})
        connect(s, &QSplitter::splitterMoved, this, [this](int, int) { paneResized(); });
    // A wider window widens the lists; the left column keeps its width.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);

    setCentralWidget(m_pictureMain);

    const double d = dpi();
    setMinimumSize(layout::toPixels(layout::MinWindowWidth, d), layout::toPixels(layout::MinWindowHeight, d));
    // The restored size: most of the screen, centred on it.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        const QSize size(std::max(minimumWidth(), avail.width() * 4 / 5),
                         std::max(minimumHeight(), avail.height() * 4 / 5));
        setGeometry(QRect(avail.center() - QPoint(size.width() / 2, size.height() / 2), size));
    }
    // It opens maximised, whoever shows it first.
    setWindowState(windowState() | Qt::WindowMaximized);

    connect(m_folderView, &controls::FolderView::folderPicked, this, [this](const controls::FolderItem &item) {
        // The tree's own selection at start-up is not a pick of the user's.
        if (m_services.state.StartingUp)
            return;
        // The page is begun once the tree is done with the key or click that
        // picked the folder: a build lets events in, and a key handled inside
        // the tree's handling of the one before leaves the tree's selection
        // behind its current folder. Picks in quick succession build the last.
        m_pickedFolder = item.path();
        if (m_pickPending)
            return;
        m_pickPending = true;
        QTimer::singleShot(0, this, [this] {
            m_pickPending = false;
            if (m_closed)
                return;
            AppState &s = m_services.state;
            LoopScope loop(*this);
            // The tab switch and the page build tell their own failures; an
            // error of anything else is shown as any handler's is.
            guarded(
                [&] {
                    s.CurrentFolder = folderPath(m_pickedFolder);
                    m_tabs->setCurrentIndex(0);
                    showFolderPage(s.CurrentFolder, s.FolderPage.current);
                },
                [this](const QString &text) { showError(text); });
            unsetCursor();
        });
    });
}

QWidget *FormMain::buildListTab(int tab, PageModel &model)
{
    auto *page = new QWidget(m_tabs);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(2, 2, 2, 2);
    ListTab &handles = m_listTabs[size_t(tab)];

    handles.list = new FileListView(model, page);
    handles.list->setObjectName(QString::fromLatin1(ListNames[tab]));
    column->addWidget(handles.list, 1);

    auto *row = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(QString::fromLatin1(PagingCaptions[i]), page);
        button->setObjectName(QStringLiteral("Command1(%1)").arg(tab * 4 + i));
        button->setToolTip(QString::fromUtf8(PagingTips[i]));
        button->setEnabled(false);
        button->setFixedWidth(40);
        row->addWidget(button);
        handles.paging[size_t(i)] = button;
    }
    handles.pageBox = new QLineEdit(QStringLiteral("1"), page);
    handles.pageBox->setObjectName(QStringLiteral("Text1(%1)").arg(tab));
    handles.pageBox->setFixedWidth(56);
    handles.pageBox->setAlignment(Qt::AlignCenter);
    row->addWidget(handles.pageBox);
    handles.go = new QPushButton(QStringLiteral("Go"), page);
    handles.go->setObjectName(QStringLiteral("Command2(%1)").arg(tab));
    handles.go->setToolTip(QStringLiteral("指定页"));
    handles.go->setFixedWidth(40);
    row->addWidget(handles.go);
    row->addStretch(1);
    handles.search = new QToolButton(page);
    handles.search->setObjectName(QStringLiteral("CommandSearch(%1)").arg(tab));
    handles.search->setToolTip(QStringLiteral("搜索"));
    handles.search->setIcon(QIcon::fromTheme(QStringLiteral("edit-find-symbolic")));
    handles.search->setText(QStringLiteral("搜索"));
    handles.search->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    row->addWidget(handles.search);
    column->addLayout(row);
    return page;
}

int FormMain::currentTab() const
{
    return m_tabs->currentIndex() == 0 ? 0 : 1;
}

bool FormMain::setCommandEnabled(const QString &key, bool on)
{
    for (controls::SmartUI *ui : {m_menus, m_toolbar, m_popup}) {
        if (controls::Tool *t = ui->tool(key)) {
            t->setEnabled(on);
            return true;
        }
    }
    return false;
}

// ---- Pane 1 ---------------------------------------------------------------

int FormMain::leftColumnWidth() const
{
    const QList<int> sizes = m_splitter->sizes();
    const int px = (m_pendingLeftWidth >= 0 || sizes.isEmpty() || sizes[0] <= 0) ? std::max(0, m_pendingLeftWidth)
                                                                                  : sizes[0];
    return layout::toTwips(px, dpi());
}

void FormMain::setLeftColumnWidth(int twips)
{
    m_pendingLeftWidth = std::max(0, layout::toPixels(twips, dpi()));
    applyLayout();
}

int FormMain::previewHeight() const
{
    const QList<int> sizes = m_leftColumn->sizes();
    return sizes.size() < 2 ? 0 : layout::toTwips(sizes[1], dpi());
}

void FormMain::setPreviewHeight(int twips)
{
    const int total = m_leftColumn->height();
    if (total <= 0)
        return;
    const int px = std::clamp(layout::toPixels(twips, dpi()), 0, total);
    m_leftColumn->setSizes({total - px, px});
}

void FormMain::paneResized()
{
    if (m_clamping)
        return;
    m_clamping = true;
    const controls::Tool *preWindow = m_menus->tool(QStringLiteral("mnuPreWindow"));
    const PaneSize now{leftColumnWidth(), previewHeight()};
    const PaneSize bounded = clampPane(now, preWindow && preWindow->isChecked());
    if (bounded.width != now.width)
        setLeftColumnWidth(bounded.width);
    if (bounded.height != now.height)
        setPreviewHeight(bounded.height);
    m_clamping = false;
}

void FormMain::applyLayout()
{
    // The splitter sizes its panes only once it has a size of its own.
    if (m_pendingLeftWidth < 0 || m_splitter->width() <= 0 || !m_splitter->isVisible())
        return;
    const int total = m_splitter->width() - m_splitter->handleWidth();
    m_splitter->setSizes({m_pendingLeftWidth, std::max(0, total - m_pendingLeftWidth)});
    m_pendingLeftWidth = -1;
}

void FormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    applyLayout();
}

// Resize: the left column keeps its width and the preview pane takes its
// height from the preview switch. A minimised window is left alone; the
// window never gets smaller than its minimum size.
void FormMain::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    if (isMinimized())
        return;
    applyLayout();
}

// The preview's height is set once the left column has its new height,
// which its layout gives it after the window's own resize.
bool FormMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_leftColumn && event->type() == QEvent::Resize && !isMinimized()) {
        const controls::Tool *preWindow = m_menus->tool(QStringLiteral("mnuPreWindow"));
        setPreviewHeight(preWindow && preWindow->isChecked() ? layout::PreviewHeight : layout::PreviewOff);
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Initialisation -----------------------------------------------------------

bool FormMain::initialize()
{
    AppState &s = m_services.state;
    ui::Prompter &prompter = m_services.prompter;
    if (!s.Brantel) {
        prompter.ask(startPrompt(StartMessage::LibraryUnavailable), this);
        return false;
    }
    try {
        const com::ComPtr<brantel::_File> file = s.Brantel->File();
        s.AppFolder = folderPath(m_programFolder);
        for (const char *name : workfiles::Required) {
            if (!file->Exist(s.AppFolder + QLatin1String(name))) {
                prompter.ask(startPrompt(StartMessage::DataFilesMissing), this);
                return false;
            }
        }
        // From here on every failure is shown as it is and ends the program.
        s.ConnectionString = catalogue::connectionString(s.AppFolder);
        // An older catalogue gets what this program's schema adds, and what a
        // killed run left half done is settled, before anything is listed.
        catalogue::bringUpToDate(s.ConnectionString);
        fileops::settleJournal(s.ConnectionString);
        LoadSettings(s.Settings, s.AppFolder, m_services.store);
        const QString &cache = s.Settings.ThumbFolder;
        if (!file->Exist(cache) && !file->MakeDir(cache)) {
            prompter.ask(startPrompt(StartMessage::ThumbFolderFailed), this);
            return false;
        }
    } catch (const std::exception &e) {
        prompter.ask(errorPrompt(com::errorText(e)), this);
        return false;
    }
    return true;
}

// ---- Load -----------------------------------------------------------------------

void FormMain::setBarsFromSettings()
{
    const UserSettings &s = m_services.state.Settings;
    const bool toolbarOn = s.Toolbar;
    const bool statusOn = s.Statusbar;
    m_menus->tool(QStringLiteral("mnuToolBar"))->setChecked(toolbarOn);
    m_toolbar->setVisible(toolbarOn);
    m_menus->tool(QStringLiteral("mnuStatusBar"))->setChecked(statusOn);
    m_statusbar->setVisible(statusOn);
    // The pane's height follows at the next resize.
    m_menus->tool(QStringLiteral("mnuPreWindow"))->setChecked(s.PreWindow);
}

void FormMain::setFilterMarks()
{
    // A mode that is none of the filters leaves the designed marks.
    AppState &s = m_services.state;
    setMarks(s, {*m_menus, *m_toolbar, *m_popup}, MarkGroup::Filter, int(s.Settings.FilterMode));
}

void FormMain::load()
{
    AppState &s = m_services.state;
    LoopScope loop(*this);
    m_tabs->setCurrentIndex(0);
    setCursor(Qt::WaitCursor);

    try {
        m_thumbNail = com::createObject(QString::fromLatin1(thumbnail::ThumbNailProgId));
    } catch (const com::Error &) {
        // Without the control no new thumbnail is made; the lists still work.
    }

    // The left column keeps within the splitter's bounds from the start.
    setLeftColumnWidth(std::clamp(s.Settings.PreWidth, layout::LeftColumnMin, layout::LeftColumnMax));
    setBarsFromSettings();

    QString desktop;
    try {
        // Late bound: the desktop folder is asked by name.
        desktop = com::invoke(s.Brantel->System().get(), QStringLiteral("DesktopDir"), com::PropertyGet).toText();
    } catch (const com::Error &) {
        // The utility library could not say where the desktop is: the tree
        // is rooted at the home folder instead, as for a desktop that is gone.
    }
    m_folderView->setRootFolder(desktop);
    const StartFolder start = chooseStartFolder(s.Settings.OpenMode, s.Settings.LastFolder, s.Settings.OpenFolder, desktop);
    switch (start.kind) {
    case StartFolder::Kind::Folder:
        m_folderView->selectPath(start.folder, 0, true);
        break;
    case StartFolder::Kind::Root:
        m_folderView->selectPath(QString(), 0, false);
        break;
    case StartFolder::Kind::Keep:
        break;
    }

    // From here on a failure is passed over; the first page is built unless
    // the start folder failed for another reason than a missing medium, or
    // the frame could not be made.
    bool failed = false;
    try {
        s.CurrentFolder = folderPath(m_folderView->selectedFolder().path());
        failed = folderState(s.CurrentFolder) == FolderState::Failed;
    } catch (const com::Error &) {
        failed = true;
    }
    if (makeScaledFrame(s.AppFolder, s.Settings.ThumbWidth) == FrameResult::Failed)
        failed = true;
    setFilterMarks();
    // The page build tells its own failures (BrowserLists::showFolderPage).
    if (!failed)
        showFolderPage(s.CurrentFolder, s.FolderPage.current);

    s.SelectedFiles.clear();
    s.FileClipboard.clear();
    s.StartingUp = false;
    unsetCursor();
    if (!isVisible())
        show();
}

void FormMain::showFolderPage(const QString &folder, qint16 &page)
{
    if (!m_showFolderPage)
        return;
    // While the page is built the window is not torn down.
    LoopScope loop(*this);
    if (m_services.state.StartingUp && !isVisible())
        show();
    m_showFolderPage(folder, page);
}

void FormMain::showError(const QString &text)
{
    m_services.prompter.inform(ui::Icon::Critical, QStringLiteral("错误"), text, this);
}

// ---- Other windows -------------------------------------------------------------

void FormMain::adoptWindow(QWidget *window)
{
    if (window && !m_adopted.contains(window))
        m_adopted.append(window);
}

// ---- Closing ----------------------------------------------------------------------

void FormMain::closeEvent(QCloseEvent *event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    // Closed while a loop lets events run (a page being built): the window
    // must outlive that loop, so the close waits for it.
    if (inLoop()) {
        m_closePending = true;
        event->ignore();
        return;
    }
    closingSequence();
    m_closed = true;
    event->accept();
}

// Every step goes on past a failure of the one before.
void FormMain::closingSequence()
{
    AppState &s = m_services.state;
    // A window that never got its settings has nothing to delete or save.
    if (s.AppFolder.isEmpty())
        return;
    workfiles::deleteWorkFiles(s.AppFolder);

    s.Settings.LastFolder = s.CurrentFolder;
    s.Settings.PreWidth = leftColumnWidth();
    // A setting the store refuses at close is not told: the window is going
    // away, and the next start reads what was saved before.
    saveSettings(s.Settings, m_services.store,
                 {Setting::FilterMode, Setting::FilterFile, Setting::LastFolder, Setting::PreWidth,
                  Setting::Toolbar, Setting::Statusbar, Setting::PreWindow});

    s.SelectedFiles.clear();
    s.FileClipboard.clear();
    s.AttributeClipboard = {};
    s.SearchResults.clear();
    s.SearchResultCount = 0;

    const QList<QPointer<QWidget>> windows = std::exchange(m_adopted, {});
    for (const QPointer<QWidget> &w : windows) {
        if (!w)
            continue;
        w->close();
        delete w.data();
    }
}

} // namespace sketra
