// SPDX-License-Identifier: MIT
#include "main/window/filecommands.h"

#include "main/app/folderpath.h"
#include "main/app/handlerguard.h"
#include "main/browser/filelistview.h"
#include "main/browser/statustext.h"
#include "main/dialogs/filequestions.h"
#include "main/dialogs/formprogress.h"
#include "main/fileops/deletion.h"
#include "main/fileops/operationtexts.h"
#include "main/fileops/pathparts.h"
#include "main/fileops/renamefile.h"
#include "main/fileops/transfer.h"
#include "main/window/browserlists.h"
#include "main/window/formmain.h"
#include "platform/com/error.h"
#include "platform/controls/smartui.h"
#include "platform/filenames/filetype.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/prompter.h"

#include <QSet>

#include <exception>

namespace sketra {

namespace {

using fileops::Transfer;
using fileops::TransferPlan;

// The search list's text when a move to has emptied it.
const QString NoSearchHitsMoved = QStringLiteral(" 总共搜索到 0 文件");

const QString FolderTitle = QStringLiteral("请选择目标文件夹");

// The hourglass over the main window while a command works; its dialogs
// keep the normal pointer.
class WaitPointer {
public:
    explicit WaitPointer(QWidget &window) : m_window(window) { m_window.setCursor(Qt::WaitCursor); }
    ~WaitPointer() { m_window.unsetCursor(); }
    WaitPointer(const WaitPointer &) = delete;
    WaitPointer &operator=(const WaitPointer &) = delete;

private:
    QWidget &m_window;
};

QStringList keysOf(const QStringList &paths)
{
    QStringList keys;
    keys.reserve(paths.size());
    for (const QString &p : paths)
        keys << PageModel::keyOf(p);
    return keys;
}

} // namespace

FileCommands::FileCommands(FormMain &form, BrowserLists &lists, std::function<void()> refresh)
    : m_form(form), m_lists(lists), m_refresh(std::move(refresh))
{
}

FileCommands::~FileCommands() = default;

fileops::Questions &FileCommands::questions()
{
    if (m_questions)
        return *m_questions;
    if (!m_dialogs)
        m_dialogs = std::make_unique<DialogQuestions>(m_form.services().prompter, m_lists.fileTexts(),
                                                      m_lists.typeIcons(), &m_form);
    return *m_dialogs;
}

std::unique_ptr<fileops::Progress> FileCommands::progress()
{
    if (m_makeProgress)
        return m_makeProgress();
    return std::make_unique<FormProgress>(&m_form);
}

void FileCommands::guarded(const std::function<void()> &body)
{
    try {
        body();
    } catch (const std::exception &e) {
        m_form.unsetCursor();
        m_form.services().prompter.ask(fileops::errorPrompt(com::errorText(e)), &m_form);
    }
}

void FileCommands::foldersChanged(const QStringList &paths)
{
    QSet<QString> done;
    for (const QString &p : paths) {
        const QString folder = fileops::folderOf(p);
        if (!done.contains(folder)) {
            done.insert(folder);
            m_lists.folderChanged(folder);
        }
    }
}

// ---- Rename ------------------------------------------------------------------------------

void FileCommands::RenameSelected()
{
    guarded([this] {
        const FileListView &view = m_lists.currentView();
        const int row = view.currentRow();
        if (row < 0)
            return;
        const QString path = view.model().path(row);
        const QString name = view.model().item(row).name;
        AppState &state = m_form.services().state;
        WaitPointer wait(m_form);
        const fileops::RenameResult r =
            fileops::renameFile(state, path, name, questions(), m_form.services().prompter, &m_form);
        switch (r.kind) {
        case fileops::RenameResult::Kind::Unchanged:
        case fileops::RenameResult::Kind::Failed:
            return;
        case fileops::RenameResult::Kind::Gone:
            m_lists.folderChanged(fileops::folderOf(path));
            m_refresh();
            return;
        case fileops::RenameResult::Kind::Renamed:
            break;
        }
        showRenamed(path, r.newPath);
    });
}

void FileCommands::showRenamed(const QString &before, const QString &after)
{
    m_lists.folderChanged(fileops::folderOf(before));
    // Both lists and the search results show the file under its new name,
    // where it stood.
    const QString name = fileops::fileNameOf(after);
    for (int tab = 0; tab < 2; ++tab)
        m_lists.model(tab).renameByKey(PageModel::keyOf(before), name, after);
    for (SearchRecord &r : m_form.services().state.SearchResults) {
        if (r.FullPath == before) {
            r.Name = name;
            r.FullPath = after;
        }
    }
    // The status bar and the preview show the file under its new name.
    const FileListView &shown = m_lists.currentView();
    if (shown.currentRow() >= 0 && shown.model().path(shown.currentRow()) == after)
        m_lists.itemClick(after);
    // Another type may be listed under another filter and with another
    // picture: the page is listed again.
    if (filenames::upperExtension(after) != filenames::upperExtension(before))
        m_refresh();
}

// ---- Delete ------------------------------------------------------------------------------

void FileCommands::DeleteSelected()
{
    guarded([this] {
        AppState &state = m_form.services().state;
        const int tab = m_form.currentTab();
        if (!m_lists.takeSelection())
            return;
        WaitPointer wait(m_form);
        const QStringList paths = state.SelectedFiles;
        FormMain::LoopScope loop(m_form);
        const std::unique_ptr<fileops::Progress> shown = progress();
        const fileops::DeleteResult r =
            fileops::deleteFiles(state, paths, questions(), *shown, m_form.services().prompter, &m_form);
        switch (r.stop) {
        case fileops::DeleteResult::Stop::Declined:
        case fileops::DeleteResult::Stop::Failed:
            return;
        case fileops::DeleteResult::Stop::Missing:
            state.SelectedFiles.clear();
            foldersChanged(paths);
            m_refresh();
            return;
        case fileops::DeleteResult::Stop::None:
            break;
        }
        foldersChanged(r.deleted);
        if (!r.deleted.isEmpty())
            showRemoved(tab, r.deleted, false);
        state.SelectedFiles.clear();
    });
}

// The items of files that left the list's folder or the disk go; the status
// bar counts them off the page's count, and nothing is selected: no command
// that acts on a selection stays on for the files that went.
void FileCommands::showRemoved(int tab, const QStringList &paths, bool moved)
{
    const AppState &state = m_form.services().state;
    FileListView &view = m_lists.view(tab);
    view.model().removeByKeys(keysOf(paths));
    view.clearCurrent();

    const qint32 removed = qint32(paths.size());
    QString text;
    if (tab == 0)
        text = folderListText(view.model().rowCount() == 0 ? 0 : state.FolderFileCount - removed,
                              state.FolderPage.count, state.FolderPage.current);
    else if (view.model().rowCount() == 0)
        text = moved ? NoSearchHitsMoved : searchListText(0, 0, 0);
    else
        text = searchListText(state.SearchFileCount - removed, state.SearchPage.count, state.SearchPage.current);
    if (controls::Tool *t = m_form.statusbar().tool(PanelList))
        t->setText(text);
    m_lists.followSelection();
}

// ---- The file clipboard's paste ------------------------------------------------------------

// Copies or moves the planned files into `folder` with the progress window;
// the files that failed are told, and the folder is listed afresh next time.
QList<fileops::FileOutcome> FileCommands::run(fileops::Transfer transfer, const fileops::TransferPlan &plan,
                                              const QString &folder)
{
    // The progress lets events through: a close that comes meanwhile (a
    // request from outside) waits until the files are done or stopped.
    FormMain::LoopScope loop(m_form);
    const std::unique_ptr<fileops::Progress> shown = progress();
    const QList<fileops::FileOutcome> outcomes =
        fileops::runTransfer(m_form.services().state, transfer, plan.files, *shown);
    fileops::reportTransfer(transfer, outcomes, m_form.services().prompter, &m_form);
    m_lists.folderChanged(folder);
    return outcomes;
}

void FileCommands::PasteFiles()
{
    guarded([this] {
        AppState &state = m_form.services().state;
        QStringList &clipboard = state.FileClipboard;
        const ClipboardMode mode = state.FileClipboardMode;
        if (clipboard.isEmpty() || mode == ClipboardMode::None)
            return;
        const bool withRecords = mode == ClipboardMode::CopyWithRecords;
        const bool cut = mode == ClipboardMode::Cut;
        const Transfer transfer =
            cut ? Transfer::PasteCut : (withRecords ? Transfer::PasteCopyWithRecords : Transfer::PasteCopy);
        const QString folder = state.CurrentFolder;
        WaitPointer wait(m_form);
        const TransferPlan plan =
            fileops::planTransfer(transfer, clipboard, folder, questions(), m_form.services().prompter, &m_form);
        if (plan.stop == TransferPlan::Stop::Missing || (cut && plan.stop == TransferPlan::Stop::SameFolder)) {
            clipboard.clear();
            return;
        }
        if (plan.stop != TransferPlan::Stop::None || plan.files.isEmpty())
            return;
        QStringList sources;
        for (const fileops::PlannedFile &f : plan.files)
            sources << f.source;
        // A copy keeps on the clipboard what it pasted; a cut empties it.
        clipboard = cut ? QStringList() : sources;

        const QList<fileops::FileOutcome> outcomes = run(transfer, plan, folder);
        if (withRecords)
            fileops::copyRecords(state, outcomes, folder, m_form.services().prompter, &m_form);
        if (cut)
            foldersChanged(sources);
        m_refresh();
    });
}

// ---- Copy to and move to ----------------------------------------------------------------------

// The folder dialog starts in the folder the folder tab shows, where the
// files usually come from and their new place is usually near.
QString FileCommands::chooseFolder()
{
    const MainServices &services = m_form.services();
    return folderPath(services.dialogs.chooseFolder(FolderTitle, services.state.CurrentFolder, &m_form));
}

void FileCommands::CopyOrMoveSelectedTo(bool move)
{
    guarded([this, move] {
        AppState &state = m_form.services().state;
        const int tab = m_form.currentTab();
        if (!m_lists.takeSelection())
            return;
        WaitPointer wait(m_form);
        const QString folder = chooseFolder();
        if (folder.isEmpty())
            return;
        const Transfer transfer = move ? Transfer::MoveTo : Transfer::CopyTo;
        const QStringList paths = state.SelectedFiles;
        const TransferPlan plan =
            fileops::planTransfer(transfer, paths, folder, questions(), m_form.services().prompter, &m_form);
        if (plan.stop == TransferPlan::Stop::Missing || (move && plan.stop == TransferPlan::Stop::SameFolder)) {
            state.SelectedFiles.clear();
            return;
        }
        if (plan.stop != TransferPlan::Stop::None)
            return;

        const QList<fileops::FileOutcome> outcomes = run(transfer, plan, folder);
        if (!move)
            return;
        QStringList gone;
        for (const fileops::FileOutcome &o : outcomes)
            if (o.arrived())
                gone << o.source;
        foldersChanged(gone);
        showRemoved(tab, gone, true);
        state.SelectedFiles.clear();
    });
}

} // namespace sketra
