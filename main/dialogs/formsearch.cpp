// SPDX-License-Identifier: MIT
#include "main/dialogs/formsearch.h"

#include "main/app/attributes.h"
#include "main/app/cuttext.h"
#include "main/app/sqltext.h"
#include "main/app/usersettings.h"
#include "main/catalogue/attributesearch.h"
#include "main/catalogue/catalogueerror.h"
#include "main/catalogue/namesearch.h"
#include "platform/com/error.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/folderview.h"
#include "platform/controls/treesight.h"
#include "platform/filenames/fileinfo.h"
#include "platform/settings/settings.h"
#include "platform/ui/prompter.h"
#include "platform/ui/windowframe.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include <exception>
#include <vector>

namespace sketra {

namespace {

// 9450 × 6240 twips.
constexpr int DialogWidth = 630;
// At 15 twips to the pixel, 9450 / 15 = 630 and 6240 / 15 = 416.
constexpr int DialogHeight = 416;

const QString SearchCaption = QStringLiteral("搜索");
const QString StopCaption = QStringLiteral("停止(&S)");
// The settings hold the last pattern under this exact spelling; with another one, patterns saved
// earlier would no longer be found.
const QString LastQuaryKey = QStringLiteral("LastQuary");

// Attribute box Text1(i) holds the attribute F(i + 1); the issue date has
// the two pickers in its place.
constexpr int boxOf(int number)
{
    return number - 1;
}

// The values remembered after LastQuary, in the order they are written: the
// attributes in list order, each box under its attribute's caption, the
// issue date's pickers under the caption followed by "1" and "2".
struct Remembered {
    QString key;
    int box;     // Text1 index, or -1
    int picker;  // DTPicker1 index, or -1
};
// loadRemembered and saveRemembered both walk this list, so a key and its control stay paired in
// both directions. Each entry has exactly one of box and picker set; the other is -1. The captions
// serve as keys, so a changed caption loses the value stored under the old one.
std::vector<Remembered> rememberedValues()
{
    std::vector<Remembered> values;
    for (int number : AttributeListOrder) {
        const QString caption = captionOf(number);
        if (number == IssueDateAttribute) {
            values.push_back({caption + u'1', -1, 0});
            values.push_back({caption + u'2', -1, 1});
        } else {
            values.push_back({caption, boxOf(number), -1});
        }
    }
    return values;
}

// The rows of the frame "专业属性包含:": an attribute on the left and one on
// the right, or the left one across the whole width (0 on the right). The
// issue date's row holds its two pickers, from and to.
struct FrameRow {
    int left;
    // On the issue date's row buildLayout tests only the left value, before it looks at this one.
    int right;
};
// clang-format off
constexpr FrameRow FrameRows[] = {
    {1,                  11},
    {2,                  3},
    {4,                  5},
    {7,                  0},
    {8,                  6},
    {IssueDateAttribute, IssueDateAttribute},
    {10,                 0},
};
// clang-format on

// The picker's remembered text back into a date; anything else is no date.
std::optional<QDate> rememberedDate(const QString &text)
{
    // Text in another form, or an impossible day such as 2023-02-30, gives an invalid QDate, and
    // the picker then starts without a date.
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (d.isValid())
        return d;
    return std::nullopt;
}

} // namespace

// mid(23) drops the statement's fixed head, so the count must follow any change in that head's
// length. A text of 23 characters or fewer leaves the brackets empty.
QString rejectedStatementText(const QString &lastSql)
{
    // Line feed before carriage return in each pair.
    return QStringLiteral("以下查询语句错误\n\r[") + lastSql.mid(23) + QStringLiteral("]\n\r\n\r")
           + QStringLiteral("输入值可能不合法!或者数据库版本太早!");
}

// ---- Load -------------------------------------------------------------------

FormSearch::FormSearch(const SearchServices &services, QWidget *parent)
    : QDialog(parent), m_services(services)
{
    setObjectName(QStringLiteral("FormSearch"));
    setWindowTitle(SearchCaption);
    ui::makeFixedDialog(*this);
    setModal(true);
    buildLayout();
    // The designed size, or more where the texts of the font in use need it.
    layout()->activate();
    // The larger value wins for width and height separately: a layout that needs 700 × 400 gives a
    // dialog of 700 × 416.
    setFixedSize(QSize(DialogWidth, DialogHeight).expandedTo(layout()->totalMinimumSize()));
    // Only after the size is fixed, because the position is worked out from width() and height().
    place();
    loadRemembered();
}

FormSearch::~FormSearch() = default;

// Builds the controls and enters each box and picker in m_boxes and m_pickers by its index;
// loadRemembered, saveRemembered and searchStatement reach them only through these arrays, so this
// has to run first.
void FormSearch::buildLayout()
{
    auto *tabs = new QTabWidget(this);
    auto *page = new QWidget(tabs);
    tabs->addTab(page, QStringLiteral("搜索条件"));

    m_folders = new controls::FolderView(controls::FolderView::Form::CheckBoxes, page);
    m_folders->setObjectName(QStringLiteral("FolderView1"));
    controls::keepCurrentInSightAcross(*m_folders->treeView());
    if (!m_services.rootFolder.isEmpty())
        m_folders->setRootFolder(m_services.rootFolder);
    // Ticks reach the search only by this route: onTick keeps m_checked in step with the tree, and
    // runSearch reads m_checked, not the tree.
    connect(m_folders, &controls::FolderView::checkChanged, this,
            [this](const controls::FolderItem &item) { onTick(item); });

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("文件名包含:"), page));
    m_pattern = new QComboBox(page);
    m_pattern->setObjectName(QStringLiteral("Combo1"));
    m_pattern->setEditable(true);
    // Enter in an editable combo box would otherwise add the typed text to the list.
    m_pattern->setInsertPolicy(QComboBox::NoInsert);
    right->addWidget(m_pattern);
    auto *hint = new QLabel(QStringLiteral("为了提高搜索效率，建议输入较准确的关键字"), page);
    hint->setWordWrap(true);
    right->addWidget(hint);

    auto *frame = new QGroupBox(QStringLiteral("专业属性包含:"), page);
    auto *grid = new QGridLayout(frame);
    auto picker = [&](int k) {
        auto *p = new controls::DatePicker(controls::DatePicker::Form::CheckBox, frame);
        p->setObjectName(QStringLiteral("DTPicker1(%1)").arg(k));
        m_pickers[size_t(k)] = p;
        return p;
    };
    auto box = [&](int number) {
        auto *b = new QLineEdit(frame);
        b->setObjectName(QStringLiteral("Text1(%1)").arg(boxOf(number)));
        m_boxes[size_t(boxOf(number))] = b;
        return b;
    };
    int row = 0;
    // Columns 0 and 2 hold the captions, 1 and 3 the controls. The date row is tested first, since
    // its right side is not 0 and it would otherwise fall into the two-box case.
    for (const FrameRow &r : FrameRows) {
        if (r.left == IssueDateAttribute) {
            grid->addWidget(new QLabel(captionOf(r.left) + QStringLiteral(": 从"), frame), row, 0);
            grid->addWidget(picker(0), row, 1);
            grid->addWidget(new QLabel(QStringLiteral("到"), frame), row, 2);
            grid->addWidget(picker(1), row, 3);
        } else if (r.right == 0) {
            grid->addWidget(new QLabel(captionOf(r.left) + u':', frame), row, 0);
            // One row high and three columns wide, so the box covers columns 1 to 3.
            grid->addWidget(box(r.left), row, 1, 1, 3);
        } else {
            grid->addWidget(new QLabel(captionOf(r.left) + u':', frame), row, 0);
            grid->addWidget(box(r.left), row, 1);
            grid->addWidget(new QLabel(captionOf(r.right) + u':', frame), row, 2);
            grid->addWidget(box(r.right), row, 3);
        }
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    right->addWidget(frame);
    right->addStretch(1);

    auto *pageLayout = new QHBoxLayout(page);
    pageLayout->addWidget(m_folders, 2);
    pageLayout->addLayout(right, 3);

    m_search = new QPushButton(SearchCaption, this);
    m_search->setObjectName(QStringLiteral("Command1"));
    // Enter in one of the boxes starts the search.
    m_search->setDefault(true);
    m_search->setAutoDefault(true);
    connect(m_search, &QPushButton::clicked, this, &FormSearch::Command1_Click);
    m_exit = new QPushButton(QStringLiteral("退出"), this);
    m_exit->setObjectName(QStringLiteral("Command2"));
    // Otherwise the focus on this button would make it the default one, and Enter would close the
    // dialog.
    m_exit->setAutoDefault(false);
    connect(m_exit, &QPushButton::clicked, this, &FormSearch::Command2_Click);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_search);
    buttons->addWidget(m_exit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
}

void FormSearch::place()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // At the right edge of the screen.
    const QRect s = screen->geometry();
    // Dividing by 2.2 puts the dialog a little above the middle. On a screen of 1920 × 1080 at 0,0
    // with the designed size, x is 1920 - 630 = 1290 and y is 664 / 2.2, cut to 301, where the
    // middle would be 332.
    move(s.x() + s.width() - width(), s.y() + int((s.height() - height()) / 2.2));
}

// Runs once for each dialog object, from the constructor. A dialog that was only hidden after a
// search therefore keeps what the user typed, and a newly made one starts from the store.
void FormSearch::loadRemembered()
{
    const QString app = QLatin1String(SettingsApp);
    const QString section = QLatin1String(SettingsSection);
    settings::Store &store = m_services.store;

    const QString last = store.get(app, section, LastQuaryKey);
    for (const Remembered &r : rememberedValues()) {
        const QString value = store.get(app, section, r.key);
        if (r.box >= 0) {
            m_boxes[size_t(r.box)]->setText(value);
        } else {
            // Unticked, a picker offers today when it is ticked.
            controls::DatePicker *picker = m_pickers[size_t(r.picker)];
            picker->setValue(QDate::currentDate());
            picker->setValue(value.isEmpty() ? std::nullopt : rememberedDate(value));
        }
    }

    if (!last.isEmpty())
        m_pattern->addItem(last);
    m_pattern->addItem(QStringLiteral("*.dwg"));
    m_pattern->addItem(QStringLiteral("*.*"));
    // The first entry is the remembered pattern or, when none is stored, "*.dwg".
    m_pattern->setCurrentIndex(0);

    // Ticks are not remembered between dialogs, so the list starts empty like the new tree.
    m_checked.clear();
    if (!m_services.state.CurrentFolder.isEmpty())
        m_folders->selectPath(m_services.state.CurrentFolder);
}

// Called by runSearch only once the conditions had a match (or none were set) and there are
// folders to scan; a search that ends earlier leaves the stored values as they were.
void FormSearch::saveRemembered(const QString &pattern)
{
    // A value that cannot be stored is only not remembered: the search goes
    // on all the same.
    const QString app = QLatin1String(SettingsApp);
    const QString section = QLatin1String(SettingsSection);
    settings::Store &store = m_services.store;
    store.save(app, section, LastQuaryKey, pattern);
    for (const Remembered &r : rememberedValues()) {
        // Boxes are stored without their outer blanks. For a picker, an empty text is what
        // loadRemembered reads back as no date.
        const QString value = r.box >= 0 ? trimBlanks(m_boxes[size_t(r.box)]->text())
                                         : m_pickers[size_t(r.picker)]->text();
        store.save(app, section, r.key, value);
    }
}

// ---- Showing and unloading --------------------------------------------------

void FormSearch::showSearch(QPointer<FormSearch> &slot, const SearchServices &services, QWidget *owner)
{
    // The QPointer turns null when the dialog is destroyed, so this test also covers a dialog that
    // went with its owner.
    if (!slot)
        slot = new FormSearch(services, owner);
    // Returns when the dialog is hidden as well as when it is rejected: the hide() at the end of
    // runSearch comes back here with m_unloadRequested unset, and the dialog stays in the slot for
    // the next call.
    slot->exec();
    // The slot is tested again because the dialog may have been destroyed while exec ran its event
    // loop.
    if (slot && slot->m_unloadRequested)
        delete slot.data();
}

void FormSearch::Command2_Click()
{
    reject();
}

// Every way of closing passes through here. The flag is never taken back, as showSearch deletes
// the object once exec returns.
void FormSearch::reject()
{
    m_unloadRequested = true;
    // During a scan this call arrives from inside runSearch, through the events the scan lets run.
    // Clearing the flag makes the running callback of scanFolders answer false; runSearch then
    // finishes its own cleaning up and hides the dialog.
    if (m_searchRunning) {
        // The scan ends at its next entry; the search then hides the dialog
        // and its owner drops it.
        m_searchRunning = false;
        return;
    }
    QDialog::reject();
}

// ---- Ticks -------------------------------------------------------------------

void FormSearch::onTick(const controls::FolderItem &item)
{
    m_checked.setTicked(item.path(), item.checked());
}

// ---- The statement ------------------------------------------------------------

catalogue::SearchStatement FormSearch::searchStatement() const
{
    // Goes by attribute number, not by the order of the frame. Empty boxes and unset dates are
    // handed over too; when none of them sets a condition the statement stays empty, and runSearch
    // skips the database.
    catalogue::SearchStatement statement;
    for (int number = 1; number <= AttributeCount; ++number) {
        if (number == IssueDateAttribute)
            statement.addIssueDate(m_pickers[0]->value(), m_pickers[1]->value());
        else
            statement.addContains(number, m_boxes[size_t(boxOf(number))]->text());
    }
    return statement;
}

QString FormSearch::BudSql() const
{
    return searchStatement().text();
}

// ---- Search or stop ---------------------------------------------------------

void FormSearch::Command1_Click()
{
    setCursor(Qt::WaitCursor);
    // The second click on the same button is handled while the first call is still inside
    // runSearch. It only lowers the flag; the first call restores the caption and the buttons.
    if (m_searchRunning) {
        m_searchRunning = false;
        unsetCursor();
        return;
    }
    AppState &state = m_services.state;
    state.TabClickSuppressed = false;
    // Matches of an earlier search must not narrow this one.
    m_matchList.clear();
    // Esc and the title bar's close button still work during the scan and lead to reject.
    m_exit->setEnabled(false);
    try {
        runSearch();
    } catch (const catalogue::Error &e) {
        unsetCursor();
        // The text is built from LastSql, which runSearch sets before it runs the statement.
        if (e.number == catalogue::MissingName)
            m_services.prompter.inform(ui::Icon::Information, QStringLiteral("Sketra请您注意"),
                                       rejectedStatementText(state.LastSql), this);
        else
            showError(QString::number(e.number) + e.description);
        endSearch();
    } catch (const com::Error &e) {
        unsetCursor();
        showError(QString::number(e.number) + e.description);
        endSearch();
    } catch (const std::exception &e) {
        unsetCursor();
        showError(com::errorText(e));
        endSearch();
    }
}

void FormSearch::runSearch()
{
    AppState &state = m_services.state;
    const catalogue::SearchStatement statement = searchStatement();
    // Stored before the query runs, so that the message for a rejected statement can quote it.
    state.LastSql = statement.text();
    if (!statement.isEmpty()) {
        m_matchList = catalogue::matchSet(catalogue::attributeMatches(state.ConnectionString, statement, &state.LastSql));
        // The dialog stays open here, so the user can change the conditions. The search button
        // needs no restoring, as its caption changes only once the scan is about to start.
        if (m_matchList.isEmpty()) {
            m_services.host.clearSearchList();
            unsetCursor();
            m_services.prompter.inform(ui::Icon::Information, QStringLiteral("查询结果"),
                                       QStringLiteral("没有查到与条件相匹配的文件！"), this);
            m_exit->setEnabled(true);
            return;
        }
    }

    const QString pattern = trimBlanks(m_pattern->currentText());
    if (m_checked.isEmpty()) {
        unsetCursor();
        m_services.prompter.inform(ui::Icon::Information, QStringLiteral("提示"), QStringLiteral("请先选择查询目录"),
                                   this);
        m_exit->setEnabled(true);
        return;
    }
    // Ticked folders that leave nothing to scan end the dialog without a message, and the
    // remembered values stay unchanged.
    const QStringList folders = catalogue::prepareFolders(m_checked.folders());
    if (folders.isEmpty()) {
        m_exit->setEnabled(true);
        unsetCursor();
        hide();
        return;
    }
    saveRemembered(pattern);

    state.TabClickSuppressed = true;
    // Has to be set before scanFolders, whose running callback reads it; left false, the scan
    // would be told to stop at once.
    m_searchRunning = true;
    m_services.host.showSearchTab();
    m_services.host.hidePreview();
    m_search->setText(StopCaption);

    // The scan fills the table between reset and cut, so this order must be kept.
    catalogue::HitTable::reset(state.SearchResults, state.SearchResultCount);
    scanFolders(folders, !statement.isEmpty());
    catalogue::HitTable::cut(state.SearchResults, state.SearchResultCount);

    // A stopped scan comes through here too, so the hits found up to then are shown from page 1.
    qint16 page = 1;
    m_services.host.showSearchPage(page);
    state.TabClickSuppressed = false;
    m_searchRunning = false;
    m_services.host.setSearchTabCaption(QStringLiteral("查询结果(") + CutText(pattern, 10) + u')');
    m_search->setText(SearchCaption);
    m_search->setEnabled(true);
    m_exit->setEnabled(true);
    unsetCursor();
    hide();
}

// Runs one NameSearch over all the folders, so their hits gather in the same table. The match list
// is passed by address and must stay unchanged until the scan ends.
void FormSearch::scanFolders(const QStringList &folders, bool useMatches)
{
    AppState &state = m_services.state;
    catalogue::NameSearch search(state.SearchResults, state.SearchResultCount);
    if (useMatches)
        search.setMatches(&m_matchList);
    // Passed with std::ref, so the search calls this one object and not a copy; it has to live as
    // long as the search uses it.
    catalogue::SlicedYield windowEvents;
    if (m_services.yield)
        search.setYield(m_services.yield);
    else
        search.setYield(std::ref(windowEvents));
    // The folder loop has no stop test of its own: after a stop the remaining folders still go to
    // the search, which has this callback to ask.
    search.setRunning([this] { return m_searchRunning; });
    search.setErrorReport([this](const QString &, int error) {
        unsetCursor();
        showError(QString::number(error) + qt_error_string(error));
    });
    for (const QString &folder : folders) {
        // A ticked folder that has gone since is skipped. The pattern is
        // read as each folder starts: typing meanwhile changes the folders
        // still to come.
        if (filenames::isFolder(folder))
            search.searchFolder(folder, m_pattern->currentText());
    }
}

// Cleans up after a search that ended in an exception; runSearch does the same itself when it
// reaches its end.
void FormSearch::endSearch()
{
    m_searchRunning = false;
    m_services.state.TabClickSuppressed = false;
    m_search->setText(SearchCaption);
    m_search->setEnabled(true);
    m_exit->setEnabled(true);
    unsetCursor();
    // Closed while the search ran: the dialog goes now.
    if (m_unloadRequested)
        QDialog::reject();
}

void FormSearch::showError(const QString &text)
{
    m_services.prompter.inform(ui::Icon::Critical, QStringLiteral("错误"), text, this);
}

} // namespace sketra
