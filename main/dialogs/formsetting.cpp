// SPDX-License-Identifier: MIT
#include "main/dialogs/formsetting.h"

#include "main/app/busypointer.h"
#include "main/app/folderpath.h"
#include "main/app/sqltext.h"
#include "main/app/usersettings.h"
#include "main/app/workfiles.h"
#include "main/browser/scaledframe.h"
#include "main/dialogs/cacheclearing.h"
#include "main/dialogs/pathbox.h"
#include "main/dialogs/dialogframe.h"
#include "main/dialogs/filetypes.h"
#include "platform/com/error.h"
#include "platform/settings/settings.h"
#include "platform/ui/prompter.h"
#include "platform/ui/windowframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <vector>

namespace sketra {

namespace {

// 6255 × 3945 twips.
constexpr int DialogWidth = 417;
// At 15 twips to the pixel, 6255 / 15 = 417 and 3945 / 15 = 263.
constexpr int DialogHeight = 263;

// Counted from 0, so this is the fifth entry of settingTabs(); it has to change when the tabs are
// put in another order.
constexpr int FileTypesTab = 4;

const QString Caption = QStringLiteral("设置");
const QString ErrorTitle = QStringLiteral("错误");
const QString FixedFolderTitle = QStringLiteral("请选择文件夹");
const QString CacheFolderTitle = QStringLiteral("请选择存放图像缓存的文件夹");
const QString ProgramTitle = QStringLiteral("指定外部打开程序");
const QString ClearCacheQuestion = QStringLiteral("确定要清空图像缓存文件吗?");
const QString CacheSizeText = QStringLiteral("当前图像缓存大小: ");
const QString EmptyCacheSize = QStringLiteral("0 KB");
const QString MeasuringCache = QStringLiteral("正在计算...");
const QString FileTypeHint = QStringLiteral("输入要添加的扩展名");

// The open dialog's filter: programs. "*.exe" is how the filter names them;
// the utility library lists the files the user may run, as a program here
// has no extension.
QString programFilter()
{
    // A NUL character parts the description from the pattern, as in the filter strings of the
    // Windows open dialog.
    return QStringLiteral("所有程序") + QChar(0) + QStringLiteral("*.exe");
}

// The caption tables may hold null for a control without text; it becomes an empty string.
QString text(const char16_t *s)
{
    return s ? QString::fromUtf16(s) : QString();
}

// The style of the tab row: the application's, with less room beside each
// caption.
class NarrowTabs final : public QProxyStyle {
public:
    // Halves only the horizontal space of a tab, in whole pixels (25 becomes 12); other metrics
    // pass through unchanged.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

// Thrown when an action needs an object that neither the caller nor Brantel supplied. The message
// reaches the user through guarded or, while the dialog is being built, through showSettings.
com::Error missingService(const char *name)
{
    return com::Error::basic(429, QStringLiteral("无法使用工具库Brantel的%1对象。").arg(QLatin1String(name)),
                             QStringLiteral("Sketra"));
}

} // namespace

// ---- Building ---------------------------------------------------------------

FormSetting::FormSetting(const SettingServices &services, QWidget *parent)
    : QDialog(parent), m_services(services), m_sizeWalk(services.cacheSize)
{
    // Services the caller passed take precedence; only the missing ones come from Brantel. Without
    // Brantel they stay null, and the dialog still opens as long as nothing needs them.
    if (const com::ComPtr<brantel::_Brantel> &root = m_services.state.Brantel) {
        if (!m_services.file)
            m_services.file = root->File();
        if (!m_services.text)
            m_services.text = root->qxString();
        if (!m_services.dialogs)
            m_services.dialogs = root->CommonDialog();
    }
    setObjectName(QStringLiteral("FormSetting"));
    setWindowTitle(Caption);
    ui::makeFixedDialog(*this);
    setModal(true);
    buildLayout();
    setFixedSize(DialogWidth, DialogHeight);
    // Comes last because it fills controls that buildLayout creates. It can throw, for example
    // from file() when a cache folder is set and there is no File object; showSettings catches
    // that.
    load();
}

FormSetting::~FormSetting() = default;

// Pages and controls come from the tables settingTabs() and settingControls(): a new control needs
// a row there, and a case in makeControl only when its kind is new or a member must point to it.
void FormSetting::buildLayout()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTABSetting"));
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setElideMode(Qt::ElideNone);
    // Six captions in one row across the fixed width.
    auto *tabStyle = new NarrowTabs;
    // setStyle does not take ownership, so the tab bar is made the style's parent and deletes it.
    tabStyle->setParent(m_tabs->tabBar());
    m_tabs->tabBar()->setStyle(tabStyle);
    std::vector<QGridLayout *> grids;
    for (size_t i = 0; i < settingTabs().size(); ++i) {
        const SettingTab &tab = settingTabs()[i];
        auto *page = new QWidget;
        page->setObjectName(QStringLiteral("Picture%1").arg(i + 1));
        auto *frame = new QGroupBox(text(tab.frame), page);
        frame->setObjectName(QStringLiteral("Frame%1").arg(i + 1));
        auto *grid = new QGridLayout(frame);
        // A negative column means that no column of this tab stretches.
        if (tab.stretchColumn >= 0)
            grid->setColumnStretch(tab.stretchColumn, 1);
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(6, 4, 6, 4);
        pageLayout->addWidget(frame);
        m_tabs->addTab(page, text(tab.caption));
        grids.push_back(grid);
    }
    for (const SettingControlRow &row : settingControls()) {
        QGridLayout *grid = grids[size_t(row.tab)];
        QWidget *control = makeControl(row, grid->parentWidget());
        // Filed under the control's enum value, which is how button() and the enabling code find
        // it later.
        m_controls[size_t(row.control)] = control;
        grid->addWidget(control, row.row, row.column, 1, row.span, row.align);
    }
    // The controls keep to the top of their frame.
    for (QGridLayout *grid : grids)
        grid->setRowStretch(grid->rowCount(), 1);
    // Connected after the controls are made, so that tabClicked finds m_fileTypes in place.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) { tabClicked(tab); });

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("CommandOK"));
    m_ok->setDefault(true);
    // CommandOK_Click can throw, so it runs through guarded, as the other buttons' actions do.
    connect(m_ok, &QPushButton::clicked, this, [this] { guarded([this] { CommandOK_Click(); }); });
    m_quit = new QPushButton(QStringLiteral("退出"), this);
    m_quit->setObjectName(QStringLiteral("CommandQuit"));
    m_quit->setAutoDefault(false);
    // Leaves without storing anything. A cache cleared meanwhile stays cleared, since clearCache
    // acts at once.
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_quit);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
}

// Makes the widget for one table row and keeps a typed pointer to those the dialog reads or
// changes later. In the branches that tell controls apart by name, the last else takes whatever is
// left, so a new text box, slider or check box needs a test of its own.
QWidget *FormSetting::makeControl(const SettingControlRow &row, QWidget *parent)
{
    const SettingControl c = row.control;
    QWidget *w = nullptr;
    switch (row.kind) {
    case ControlKind::Option: {
        auto *option = new QRadioButton(text(row.caption), parent);
        // The option controls must follow one another from OpenLastFolder in the order of
        // StartFolderMode, because the index becomes the mode here and startOptionClicked turns
        // the mode back into the control.
        const int index = int(c) - int(SettingControl::OpenLastFolder);
        m_options[size_t(index)] = option;
        // A click on the ticked option counts too: it enables "浏览.." again.
        connect(option, &QRadioButton::clicked, this, [this, index] { startOptionClicked(StartFolderMode(index)); });
        w = option;
        break;
    }
    case ControlKind::Text: {
        auto *box = new QLineEdit(parent);
        // Paths change only through the buttons beside the box, never by typing.
        box->setReadOnly(true);
        if (c == SettingControl::FixedFolder)
            m_fixedFolder = box;
        else if (c == SettingControl::Program)
            m_program = box;
        else
            m_cacheFolder = box;
        w = box;
        break;
    }
    case ControlKind::Button: {
        auto *button = new QPushButton(text(row.caption), parent);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, c] { guarded([this, c] { buttonClicked(c); }); });
        w = button;
        break;
    }
    case ControlKind::Label: {
        auto *label = new QLabel(text(row.caption), parent);
        if (c == SettingControl::ThumbSideText)
            m_thumbSideText = label;
        else if (c == SettingControl::PageSizeText)
            m_pageSizeText = label;
        else if (c == SettingControl::CacheSize)
            m_cacheSize = label;
        w = label;
        break;
    }
    case ControlKind::Slider: {
        // The handlers below keep this reference as long as the slider lives, so both range
        // functions must return an object that lasts, not a temporary.
        const SliderRange &range = c == SettingControl::ThumbSide ? thumbSideRange() : pageSizeRange();
        auto *slider = new QSlider(Qt::Horizontal, parent);
        slider->setRange(range.low, range.high);
        slider->setSingleStep(range.step);
        slider->setPageStep(range.step);
        slider->setTickInterval(range.step);
        slider->setTickPosition(QSlider::TicksBelow);
        // A drag stops on the steps only.
        connect(slider, &QSlider::actionTriggered, this, [slider, &range](int) {
            // Rounds to the nearest step. With low 100 and step 20, position 133 gives (33 + 10) /
            // 20 = 2 steps, so 140; position 127 gives 37 / 20 = 1 step, so 120. The signal comes
            // before the value is taken over from the slider position, so the corrected position
            // is the one that counts.
            const int steps = (slider->sliderPosition() - range.low + range.step / 2) / range.step;
            slider->setSliderPosition(range.low + steps * range.step);
        });
        connect(slider, &QSlider::valueChanged, this, [this, slider, &range, c] {
            // While load sets the stored values nothing counts as a change; load writes the labels
            // itself.
            if (m_loading)
                return;
            sliderMoved(slider, range);
            changed(c);
        });
        (c == SettingControl::ThumbSide ? m_thumbSide : m_pageSize) = slider;
        w = slider;
        break;
    }
    case ControlKind::Check: {
        auto *box = new QCheckBox(text(row.caption), parent);
        // As designed: thumbnails on their frame, not made again for a new side.
        box->setChecked(c == SettingControl::ThumbBack);
        // clicked reports the user's clicks only, not setChecked; load therefore calls changed
        // itself when a stored value differs from the designed one.
        connect(box, &QCheckBox::clicked, this, [this, c] { changed(c); });
        (c == SettingControl::ThumbBack ? m_thumbBack : m_thumbChange) = box;
        w = box;
        break;
    }
    case ControlKind::Combo: {
        m_fileTypes = new QComboBox(parent);
        m_fileTypes->setEditable(true);
        // Typed text enters the list only through addFileType, which checks it.
        m_fileTypes->setInsertPolicy(QComboBox::NoInsert);
        m_fileTypes->setFont(designedBoxFont(font()));
        m_fileTypes->lineEdit()->setPlaceholderText(FileTypeHint);
        m_fileTypes->setMaxVisibleItems(12);
        // activated is sent when the user picks an entry, not when the code changes the selection,
        // so filling or resetting the list does not arrive here.
        connect(m_fileTypes, &QComboBox::activated, this, [this, c] {
            fileTypeClicked();
            changed(c);
        });
        w = m_fileTypes;
        break;
    }
    }
    w->setObjectName(QLatin1String(row.name));
    w->setEnabled(row.startsEnabled);
    return w;
}

// Each action runs first and its result goes to changed, so a cancelled chooser or a refused file
// type does not enable OK under the WhenChanged rule. The two actions without a result report a
// change whenever they were clicked, even if the question about the cache was declined.
void FormSetting::buttonClicked(SettingControl c)
{
    switch (c) {
    case SettingControl::BrowseFixedFolder:
        changed(c, browseFolder(m_fixedFolder, FixedFolderTitle));
        break;
    case SettingControl::BrowseProgram:
        changed(c, browseProgram());
        break;
    case SettingControl::ClearProgram:
        changed(c, clearProgram());
        break;
    case SettingControl::BrowseCacheFolder:
        changed(c, browseFolder(m_cacheFolder, CacheFolderTitle));
        break;
    case SettingControl::ClearCache:
        clearCache();
        changed(c);
        break;
    case SettingControl::AddFileType:
        changed(c, addFileType());
        break;
    case SettingControl::DeleteFileType:
        changed(c, deleteFileType());
        break;
    case SettingControl::DefaultFileTypes:
        defaultFileTypes();
        changed(c);
        break;
    default:
        break;
    }
}

// Null when the control is not a push button.
QPushButton *FormSetting::button(SettingControl control) const
{
    return qobject_cast<QPushButton *>(m_controls[size_t(control)]);
}

void FormSetting::place()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    // Centred across and a little above the middle: on a screen of 1920 × 1080 at 0,0 this gives x
    // = 1503 / 2 = 751 and y = 817 / 2.2, cut to 371.
    move(s.x() + (s.width() - width()) / 2, s.y() + int((s.height() - height()) / 2.2));
}

// The controls' events: a failure is shown, never passed to the event loop.
void FormSetting::guarded(const std::function<void()> &action)
{
    try {
        action();
    } catch (const com::Error &e) {
        m_services.prompter.inform(ui::Icon::Critical, ErrorTitle, e.description, this);
    } catch (const std::exception &e) {
        m_services.prompter.inform(ui::Icon::Critical, ErrorTitle, com::errorText(e), this);
    }
}

// The way to the File object for code that cannot do without it: it throws instead of handing out
// a null reference.
brantel::_File &FormSetting::file()
{
    if (!m_services.file)
        throw missingService("File");
    return *m_services.file;
}

// ---- Load -------------------------------------------------------------------

void FormSetting::load()
{
    m_tabs->setCurrentIndex(0);
    // Disabled before the values are set, because setBox below may enable it again through
    // changed.
    m_ok->setEnabled(false);
    m_loading = true;
    place();

    const UserSettings &s = m_services.state.Settings;
    const int mode = int(s.OpenMode);
    // A stored mode outside the options ticks none of them.
    if (mode >= 0 && mode < int(m_options.size()))
        m_options[size_t(mode)]->setChecked(true);
    if (s.OpenMode == StartFolderMode::FixedFolder)
        showPath(*m_fixedFolder, s.OpenFolder);

    m_thumbSide->setValue(s.ThumbWidth);
    // Called directly because the slider's own handler returns while m_loading is set. The slider
    // holds its value within its range, so the label shows what the slider took, not necessarily
    // what was stored.
    sliderMoved(m_thumbSide, thumbSideRange());
    m_pageSize->setValue(s.PageSize);
    sliderMoved(m_pageSize, pageSizeRange());

    showPath(*m_fixedFolder, s.OpenFolder);
    showPath(*m_program, s.DwgProc);
    showPath(*m_cacheFolder, s.ThumbFolder);
    // Giving a box another value than its designed one is a click on it.
    const auto setBox = [this](QCheckBox *box, SettingControl control, bool on) {
        if (box->isChecked() == on)
            return;
        box->setChecked(on);
        changed(control);
    };
    setBox(m_thumbBack, SettingControl::ThumbBack, s.ThumbBack);
    setBox(m_thumbChange, SettingControl::ThumbChange, s.ThumbChange);

    fillFileTypes(fileTypeEntries(s.FilterFile));
    showCacheSize(s.ThumbFolder);

    // fillFileTypes has left the box empty, so this is the empty text and the first entry picked
    // counts as new in fileTypeClicked.
    m_lastFileType = m_fileTypes->currentText();
    m_loading = false;
}

// Shows the size of `folder` in two steps: a placeholder at once, then the total when the walk
// reports it. `emptied` is set by clearCache and affects only a total of zero.
void FormSetting::showCacheSize(const QString &folder, bool emptied)
{
    // A walk still under way for an earlier call must not write its total over this one's.
    m_sizeWalk.stop();
    if (folder.isEmpty() || !file().Exist(folder)) {
        m_measuring = false;
        m_cacheSize->setText(CacheSizeText + EmptyCacheSize);
        return;
    }
    // The dialog is there at once; the size follows.
    m_measuring = true;
    m_cacheSize->setText(CacheSizeText + MeasuringCache);
    m_sizeWalk.start(folder, this, [this, emptied](qint64 bytes) {
        m_measuring = false;
        // A cache emptied whole reads as one that is not there.
        if (emptied && bytes == 0) {
            m_cacheSize->setText(CacheSizeText + EmptyCacheSize);
            return;
        }
        bool useKB = false;
        m_cacheSize->setText(CacheSizeText + file().FileSize2String(com::Currency::fromUnits(bytes), useKB));
    });
}

// True only when the user pressed OK and CommandOK_Click found that the file list must be shown
// again. The constructor is inside the try block as well, so a dialog that cannot be built ends in
// a message and false.
bool FormSetting::showSettings(const SettingServices &services, QWidget *owner)
{
    try {
        FormSetting dialog(services, owner);
        return dialog.exec() == QDialog::Accepted && dialog.relistRequested();
    } catch (const com::Error &e) {
        services.prompter.inform(ui::Icon::Critical, ErrorTitle, e.description, owner);
    } catch (const std::exception &e) {
        services.prompter.inform(ui::Icon::Critical, ErrorTitle, com::errorText(e), owner);
    }
    return false;
}

// ---- The controls -------------------------------------------------------------

void FormSetting::changed(SettingControl control, bool didChange)
{
    // Enables takes no notice of didChange, WhenChanged needs it, and another rule leaves the
    // button alone. After load nothing disables OK again, even if the user puts the old value
    // back.
    const OkRule rule = settingControl(control).ok;
    if (rule == OkRule::Enables || (rule == OkRule::WhenChanged && didChange))
        m_ok->setEnabled(true);
}

void FormSetting::startOptionClicked(StartFolderMode mode)
{
    if (m_loading)
        return;
    QWidget *browse = m_controls[size_t(SettingControl::BrowseFixedFolder)];
    if (mode == StartFolderMode::FixedFolder) {
        browse->setEnabled(true);
        // The fixed folder as stored, not as last browsed to.
        showPath(*m_fixedFolder, storedText(m_services.store, Setting::OpenFolder));
        m_fixedFolder->setEnabled(true);
    } else {
        // The path stays readable in the disabled box, but CommandOK_Click stores it only in the
        // fixed-folder mode.
        browse->setEnabled(false);
        m_fixedFolder->setEnabled(false);
    }
    // The reverse of the index worked out in makeControl.
    changed(SettingControl(int(SettingControl::OpenLastFolder) + int(mode)));
}

void FormSetting::sliderMoved(QSlider *slider, const SliderRange &range)
{
    QLabel *label = slider == m_thumbSide ? m_thumbSideText : m_pageSizeText;
    label->setText(text(range.text) + QString::number(slider->value()));
}

// Puts the chosen folder into `box` and stores nothing; that waits for OK. False means the chooser
// was left without a choice and the box is untouched.
bool FormSetting::browseFolder(QLineEdit *box, const QString &title)
{
    if (!m_services.dialogs)
        throw missingService("CommonDialog");
    // The call gets a local copy, so the constant title cannot be changed through it.
    QString t = title;
    const QString chosen = m_services.dialogs->BrowseForFolder(qint32(winId()), t);
    if (chosen.isEmpty())
        return false;
    showPath(*box, folderPath(chosen));
    return true;
}

bool FormSetting::browseProgram()
{
    if (!m_services.dialogs)
        throw missingService("CommonDialog");
    const com::ComPtr<com::ICollection> chosen =
        m_services.dialogs->OpenFile(qint32(winId()), programFilter(), QString(), ProgramTitle, false);
    // A null or an empty collection both mean that no program was chosen.
    if (!chosen || chosen->Count() < 1)
        return false;
    // The collection counts from 1, so this is the first file chosen.
    showPath(*m_program, chosen->Item(1).toText());
    return true;
}

bool FormSetting::clearProgram()
{
    // Has to be read before the box is cleared. A box with nothing but blanks counts as already
    // empty, so clearing it is no change.
    const bool held = !trimBlanks(m_program->text()).isEmpty();
    m_program->clear();
    return held;
}

void FormSetting::clearCache()
{
    const ui::Prompt question{ui::Icon::None, QString(), ClearCacheQuestion, ui::Buttons::OkCancel, 0};
    // Anything but OK leaves the files and the size shown as they are.
    if (m_services.prompter.ask(question, this) != ui::Answer::Ok)
        return;
    BusyPointer busy;
    // The cache the program uses now, not the folder in the box.
    const QString &root = m_services.state.Settings.ThumbFolder;
    // Measured again either way: what could not be deleted still counts,
    // and what went no longer does.
    clearThumbnailCache(root);
    showCacheSize(root, true);
}

// ---- The file types -------------------------------------------------------------

QStringList FormSetting::fileTypes() const
{
    QStringList entries;
    for (int i = 0; i < m_fileTypes->count(); ++i)
        entries << m_fileTypes->itemText(i);
    return entries;
}

// Replaces the whole list. `sorted` grows in step with the combo box, so the position found in one
// is also right for the other: an entry that belongs before the first gets 0 and moves the rest
// down in both.
void FormSetting::fillFileTypes(const QStringList &entries)
{
    m_fileTypes->clear();
    QStringList sorted;
    for (const QString &entry : entries) {
        const qsizetype at = sortedPosition(sorted, entry);
        sorted.insert(at, entry);
        m_fileTypes->insertItem(int(at), entry);
    }
    // Qt selects the first entry put into an empty combo box, so the selection is taken away at
    // the end.
    showFileTypePrompt();
}

// Nothing selected, the box empty: it shows its hint.
void FormSetting::showFileTypePrompt()
{
    // Both steps are needed: the hint shows only while the edit field is empty, and without the
    // index of -1 the last entry would still count as current.
    m_fileTypes->setCurrentIndex(-1);
    m_fileTypes->setEditText(QString());
}

int FormSetting::selectedFileType() const
{
    // An entry is selected while the box shows it; typing leaves it.
    const int i = m_fileTypes->currentIndex();
    // With "*.dwg" picked and then shortened to "*.dw", currentIndex still names the entry, but
    // the texts differ and the result is -1; deleteFileType then removes nothing.
    return i >= 0 && m_fileTypes->itemText(i) == m_fileTypes->currentText() ? i : -1;
}

void FormSetting::fileTypeClicked()
{
    const QString t = m_fileTypes->currentText();
    // Picking the same entry again changes nothing, since its first pick has already enabled the
    // delete button.
    if (t == m_lastFileType)
        return;
    m_controls[size_t(SettingControl::DeleteFileType)]->setEnabled(true);
    m_lastFileType = t;
}

// Checks the typed text against the present list and inserts the pattern that newFileType makes of
// it. True only when an entry was added.
bool FormSetting::addFileType()
{
    if (!m_services.text)
        throw missingService("qxString");
    const QStringList entries = fileTypes();
    const NewFileType type = newFileType(m_fileTypes->currentText(), entries, *m_services.text);
    if (type.check != FileTypeCheck::Fine) {
        m_services.prompter.ask(fileTypePrompt(type.check), this);
        // The refused text stays in the box, ready to be corrected.
        m_fileTypes->setFocus();
        return false;
    }
    // `entries` was read before the insertion and matches the combo box entry for entry, so its
    // sorted position is the index to insert at.
    m_fileTypes->insertItem(int(sortedPosition(entries, type.pattern)), type.pattern);
    showFileTypePrompt();
    m_fileTypes->setFocus();
    return true;
}

bool FormSetting::deleteFileType()
{
    const int i = selectedFileType();
    if (i >= 0) {
        m_fileTypes->removeItem(i);
        // After a removal the combo box would move on to a neighbouring entry, and a second click
        // would delete that one too.
        showFileTypePrompt();
    }
    m_fileTypes->setFocus();
    return i >= 0;
}

// Drops the user's own types from the list shown; the stored list changes only with OK.
void FormSetting::defaultFileTypes()
{
    fillFileTypes(fileTypeEntries(defaultFilterFile()));
    m_fileTypes->setFocus();
}

void FormSetting::tabClicked(int tab)
{
    if (tab == FileTypesTab)
        m_fileTypes->setFocus();
}

// ---- OK ---------------------------------------------------------------------------

void FormSetting::storeSettings(const QList<Setting> &which)
{
    // A failure is noted, not thrown, so the remaining settings are still tried and
    // CommandOK_Click reports once at its end.
    if (!saveSettings(m_services.state.Settings, m_services.store, which))
        m_storeFailed = true;
}

// Copies the controls into the running program's settings and saves them group by group. If a step
// throws, what was stored before it stays stored, guarded shows the error and the dialog remains
// open.
void FormSetting::CommandOK_Click()
{
    AppState &state = m_services.state;
    UserSettings &s = state.Settings;
    m_storeFailed = false;

    // Every type deleted stores the empty text, which the next start reads
    // as the default list.
    s.FilterFile = filterFileText(fileTypes());
    storeSettings({Setting::FilterFile});

    // With no option ticked the mode keeps its former value.
    for (size_t i = 0; i < m_options.size(); ++i) {
        if (m_options[i]->isChecked())
            s.OpenMode = StartFolderMode(i);
    }
    storeSettings({Setting::OpenMode});
    // In the other modes the stored fixed folder is left as it was.
    if (s.OpenMode == StartFolderMode::FixedFolder) {
        s.OpenFolder = pathIn(*m_fixedFolder);
        storeSettings({Setting::OpenFolder});
    }

    s.ThumbFolder = pathIn(*m_cacheFolder);
    storeSettings({Setting::ThumbFolder});

    // Must stand before the assignments further down: once the settings hold the new values, these
    // comparisons would find no difference.
    bool relist = m_pageSize->value() != s.PageSize || m_thumbSide->value() != s.ThumbWidth
                  || m_thumbBack->isChecked() != s.ThumbBack;
    // When thumbnails have a frame and its bitmap exists, the frame is made anew at the slider's
    // size and a relist is asked for, even if no value changed.
    if (m_thumbBack->isChecked() && file().Exist(state.AppFolder + QLatin1String(workfiles::FrameBitmap))) {
        // A frame that cannot be made leaves thumbnails unmade, not the
        // settings unstored.
        makeScaledFrame(state.AppFolder, m_thumbSide->value());
        relist = true;
    }

    s.ThumbWidth = m_thumbSide->value();
    s.ThumbBack = m_thumbBack->isChecked();
    s.ThumbChange = m_thumbChange->isChecked();
    s.PageSize = m_pageSize->value();
    s.DwgProc = pathIn(*m_program);
    storeSettings({Setting::ThumbWidth, Setting::ThumbBack, Setting::ThumbChange, Setting::PageSize, Setting::DwgProc});

    // showSettings reads this through relistRequested after the dialog was accepted.
    m_relist = relist;
    // The dialog closes even so: the new values are already in force in state.Settings, and only
    // their saving was incomplete.
    if (m_storeFailed) {
        m_services.prompter.inform(ui::Icon::Critical, ErrorTitle,
                                   QStringLiteral("设置未能全部保存: ") + m_services.store.lastError(), this);
    }
    accept();
}

} // namespace sketra
