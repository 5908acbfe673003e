// SPDX-License-Identifier: MIT
#include "main/dialogs/formproperty.h"

#include "main/app/attributes.h"
#include "main/app/busypointer.h"
#include "main/app/folderpath.h"
#include "main/app/sqltext.h"
#include "main/browser/pageservices.h"
#include "main/browser/shellservices.h"
#include "main/catalogue/attributeclipboard.h"
#include "main/catalogue/catalogue.h"
#include "main/catalogue/dwgversion.h"
#include "main/catalogue/record.h"
#include "main/dialogs/dialogframe.h"
#include "main/fileops/newname.h"
#include "main/fileops/renamefile.h"
#include "platform/com/error.h"
#include "platform/com/variant.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/infotext.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filetype.h"
#include "platform/filenames/shownname.h"
#include "platform/fileoperation/fileoperation.h"
#include "platform/ui/prompter.h"
#include "platform/ui/windowframe.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>
#include <optional>

namespace sketra {

namespace {

using brantel::FileAttribConstants;
using brantel::TimeTypeConstants;
using catalogue::Column;

// 5220 × 5835 twips: the least the dialog takes.
constexpr int DialogWidth = 348;
constexpr int DialogHeight = 389;

const QColor MarkingColour(255, 0, 0);
const QColor TextColour(0, 0, 0);
const QString NotDwgText = QStringLiteral("非AutoCAD格式文件");
const QString ErrorTitle = QStringLiteral("错误");

// The file page's label rows, top to bottom; a line is drawn after a row
// that ends a block.
struct InfoRow {
    const char16_t *label;
    bool blue;
    bool endsBlock;
};
// clang-format off
constexpr InfoRow InfoRows[] = {
    // label             blue   ends block
    {u"文件类型:",       false, false},
    {u"AutoCAD版本:",    true,  true},
    {u"位置:",           false, false},
    {u"大小:",           false, true},
    {u"创建时间:",       false, false},
    {u"修改时间:",       false, false},
    {u"访问时间:",       false, true},
};
// clang-format on

// The attribute boxes: their captions, the attribute each holds and the
// bit each shows.
struct AttributeBox {
    const char16_t *caption;
    FileAttribConstants bit;
};
// clang-format off
constexpr AttributeBox AttributeBoxes[] = {
    {u"只读(&R)", FileAttribConstants::ReadOnly},
    {u"存档(&I)", FileAttribConstants::Archive},
    {u"隐藏(&H)", FileAttribConstants::Hidden},
};
// clang-format on
constexpr int HiddenBox = 2;

// The catalogue page's rows, top to bottom in list order: the attribute,
// the box of Text3 that holds it (the date picker for the issue date) and
// the box's lines. Box i holds the attribute of clipboard position i.
constexpr int DateRow = -1;
struct CatalogueRow {
    int number;
    int box;
    int lines;
};
constexpr std::array<CatalogueRow, AttributeCount> catalogueRows()
{
    std::array<CatalogueRow, AttributeCount> rows{};
    for (size_t i = 0; i < rows.size(); ++i) {
        const int n = AttributeListOrder[i];
        rows[i] = {n, n == IssueDateAttribute ? DateRow : attribute(n).clipboardPosition,
                   n == DescriptionAttribute ? 3 : 1};
    }
    return rows;
}
constexpr std::array<CatalogueRow, AttributeCount> CatalogueRows = catalogueRows();

// The column of box i.
Column columnOfBox(int box)
{
    return catalogue::attributeColumn(AttributeClipboardOrder[size_t(box)]);
}

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

QFrame *etchedLine(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The issue date as the table holds it, back into a date; a text that is
// no date gives none.
std::optional<QDate> storedDate(const QString &value)
{
    for (const char *format : {"yyyy-MM-dd", "yyyy-M-d", "yyyy/M/d"}) {
        const QDate d = QDate::fromString(value.trimmed(), QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

} // namespace

// ---- Building ---------------------------------------------------------------

FormProperty::FormProperty(const PropertyServices &services, const QString &path, QWidget *parent)
    : QDialog(parent), m_services(services), m_target(path), m_file(services.file)
{
    if (!m_file && services.state.Brantel)
        m_file = services.state.Brantel->File();
    setObjectName(QStringLiteral("FormProperty"));
    setWindowTitle(QStringLiteral("属性"));
    ui::makeFixedDialog(*this);
    setModal(true);
    buildLayout();
}

FormProperty::~FormProperty() = default;

void FormProperty::buildLayout()
{
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    m_tabs->addTab(buildFilePage(), QStringLiteral("常规  "));
    m_tabs->addTab(buildCataloguePage(), QStringLiteral("专业属性"));
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });

    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setObjectName(QStringLiteral("CommandOK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &FormProperty::CommandOK_Click);
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("CommandCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_apply = new QPushButton(QStringLiteral("应用"), this);
    m_apply->setObjectName(QStringLiteral("CommandApply"));
    m_apply->setAutoDefault(false);
    m_apply->setEnabled(false);
    connect(m_apply, &QPushButton::clicked, this, [this] { CommandApply_Click(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_apply);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttons);
}

QWidget *FormProperty::buildFilePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("PicboxFile"));
    auto *grid = new QGridLayout(page);
    int row = 0;

    m_icon = new QLabel(page);
    m_icon->setObjectName(QStringLiteral("Picture1"));
    m_icon->setFixedSize(ThemeTypeIcons::LargeSide, ThemeTypeIcons::LargeSide);
    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("Text1"));
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_apply->setEnabled(true); });
    grid->addWidget(m_icon, row, 0);
    grid->addWidget(m_name, row++, 1);
    grid->addWidget(etchedLine(page), row++, 0, 1, 2);

    for (size_t i = 0; i < std::size(InfoRows); ++i) {
        const InfoRow &r = InfoRows[i];
        auto *label = new QLabel(text(r.label), page);
        // Read-only and borderless on the button face: it reads as a label,
        // and a long folder takes a line more rather than being cut.
        auto *value = new controls::InfoText(page);
        value->setObjectName(QStringLiteral("Text2(%1)").arg(i));
        if (r.blue) {
            QPalette lp = label->palette();
            lp.setColor(QPalette::WindowText, Qt::blue);
            label->setPalette(lp);
            value->setTextColor(Qt::blue);
        }
        m_info[i] = value;
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(value, row++, 1);
        if (r.endsBlock)
            grid->addWidget(etchedLine(page), row++, 0, 1, 2);
    }

    auto *boxes = new QHBoxLayout;
    for (size_t i = 0; i < std::size(AttributeBoxes); ++i) {
        auto *box = new QCheckBox(text(AttributeBoxes[i].caption), page);
        box->setObjectName(QStringLiteral("Check1(%1)").arg(i));
        connect(box, &QCheckBox::clicked, this, [this] { m_apply->setEnabled(true); });
        m_attributes[i] = box;
        boxes->addWidget(box);
    }
    // A file is hidden here when its name begins with a dot: the box follows
    // the name and is changed by renaming.
    m_attributes[HiddenBox]->setEnabled(false);
    boxes->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("属性:"), page), row, 0);
    grid->addLayout(boxes, row++, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget *FormProperty::buildCataloguePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Picture2"));
    auto *grid = new QGridLayout(page);
    grid->setVerticalSpacing(3);
    int row = 0;

    auto *top = new QHBoxLayout;
    auto *image = new QLabel(page);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
    top->addWidget(image);
    auto *hint = new QLabel(QStringLiteral("按 Ctrl 键选择复制对象"), page);
    hint->setObjectName(QStringLiteral("Label12"));
    top->addWidget(hint, 1);
    m_copy = new QPushButton(QStringLiteral("复制"), page);
    m_copy->setObjectName(QStringLiteral("Command1"));
    m_copy->setAutoDefault(false);
    m_copy->setEnabled(false);
    connect(m_copy, &QPushButton::clicked, this, &FormProperty::Command1_Click);
    top->addWidget(m_copy);
    grid->addLayout(top, row++, 0, 1, 2);

    const int lineHeight = fontMetrics().lineSpacing();
    for (const CatalogueRow &r : CatalogueRows) {
        grid->addWidget(new QLabel(captionOf(r.number) + u':', page), row, 0, Qt::AlignTop);
        if (r.box == DateRow) {
            m_date = new controls::DatePicker(controls::DatePicker::Form::Plain, page);
            m_date->setObjectName(QStringLiteral("DTPicker1"));
            // Without a date the page shows none; the picker keeps today's
            // to offer.
            m_date->setValue(std::nullopt);
            connect(m_date, &controls::DatePicker::pressed, this, &FormProperty::onDatePressed);
            connect(m_date, &controls::DatePicker::changed, this, [this] { m_apply->setEnabled(true); });
            grid->addWidget(m_date, row++, 1);
            continue;
        }
        auto *box = new QPlainTextEdit(page);
        box->setObjectName(QStringLiteral("Text3(%1)").arg(r.box));
        box->setTabChangesFocus(true);
        box->setVerticalScrollBarPolicy(r.lines > 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->document()->setDocumentMargin(2);
        box->setFixedHeight(lineHeight * r.lines + 2 * box->frameWidth() + 6);
        box->viewport()->installEventFilter(this);
        connect(box, &QPlainTextEdit::textChanged, this, [this] { m_apply->setEnabled(true); });
        m_boxes[size_t(r.box)] = box;
        setBoxMarked(r.box, false);
        grid->addWidget(box, row++, 1);
    }
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

void FormProperty::place()
{
    placeDialog(*this, {DialogWidth, DialogHeight});
}

brantel::_File &FormProperty::file() const
{
    return *m_file;
}

// ---- The file page ----------------------------------------------------------

bool FormProperty::FormLoad()
{
    const QString target = m_target;
    m_tabs->setCurrentIndex(0);
    m_tabs->setTabVisible(1, true);
    place();

    if (!m_file) {
        showError(QStringLiteral("无法使用工具库Brantel的File对象。"));
        return false;
    }
    if (target.isEmpty() || !filenames::factsOf(target)) {
        showError(QStringLiteral("找不到文件 ") + target + QStringLiteral("，该文件可能已被移动或删除。"));
        return false;
    }
    BusyPointer busy;
    try {
        brantel::_File &f = file();
        const QString release = filenames::isDwgName(target) ? catalogue::GetDwgVersion(target) : NotDwgText;

        TypeIcons *icons = m_services.icons;
        ThemeTypeIcons themeIcons;
        if (!icons)
            icons = &themeIcons;
        m_icon->setPixmap(QPixmap::fromImage(icons->icon(target, false)));

        // The name and its folder as the user reads them (a GBK name
        // decoded); the dialog keeps the path itself in m_target.
        showName(filenames::shownText(fileNameOf(target)));
        setWindowTitle(m_name->text() + QStringLiteral(" 属性"));
        m_info[0]->setText(f.TypeName(target));
        m_info[1]->setText(release);
        m_info[2]->setText(filenames::shownText(folderOf(target)));

        const com::Currency size = f.Size(target);
        bool useKB = false;
        m_info[3]->setText(f.FileSize2String(size, useKB) + QStringLiteral(" (") + QString::number(size.units())
                           + QStringLiteral(" 字节)"));
        const TimeTypeConstants times[] = {TimeTypeConstants::CreationTime, TimeTypeConstants::LastWriteTime,
                                           TimeTypeConstants::LastAccessTime};
        for (int i = 0; i < 3; ++i)
            m_info[size_t(4 + i)]->setText(com::Variant(f.GetTime(target, times[i])).toText());
        ShowFileAttrib(qint32(f.GetAttrib(target)));
    } catch (const com::Error &e) {
        busy.restore();
        showError(e.description);
        return false;
    }
    for (controls::InfoText *box : m_info)
        box->moveCursor(QTextCursor::Start);
    m_apply->setEnabled(false);
    return true;
}

void FormProperty::ShowFileAttrib(qint32 attributes)
{
    for (size_t i = 0; i < std::size(AttributeBoxes); ++i)
        m_attributes[i]->setChecked((attributes & qint32(AttributeBoxes[i].bit)) != 0);
}

QString FormProperty::showProperties(const PropertyServices &services, const QString &path, QWidget *owner)
{
    FormProperty dialog(services, path, owner);
    if (!dialog.FormLoad())
        return {};
    dialog.exec();
    return dialog.target() != path ? dialog.target() : QString();
}

// ---- The catalogue page -----------------------------------------------------

void FormProperty::SSTab1_Click()
{
    if (m_cataloguePageLoaded)
        return;
    BusyPointer busy;
    try {
        readCataloguePage();
    } catch (const com::Error &e) {
        busy.restore();
        showError(e.description);
    } catch (const std::exception &e) {
        busy.restore();
        showError(com::errorText(e));
    }
}

bool FormProperty::readCataloguePage()
{
    const bool applyWasEnabled = m_apply->isEnabled();
    m_date->setValue(QDate::currentDate());

    AppState &state = m_services.state;
    catalogue::Catalogue c(state.ConnectionString, &state.LastSql);
    const std::optional<catalogue::Record> record = c.find(m_target, catalogue::Lookup::Properties);
    if (!record) {
        m_date->setValue(std::nullopt);
    } else {
        for (const CatalogueRow &r : CatalogueRows) {
            if (r.box != DateRow)
                m_boxes[size_t(r.box)]->setPlainText((*record)[catalogue::attributeColumn(r.number)]);
        }
        // A value that is no date leaves the date covered, so that it is
        // kept as it is unless the user gives a date.
        m_date->setValue(storedDate((*record)[Column::F9]));
    }
    if (!applyWasEnabled)
        m_apply->setEnabled(false);
    m_cataloguePageLoaded = true;
    return true;
}

bool FormProperty::HasCatalogData() const
{
    for (const QPlainTextEdit *box : m_boxes) {
        if (!trimBlanks(box->toPlainText()).isEmpty())
            return true;
    }
    return m_date->hasValue();
}

// ---- Marking for the copy -------------------------------------------------------

void FormProperty::setBoxMarked(int box, bool marked)
{
    m_marked[size_t(box)] = marked;
    QPlainTextEdit *edit = m_boxes[size_t(box)];
    QPalette p = edit->palette();
    p.setColor(QPalette::Active, QPalette::Text, marked ? MarkingColour : TextColour);
    p.setColor(QPalette::Inactive, QPalette::Text, marked ? MarkingColour : TextColour);
    edit->setPalette(p);
}

void FormProperty::setDateMarked(bool marked)
{
    m_dateMarked = marked;
    m_date->setTextColor(marked ? MarkingColour : TextColour);
    m_copy->setEnabled(marked);
}

bool FormProperty::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    int box = -1;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        if (m_boxes[i] && m_boxes[i]->viewport() == watched)
            box = int(i);
    }
    if (box < 0)
        return QDialog::eventFilter(watched, event);

    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (event->type() == QEvent::MouseButtonPress) {
        if (!m_boxes[size_t(box)]->toPlainText().isEmpty() && mouse->modifiers() == Qt::ControlModifier)
            setBoxMarked(box, !m_marked[size_t(box)]);
    } else {
        // Only the boxes count here, not the date.
        m_copy->setEnabled(std::find(m_marked.cbegin(), m_marked.cend(), true) != m_marked.cend());
    }
    return QDialog::eventFilter(watched, event);
}

void FormProperty::onDatePressed(Qt::MouseButton, Qt::KeyboardModifiers modifiers)
{
    // Pressing the picker shows its date, which then belongs to the record.
    if (!m_date->hasValue())
        m_date->setValue(m_date->date());
    m_apply->setEnabled(true);
    if (modifiers == Qt::ControlModifier)
        setDateMarked(!m_dateMarked);
}

void FormProperty::Command1_Click()
{
    catalogue::AttributeTexts &clipboard = m_services.state.AttributeClipboard;
    clipboard = {};
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        if (m_marked[i])
            clipboard[i] = m_boxes[i]->toPlainText();
    }
    if (m_dateMarked)
        clipboard[catalogue::IssueDatePosition] = m_date->text();
}

// ---- Apply, OK ------------------------------------------------------------------

void FormProperty::refuseName(const QString &title, const QString &text)
{
    m_services.prompter.inform(ui::Icon::Critical, title, text, this);
    m_tabs->setCurrentIndex(0);
    showName(filenames::shownText(fileNameOf(m_target)));
    m_name->selectAll();
    m_name->setFocus();
}

void FormProperty::showName(const QString &name)
{
    m_shownName = name;
    m_name->setText(name);
}

bool FormProperty::renameTo(const QString &typed)
{
    // A name left as the dialog showed it is no rename: it is neither checked
    // nor trimmed, so a file whose name no new name may have (a ":" in it, a
    // blank at its end) keeps it, and its record can still be saved.
    if (typed == m_shownName)
        return true;
    const QString newName = trimBlanks(typed);
    AppState &state = m_services.state;
    const QString oldPath = m_target;
    const QString folder = folderOf(oldPath);
    const QString newPath = folder + newName;

    switch (fileops::checkNewName(newName)) {
    case fileops::NameCheck::Forbidden: {
        const fileops::RenameMessage m = fileops::forbiddenNameMessage();
        refuseName(m.title, m.text);
        return false;
    }
    case fileops::NameCheck::Taken: {
        const fileops::RenameMessage m = fileops::nameTakenMessage(oldPath);
        refuseName(m.title, m.text);
        return false;
    }
    case fileops::NameCheck::Fine:
        break;
    }
    if (newPath == oldPath)
        return true;
    // The record follows the file within the rename (and, should the run
    // be killed in between, at the next start).
    std::optional<catalogue::Error> recordFailed;
    try {
        if (const int error = fileops::renameWithRecords(state.ConnectionString, &state.LastSql, oldPath, newPath)) {
            const fileops::RenameMessage m = fileops::renameFailedMessage(oldPath, error);
            refuseName(m.title, m.text);
            return false;
        }
    } catch (const catalogue::Error &e) {
        if (fileoperation::kindOf(newPath) == fileoperation::Kind::Missing)
            throw;
        recordFailed = e;
    }

    // The file has its new name: the dialog and the list follow.
    m_target = newPath;
    showName(newName);
    setWindowTitle(newName + QStringLiteral(" 属性"));
    m_attributes[HiddenBox]->setChecked(newName.startsWith(u'.'));
    if (recordFailed)
        throw *recordFailed;
    return true;
}

bool FormProperty::writeRecord()
{
    AppState &state = m_services.state;
    QList<catalogue::Assignment> values{
        {Column::Fid, 1}, {Column::Fname, m_target}, {Column::FPath, folderOf(m_target)}};
    for (int box = 0; box < 8; ++box)
        values.append({columnOfBox(box), m_boxes[size_t(box)]->toPlainText()});
    values.append({Column::F11, m_boxes[9]->toPlainText()});
    // Without a date shown, the stored one stays as it is.
    if (m_date->hasValue())
        values.append({Column::F9, catalogue::issueDateText(m_date->date())});
    values.append({Column::F10, m_boxes[8]->toPlainText()});
    catalogue::Catalogue c(state.ConnectionString, &state.LastSql);
    c.writeRecord(m_target, values);
    return true;
}

bool FormProperty::CommandApply_Click()
{
    BusyPointer busy;
    try {
        if (!renameTo(m_name->text()))
            return false;

        qint32 bits = 0;
        for (size_t i = 0; i < std::size(AttributeBoxes); ++i) {
            if (i != HiddenBox && m_attributes[i]->isChecked())
                bits |= qint32(AttributeBoxes[i].bit);
        }
        if (fileNameOf(m_target).startsWith(u'.'))
            bits |= qint32(FileAttribConstants::Hidden);
        // Attributes the file system refuses stay as they were.
        file().SetAttrib(m_target, FileAttribConstants(bits));

        if (m_cataloguePageLoaded && HasCatalogData())
            writeRecord();
    } catch (const com::Error &e) {
        busy.restore();
        showError(e.description);
        return false;
    } catch (const std::exception &e) {
        busy.restore();
        showError(com::errorText(e));
        return false;
    }
    m_apply->setEnabled(false);
    return true;
}

void FormProperty::CommandOK_Click()
{
    if (m_apply->isEnabled() && !CommandApply_Click())
        return;
    accept();
}

void FormProperty::showError(const QString &description)
{
    m_services.prompter.inform(ui::Icon::Critical, ErrorTitle, description, this);
}

} // namespace sketra
