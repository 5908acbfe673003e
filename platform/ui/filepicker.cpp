// SPDX-License-Identifier: MIT
#include "filepicker.h"

#include "folderpicker.h"
#include "prompter.h"
#include "replaceprompt.h"

#include "platform/controls/folderfilesmodel.h"
#include "platform/controls/folderview.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/ownfiles.h"
#include "platform/filenames/shownname.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>

#include <algorithm>

namespace ui {

namespace {

// The words of the two dialogs, as the desktop's users know them from
// Windows.
struct Words {
    const char *title;    // when the request gives none
    const char *where;
    const char *types;
    const char *button;
};
// The "&" marks the letter that, with Alt, presses the button or moves the focus to the label's
// buddy.
const Words openWords{"打开", "查找范围(&I):", "文件类型(&T):", "打开(&O)"};
const Words saveWords{"另存为", "保存在(&I):", "保存类型(&T):", "保存(&S)"};
const char nameLabel[] = "文件名(&N):";
const char cancelText[] = "取消";

// What is said when a name cannot be answered; the name goes first.
const char notFound[] = "\n找不到文件。\n请检查文件名是否正确。";
const char noFolder[] = "\n路径不存在。\n请检查路径是否正确。";

// The root already ends in a slash: "/" and "a.dwg" give "/a.dwg", while "/home/u" and "a.dwg"
// give "/home/u/a.dwg".
QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

QString quoted(const QStringList &shown)
{
    QStringList parts;
    for (const QString &s : shown)
        parts << u'"' + s + u'"';
    return parts.join(u' ');
}

} // namespace

// Builds the widgets, connects them, and only then selects the type and the start folder, because
// the list is filled through those connections: the tree's folderPicked signal leads to
// showFolder. The proposed name goes into the box last.
FilePicker::FilePicker(Mode mode, const FileRequest &request, Prompter &questions, QWidget *parent)
    : QDialog(parent), m_mode(mode), m_request(request), m_questions(questions)
{
    setObjectName(QStringLiteral("FilePicker"));
    const Words &words = mode == Mode::Open ? openWords : saveWords;
    setWindowTitle(request.title.isEmpty() ? QString::fromUtf8(words.title) : request.title);
    // No type given: every file, as the platform's dialog offers then.
    if (m_request.filters.isEmpty())
        m_request.filters = {{QStringLiteral("所有文件(*.*)"), {QStringLiteral("*")}}};
    // A save answers one path. Clearing the flag here also puts the list in single selection and
    // makes typedNames treat several quoted parts as one name.
    if (mode == Mode::Save)
        m_request.multiple = false;

    m_tree = new controls::FolderView(controls::FolderView::Form::Plain, this);
    m_files = new controls::FolderFilesModel(this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("fileList"));
    m_list->setModel(m_files);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);
    m_list->setSelectionMode(m_request.multiple ? QAbstractItemView::ExtendedSelection
                                                : QAbstractItemView::SingleSelection);
    auto *split = new QSplitter(this);
    split->setChildrenCollapsible(false);
    split->addWidget(m_tree);
    split->addWidget(m_list);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);

    m_where = new QLineEdit(this);
    m_where->setReadOnly(true);
    m_name = new QLineEdit(this);
    m_types = new QComboBox(this);
    for (const FileFilter &f : m_request.filters)
        m_types->addItem(nameFilter(f));
    m_accept = new QPushButton(QString::fromUtf8(words.button), this);
    m_accept->setDefault(true);
    m_cancel = new QPushButton(QString::fromUtf8(cancelText), this);

    auto label = [this](const char *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromUtf8(text), this);
        l->setBuddy(buddy);
        return l;
    };
    auto *grid = new QGridLayout(this);
    grid->addWidget(label(words.where, m_tree), 0, 0);
    grid->addWidget(m_where, 0, 1, 1, 2);
    grid->addWidget(split, 1, 0, 1, 3);
    grid->addWidget(label(nameLabel, m_name), 2, 0);
    grid->addWidget(m_name, 2, 1);
    grid->addWidget(m_accept, 2, 2);
    grid->addWidget(label(words.types, m_types), 3, 0);
    grid->addWidget(m_types, 3, 1);
    grid->addWidget(m_cancel, 3, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    connect(m_accept, &QPushButton::clicked, this, &FilePicker::accept);
    connect(m_cancel, &QPushButton::clicked, this, &FilePicker::reject);
    connect(m_tree, &controls::FolderView::folderPicked, this,
            [this](const controls::FolderItem &item) { showFolder(item.path()); });
    connect(m_types, &QComboBox::currentIndexChanged, this, &FilePicker::showType);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FilePicker::takeListSelection);
    // A double-click on a file chooses it. Enter in the list reaches the
    // dialog, whose default button chooses it: an `activated` here would
    // choose it a second time, and ask again what the user just answered.
    connect(m_list, &QListView::doubleClicked, this, &FilePicker::accept);

    // A proposed name with its folder starts the dialog there.
    QString start = m_request.folder;
    QString proposed = m_request.fileName;
    if (proposed.startsWith(u'/')) {
        // For example, "/home/u/a.dwg" starts the dialog in "/home/u" and proposes "a.dwg"; the
        // request's own folder is then ignored.
        start = filenames::folderOf(proposed);
        proposed = filenames::fileNameOf(proposed);
    }
    // The list of filters is never empty here, so the upper bound is at least 0. With three
    // filters, 7 becomes 2 and -1 becomes 0.
    const int type = std::clamp<int>(m_request.filter, 0, int(m_request.filters.size()) - 1);
    {
        // The combo box already stands at index 0 after its items were added, so setting 0 would
        // emit nothing while another index would call showType. Blocking the signal and calling
        // showType directly applies the filter exactly once in both cases.
        const QSignalBlocker quiet(m_types);
        m_types->setCurrentIndex(type);
    }
    showType(type);
    m_tree->selectPath(existingFolder(start));
    if (!proposed.isEmpty()) {
        // The box shows the readable form while m_pickedNames keeps the name itself; accept uses
        // the latter as long as the text is unchanged. This comes after selectPath because, in
        // open mode, a change of folder clears a picked name.
        m_pickedText = filenames::shownText(proposed);
        m_pickedNames = {proposed};
        m_name->setText(m_pickedText);
    }
    m_name->setFocus();
    resize(760, 480);
    split->setSizes({280, 480});
}

QString FilePicker::folder() const
{
    return m_files->folder();
}

void FilePicker::showFolder(const QString &folder)
{
    // Picking the listed folder again changes nothing, so a name picked in it stays in the box.
    if (folder.isEmpty() || folder == m_files->folder())
        return;
    // Files picked in the folder left are not in this one.
    if (m_mode == Mode::Open && !m_pickedText.isEmpty() && m_name->text() == m_pickedText) {
        // Only text that still equals the picked one is dropped. Text the user typed stays and is
        // resolved against the new folder, and a save keeps its proposed name from folder to
        // folder.
        m_name->clear();
        m_pickedText.clear();
        m_pickedNames.clear();
    }
    m_where->setText(filenames::shownText(folder));
    m_where->setCursorPosition(0);
    m_files->setFolder(folder);
    // Its subfolders show in the tree, as a folder opened in the list of
    // the platform's dialog shows them.
    QTreeView *tree = m_tree->treeView();
    // The tree loads its children on demand, so they are fetched before the node is expanded.
    const QModelIndex current = tree->currentIndex();
    if (tree->model()->canFetchMore(current))
        tree->model()->fetchMore(current);
    tree->expand(current);
}

void FilePicker::showType(int index)
{
    // A combo box reports -1 when it has no current item.
    if (index < 0 || index >= m_request.filters.size())
        return;
    const FileFilter &f = m_request.filters[index];
    m_files->setFilter(f.patterns, f.programs);
}

void FilePicker::takeListSelection()
{
    QList<int> rows;
    for (const QModelIndex &i : m_list->selectionModel()->selectedRows())
        rows << i.row();
    // Clearing the selection leaves the box alone, so a typed name is not lost with it.
    if (rows.isEmpty())
        return;
    // The rows may come in the order of selection; sorting puts the names in the order of the
    // list.
    std::sort(rows.begin(), rows.end());
    QStringList names, shown;
    for (const int row : rows) {
        names << m_files->nameAt(row);
        shown << filenames::shownText(names.back());
    }
    m_pickedNames = names;
    // One file is written bare, as a.dwg; two are written as "a.dwg" "b.dwg". The text must match
    // the box exactly, since accept compares the two.
    m_pickedText = names.size() == 1 ? shown.front() : quoted(shown);
    m_name->setText(m_pickedText);
}

QStringList FilePicker::typedNames() const
{
    const QString text = m_name->text().trimmed();
    if (!text.startsWith(u'"'))
        return text.isEmpty() ? QStringList() : QStringList{text};
    QStringList names;
    qsizetype at = 0;
    // Each round takes one quoted part: in "a.dwg" "b.dwg" the quotes at 0 and 6 give a.dwg, the
    // search goes on at 7, and those at 8 and 14 give b.dwg. An unclosed quote ends the loop, and
    // blank parts are skipped.
    while ((at = text.indexOf(u'"', at)) >= 0) {
        const qsizetype end = text.indexOf(u'"', at + 1);
        if (end < 0)
            break;
        if (const QString name = text.mid(at + 1, end - at - 1).trimmed(); !name.isEmpty())
            names << name;
        at = end + 1;
    }
    // One name asked for: several, or none, are one name as written.
    if (names.isEmpty() || (names.size() > 1 && !m_request.multiple))
        return {text};
    return names;
}

QString FilePicker::pathOf(const QString &typed) const
{
    if (typed.startsWith(u'/'))
        return QDir::cleanPath(typed);
    // A relative path is resolved from the listed folder: "../b.dwg" in "/home/u" gives
    // "/home/b.dwg". It skips the match by shown name below, which covers only entries of the
    // listed folder itself.
    if (typed.contains(u'/'))
        return QDir::cleanPath(joined(folder(), typed));
    const QString asTyped = joined(folder(), typed);
    // The user typed what the list or the tree shows: the file or folder
    // shown so, unless something has the name as typed.
    if (m_files->rowOf(typed) < 0 && !filenames::isNameTaken(asTyped)) {
        // Files are tried before subfolders, so a file wins when both are shown alike.
        if (const int row = m_files->rowShowing(typed); row >= 0)
            return joined(folder(), m_files->nameAt(row));
        if (const QString sub = m_files->subfolderShowing(typed); !sub.isEmpty())
            return joined(folder(), sub);
    }
    return asTyped;
}

bool FilePicker::acceptable(const QStringList &paths)
{
    const auto say = [this](const QString &text) {
        m_questions.ask({Icon::Exclamation, windowTitle(), text, Buttons::Ok, 0}, this);
    };
    if (m_mode == Mode::Open) {
        // One missing file rejects the whole choice, and only the first one is reported.
        for (const QString &p : paths) {
            if (!filenames::isFile(p)) {
                say(filenames::shownText(p) + QString::fromUtf8(notFound));
                return false;
            }
        }
        return true;
    }
    // The caller has ruled out an empty list, and a save has exactly one path.
    const QString &p = paths.front();
    // The folder is checked first, so that a wrong folder is reported as such and not as a missing
    // file.
    if (!filenames::isFolder(filenames::folderOf(p))) {
        say(filenames::shownText(p) + QString::fromUtf8(noFolder));
        return false;
    }
    if (m_request.mustExist && !filenames::isFile(p)) {
        say(filenames::shownText(p) + QString::fromUtf8(notFound));
        return false;
    }
    // This asks whether the name is taken by anything, not just by a regular file. Any answer but
    // Yes keeps the dialog open.
    if (m_request.confirmOverwrite && filenames::isNameTaken(p))
        return m_questions.ask(replacePrompt(windowTitle(), filenames::fileNameOf(p)), this) == Answer::Yes;
    return true;
}

void FilePicker::accept()
{
    QStringList paths;
    // While the text is untouched, the stored names are used and not the shown text, which need
    // not lead back to the same bytes. They are joined to the folder listed now, so a proposed
    // save name follows the user into another folder.
    if (!m_pickedText.isEmpty() && m_name->text() == m_pickedText) {
        for (const QString &name : m_pickedNames)
            paths << joined(folder(), name);
    } else {
        for (const QString &typed : typedNames())
            paths << pathOf(typed);
    }
    // An empty box does nothing and leaves the dialog open.
    if (paths.isEmpty())
        return;
    // A folder typed is opened, as the platform's dialog does.
    if (paths.size() == 1 && filenames::isFolder(paths.front())) {
        m_tree->selectPath(paths.front());
        m_name->clear();
        m_pickedText.clear();
        m_pickedNames.clear();
        return;
    }
    if (!acceptable(paths))
        return;
    // The answer is stored only after every check has passed, so a refused attempt leaves no paths
    // in it.
    m_answer = {paths, m_types->currentIndex()};
    // The base class closes the dialog; an unqualified call would enter this override again.
    QDialog::accept();
}

} // namespace ui
