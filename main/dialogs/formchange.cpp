// SPDX-License-Identifier: MIT
#include "main/dialogs/formchange.h"

#include "main/app/busypointer.h"
#include "main/dialogs/dwgconversion.h"
#include "main/dialogs/pathbox.h"
#include "main/fileops/copyname.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/shownname.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/prompter.h"
#include "platform/ui/windowframe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace sketra {

namespace {

// The dialog's designed client area and, in list mode, its outer height,
// in twips; the title bar and borders take about this much of an outer
// height.
constexpr int DesignedWidth = 5910;
constexpr int DesignedHeight = 3585;
constexpr int ListModeHeight = 2880;
constexpr int FrameAllowance = 360;
constexpr double TwipsPerInch = 1440.0;
// Designed sizes and distances, in twips: the frames' width, the buttons,
// the progress bar, the buttons' top, the gap between the two columns, the
// two choices' indent and gap, the gap between the run's two texts in list
// mode.
constexpr int FrameWidth = 3855;
constexpr int ButtonWidth = 1335;
constexpr int ButtonHeight = 400;
constexpr int ProgressHeight = 255;
constexpr int ButtonsTop = 330;
constexpr int ColumnGap = 225;
constexpr int ChoiceIndent = 480;
constexpr int ChoiceGap = 240;
constexpr int CountsGap = 240;

const QString Caption = QStringLiteral(" 批量转换Dwg图");
const QString PickTitle = QStringLiteral("请选择文件夹");
const QString SameFolders = QStringLiteral("源目录与目标目录不能相同！");
const QString FoldersMissing = QStringLiteral("请先选择源目录和目标目录！");
const QString NoDrawings = QStringLiteral("该目录下没有DWG格式文件！");
const QString Converted = QStringLiteral("文件转换成功！");
// A run that had to leave files out says which, and never that it
// converted them.
const QString SomeConverted = QStringLiteral("已转换 %1 个文件。");
const QString NotConverted = QStringLiteral("以下 %1 个文件已不存在或不是文件，没有转换：");
// A run stopped by a drawing that could not be converted names that
// drawing (never only the file it was to be saved as, which was not made)
// and says what became of the others.
const QString FailedDrawing = QStringLiteral("以下文件没有转换：");
const QString NotReached = QStringLiteral("其后的 %1 个文件没有转换。");
constexpr int NamesListed = 10;

// The files left out because they were gone, as the closing lines list them.
void appendSkipped(QStringList &lines, const QStringList &skipped)
{
    if (skipped.isEmpty())
        return;
    lines << NotConverted.arg(skipped.size());
    for (int i = 0; i < skipped.size() && i < NamesListed; ++i)
        lines << filenames::shownText(skipped[i]);
    if (skipped.size() > NamesListed)
        lines << QStringLiteral("……");
}

// What a run that went through says: success only when every file was
// converted; else how many were and which were not.
ui::Prompt closingPrompt(int converted, const QStringList &skipped)
{
    if (skipped.isEmpty())
        return {ui::Icon::Information, QStringLiteral("信息"), Converted, ui::Buttons::Ok, 0};
    QStringList lines;
    if (converted > 0)
        lines << SomeConverted.arg(converted);
    appendSkipped(lines, skipped);
    return {ui::Icon::Exclamation, QStringLiteral("提示"), lines.join(u'\n'), ui::Buttons::Ok, 0};
}

// The reason without the name it ends in ("…：name") when that is the
// drawing, named above it already, or the file the drawing was to be saved
// as, which the failure never made.
QString reasonFor(const QString &reason, const QString &drawing, const QString &target)
{
    for (const QString &name : {target, drawing}) {
        // As shown, or as the text the control was handed.
        for (const QString &spelling : {filenames::shownText(name), name}) {
            const QString tail = QStringLiteral("：") + spelling;
            if (reason.endsWith(tail) && reason.size() > tail.size())
                return reason.chopped(tail.size());
        }
    }
    return reason;
}

struct RunFailure {
    int converted = 0;   // before the failing drawing
    QString drawing;     // the drawing that failed
    QString target;      // what it was to be saved as
    QString reason;      // the control's words, or ours
    int notReached = 0;  // drawings after it, not converted
    QStringList skipped; // drawings gone before their turn
};

// What a run stopped at `drawing` says: how many were converted before it,
// which drawing failed and why, how many after it were not reached, and
// which were left out because they were gone.
QString failureText(const RunFailure &failure)
{
    QStringList lines;
    if (failure.converted > 0)
        lines << SomeConverted.arg(failure.converted);
    lines << FailedDrawing << filenames::shownText(failure.drawing)
          << reasonFor(failure.reason, failure.drawing, failure.target);
    if (failure.notReached > 0)
        lines << NotReached.arg(failure.notReached);
    appendSkipped(lines, failure.skipped);
    return lines.join(u'\n');
}

QString withSlash(const QString &folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace

FormChange::FormChange(const ChangeServices &services, QWidget *parent)
    : QDialog(parent), m_services(services)
{
    setObjectName(QStringLiteral("FormChange"));
    // The caption as designed, its leading blank included.
    setWindowTitle(Caption);
    ui::makeFixedDialog(*this);
    buildLayout();
    fitSize(DesignedHeight);
    centre();
}

FormChange::~FormChange() = default;

int FormChange::px(int twips) const
{
    const double d = logicalDpiX();
    return int(std::lround(twips * (d > 0 ? d : 96.0) / TwipsPerInch));
}

// The designed places in twips become layouts with the designed sizes as
// their least: a box, a button or a text of the font in use is never
// squeezed below what it needs, and the dialog grows instead.
void FormChange::buildLayout()
{
    const char *frameTitles[] = {"源目录", "目标目录", "转换后格式"};
    for (int i = 0; i < 3; ++i)
        m_frames[size_t(i)] = new QGroupBox(QString::fromUtf8(frameTitles[i]), this);
    for (int i = 0; i < 2; ++i) {
        auto *row = new QHBoxLayout(m_frames[size_t(i)]);
        m_folders[size_t(i)] = new QLineEdit(m_frames[size_t(i)]);
        m_folders[size_t(i)]->setReadOnly(true);
        // Grey as designed; the folder stays legible while a run disables
        // the dialog.
        m_folders[size_t(i)]->setStyleSheet(
            QStringLiteral("QLineEdit { background-color: #C0C0C0; } QLineEdit:disabled { color: #404040; }"));
        m_browse[size_t(i)] = new QPushButton(QStringLiteral("浏览.."), m_frames[size_t(i)]);
        row->addWidget(m_folders[size_t(i)], 1);
        row->addWidget(m_browse[size_t(i)]);
        connect(m_browse[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    // Each set of choices is a group of its own: one choice of each, always.
    auto *releaseGroup = new QButtonGroup(this);
    auto *releases = new QHBoxLayout(m_frames[2]);
    for (size_t i = 0; i < std::size(TargetReleases); ++i) {
        m_releases[i] = new QRadioButton(QString::fromUtf8(TargetReleases[i].caption), m_frames[2]);
        releaseGroup->addButton(m_releases[i]);
        releases->addWidget(m_releases[i]);
    }
    m_releases[2]->setChecked(true);

    m_change = new QPushButton(QStringLiteral("转换"), this);
    m_quit = new QPushButton(QStringLiteral("退出"), this);
    for (QPushButton *b : {m_change, m_quit})
        b->setMinimumSize(QSize(px(ButtonWidth), px(ButtonHeight)).expandedTo(b->minimumSizeHint()));
    m_extents = new QCheckBox(QStringLiteral("转换前先最大化"), this);
    m_extents->setChecked(true);
    auto *modeGroup = new QButtonGroup(this);
    m_replaceModes[0] = new QRadioButton(QStringLiteral("自动重命名"), this);
    m_replaceModes[1] = new QRadioButton(QStringLiteral("替换原文件"), this);
    for (QRadioButton *r : m_replaceModes)
        modeGroup->addButton(r);
    m_replaceModes[0]->setChecked(true);
    m_progress = new QProgressBar(this);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(px(ProgressHeight));
    m_total = new QLabel(this);
    m_current = new QLabel(this);
    connect(m_change, &QPushButton::clicked, this, &FormChange::CommandChange_Click);
    connect(m_quit, &QPushButton::clicked, this, &FormChange::CommandQuit_Click);

    // What shows only during a run keeps its place meanwhile, so the
    // dialog does not change its layout when a run starts.
    for (QWidget *w : {static_cast<QWidget *>(m_progress), static_cast<QWidget *>(m_total),
                       static_cast<QWidget *>(m_current)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
        w->hide();
    }

    // Left: the source, the release (in list mode the two choices under
    // it), the target, the progress. Right: the two buttons, the zoom
    // switch and, in folder mode, the run's two texts.
    m_counts = new QHBoxLayout;
    auto *choices = new QHBoxLayout;
    choices->addSpacing(px(ChoiceIndent));
    choices->addWidget(m_replaceModes[0]);
    choices->addSpacing(px(ChoiceGap));
    choices->addWidget(m_replaceModes[1]);
    choices->addStretch(1);
    auto *left = new QVBoxLayout;
    left->addLayout(m_counts);
    left->addWidget(m_frames[0]);
    left->addWidget(m_frames[2]);
    left->addLayout(choices);
    left->addWidget(m_frames[1]);
    left->addWidget(m_progress);
    left->addStretch(1);
    // The frames' designed width, as the least.
    left->addItem(new QSpacerItem(px(FrameWidth), 0, QSizePolicy::Fixed, QSizePolicy::Minimum));

    m_right = new QVBoxLayout;
    m_right->addSpacing(px(ButtonsTop));
    m_right->addWidget(m_change);
    m_right->addWidget(m_quit);
    m_right->addSpacing(px(ButtonHeight) / 2);
    m_right->addWidget(m_extents);
    m_right->addStretch(1);
    m_right->addWidget(m_total);
    m_right->addWidget(m_current);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addSpacing(px(ColumnGap));
    layout->addLayout(m_right);

    // Only list mode replaces or renames.
    for (QRadioButton *r : m_replaceModes)
        r->hide();
}

// The dialog's size: the designed one (its height in twips), or more where
// the texts of the font in use need it.
void FormChange::fitSize(int designedHeight)
{
    layout()->activate();
    const QSize least = layout()->totalMinimumSize();
    setFixedSize(std::max(px(DesignedWidth), least.width()), std::max(px(designedHeight), least.height()));
}

void FormChange::centre()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    const QSize outer = frameGeometry().size().expandedTo(size());
    move(s.left() + (s.width() - outer.width()) / 2, s.top() + int((s.height() - outer.height()) / 2.2));
}

bool FormChange::showFolderMode(const ChangeServices &services, QWidget *owner)
{
    FormChange dialog(services, owner);
    dialog.exec();
    return dialog.relistOnUnload();
}

bool FormChange::ShowForm(const ChangeServices &services, const QStringList &files, QWidget *owner)
{
    FormChange dialog(services, owner);
    dialog.setListMode(files);
    dialog.exec();
    return dialog.relistOnUnload();
}

// List mode: no folders; the count of files and the file in hand above the
// release, the two choices under it.
void FormChange::setListMode(const QStringList &files)
{
    m_files = files;
    m_listMode = true;
    m_frames[0]->hide();
    m_frames[1]->hide();
    m_right->removeWidget(m_total);
    m_right->removeWidget(m_current);
    m_counts->addWidget(m_total);
    m_counts->addSpacing(px(CountsGap));
    m_counts->addWidget(m_current);
    m_counts->addStretch(1);
    m_total->setText(QStringLiteral("总共 %1个Dwg文件").arg(files.size()));
    m_total->show();
    for (QRadioButton *r : m_replaceModes)
        r->show();
    fitSize(ListModeHeight - FrameAllowance);
    centre();
}

// ---- Buttons ---------------------------------------------------------------------------

void FormChange::Command1_Click(int index)
{
    const QString folder = m_services.dialogs.chooseFolder(PickTitle, folderIn(index), this);
    if (folder.isEmpty())
        return;
    // The box shows the folder as every name is shown; the folder itself,
    // its bytes kept, is what a run reads and writes. A long path shows its
    // end, the folder's own name; the whole path is the box's tool tip.
    showPath(*m_folders[size_t(index)], folder);
}

QString FormChange::folderIn(int index) const
{
    return pathIn(*m_folders[size_t(index)]);
}

void FormChange::CommandQuit_Click()
{
    if (m_running)
        return;
    m_files.clear();
    QDialog::reject();
}

void FormChange::reject()
{
    CommandQuit_Click();
}

void FormChange::CommandChange_Click()
{
    if (m_running)
        return;
    if (m_listMode)
        runListMode();
    else
        runFolderMode();
}

// ---- Runs ------------------------------------------------------------------------------

qint32 FormChange::releaseCode() const
{
    for (size_t i = 0; i < m_releases.size(); ++i)
        if (m_releases[i]->isChecked())
            return TargetReleases[i].code;
    return TargetReleases[std::size(TargetReleases) - 1].code;
}

void FormChange::yield()
{
    if (m_services.yield)
        m_services.yield();
    else
        QCoreApplication::processEvents();
}

bool FormChange::ensureControl(QString &error)
{
    if (!m_control.isNull())
        return true;
    NewViewerControl made = makeViewerControl(m_services.makeControl);
    m_control = std::move(made.control);
    if (m_control.isNull())
        error = made.error;
    return !m_control.isNull();
}

bool FormChange::convert(const QString &source, const QString &target, QString &error)
{
    if (!ensureControl(error))
        return false;
    if (!m_control.load(source)) {
        error = m_control.lastError();
        return false;
    }
    if (m_extents->isChecked() && !m_control.setMode(ViewerControl::Mode::ZoomExtents)) {
        error = m_control.lastError();
        return false;
    }
    return saveDwgWhole(m_control, target, releaseCode(), error);
}

void FormChange::startRun(int count)
{
    m_progress->setRange(0, count);
    m_progress->setValue(0);
    m_progress->show();
    m_total->setText(QStringLiteral("一共 %1 个文件").arg(count));
    m_total->show();
    m_current->show();
    yield();
}

void FormChange::step(int index)
{
    m_current->setText(QStringLiteral("转换到第 %1 个").arg(index + 1));
    m_progress->setValue(index + 1);
    yield();
}

void FormChange::endRun()
{
    m_total->hide();
    m_current->hide();
    m_progress->hide();
}

void FormChange::errorEnd(BusyPointer &pointer, const QString &text)
{
    m_running = false;
    pointer.restore();
    endRun();
    setEnabled(true);
    m_services.prompter.inform(ui::Icon::Critical, QStringLiteral("错误"), text, this);
}

// The run itself, the same in both modes: the progress, the drawings gone
// since they were listed or selected, the stop at the first drawing that
// fails and the closing message. The mode's own part is what a drawing is
// saved as.
bool FormChange::convertAll(const QStringList &drawings, BusyPointer &pointer, const ConvertOne &convertOne)
{
    startRun(int(drawings.size()));
    int converted = 0;
    QStringList skipped;
    for (int i = 0; i < drawings.size(); ++i) {
        step(i);
        const QString &drawing = drawings[i];
        // An empty entry of a selection is none. A drawing is reached by its
        // name's bytes: one named in GBK is a file like any other. One gone
        // since it was listed or selected is left out, and said so.
        if (drawing.isEmpty())
            continue;
        if (!filenames::isFile(drawing)) {
            skipped << drawing;
            continue;
        }
        QString target;
        QString error;
        if (!convertOne(i, target, error)) {
            const auto notReached = std::count_if(drawings.begin() + i + 1, drawings.end(),
                                                  [](const QString &d) { return !d.isEmpty(); });
            errorEnd(pointer, failureText({converted, drawing, target, error, int(notReached), skipped}));
            return false;
        }
        ++converted;
    }
    endRun();
    m_running = false;
    pointer.restore();
    m_services.prompter.ask(closingPrompt(converted, skipped), this);
    setEnabled(true);
    return true;
}

// Source and target are compared as the folders they name, so that no
// spelling of the source folder makes a save write onto the drawing being
// read; an empty box names no folder at all.
void FormChange::runFolderMode()
{
    const QString sourceText = folderIn(0);
    const QString targetText = folderIn(1);
    if (sameFolder(targetText, sourceText)) {
        m_services.prompter.inform(ui::Icon::Exclamation, QStringLiteral("警告"), SameFolders, this);
        return;
    }
    if (sourceText.isEmpty() || targetText.isEmpty()) {
        m_services.prompter.inform(ui::Icon::Exclamation, QStringLiteral("警告"), FoldersMissing, this);
        return;
    }
    QPointer<FormChange> self(this);
    m_running = true;
    BusyPointer pointer;
    yield();
    if (!self)
        return;
    setEnabled(false);
    const QString source = withSlash(sourceText);
    const QString target = withSlash(targetText);
    const std::optional<QStringList> names = dwgFilesIn(sourceText);
    if (!names) {
        errorEnd(pointer, QStringLiteral("无法读取文件夹：%1").arg(filenames::shownText(sourceText)));
        return;
    }
    if (names->isEmpty()) {
        m_running = false;
        pointer.restore();
        m_services.prompter.inform(ui::Icon::Exclamation, QStringLiteral("提示"), NoDrawings, this);
        setEnabled(true);
        m_progress->hide();
        return;
    }
    QStringList drawings;
    for (const QString &name : *names)
        drawings << source + name;
    // Each under its own name in the target folder; the dialog stays for
    // another run.
    convertAll(drawings, pointer, [&](int i, QString &saveAs, QString &error) {
        saveAs = target + names->at(i);
        return convert(drawings[i], saveAs, error);
    });
}

void FormChange::runListMode()
{
    m_running = true;
    BusyPointer pointer;
    setEnabled(false);
    const QStringList files = m_files;
    // Each replaced, or a copy beside it under a new name, which has the
    // folder page listed again; the dialog closes after a run that went
    // through.
    const bool wentThrough = convertAll(files, pointer, [&](int i, QString &saveAs, QString &error) {
        const QString &entry = files[i];
        if (m_replaceModes[1]->isChecked()) {
            saveAs = entry;
            return convert(entry, entry, error);
        }
        saveAs = fileops::CopyName(entry);
        if (saveAs.isEmpty()) {
            error = QStringLiteral("无法为文件取副本的名称：%1").arg(filenames::shownText(entry));
            return false;
        }
        if (!convert(entry, saveAs, error))
            return false;
        if (filenames::factsOf(saveAs))
            m_relist = true;
        return true;
    });
    if (wentThrough)
        accept();
}

} // namespace sketra
