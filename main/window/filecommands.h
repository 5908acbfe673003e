// SPDX-License-Identifier: MIT
#pragma once
// The main window's commands that change files: rename (F2), delete to the
// trash (Del), the paste of the file clipboard, copy to and move to. Each
// runs a file operation (main/fileops) on the list of the current tab and
// then makes the lists, the status bar, the clipboard and the folder
// listing follow what really happened on disk. What they ask and show goes
// through seams that tests replace: the questions (the three dialogs), the
// progress window and the folder dialog.

#include "main/fileops/questions.h"
#include "main/fileops/transfer.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace sketra {

class BrowserLists;
class FormMain;

class FileCommands {
public:
    // `refresh` lists the current folder page again on the folder tab.
    FileCommands(FormMain &form, BrowserLists &lists, std::function<void()> refresh);
    ~FileCommands();
    FileCommands(const FileCommands &) = delete;
    FileCommands &operator=(const FileCommands &) = delete;

    void RenameSelected();
    void DeleteSelected();
    void PasteFiles();
    void CopyOrMoveSelectedTo(bool move);
    // A file was renamed, by the rename command or in its properties: the
    // folder is read again next time, its item and row take the new name
    // where they stand, and a new type lists the page again.
    void showRenamed(const QString &before, const QString &after);

    // The seams. Null questions: the dialogs; an empty progress maker: the
    // progress window.
    void setQuestions(fileops::Questions *questions) { m_questions = questions; }
    using ProgressMaker = std::function<std::unique_ptr<fileops::Progress>()>;
    void setProgressMaker(ProgressMaker make) { m_makeProgress = std::move(make); }

private:
    fileops::Questions &questions();
    std::unique_ptr<fileops::Progress> progress();
    QString chooseFolder();
    QList<fileops::FileOutcome> run(fileops::Transfer transfer, const fileops::TransferPlan &plan,
                                    const QString &folder);
    void showRemoved(int tab, const QStringList &paths, bool moved);
    void foldersChanged(const QStringList &paths);
    // Runs a command's body; an error that escapes it is shown under "错误".
    void guarded(const std::function<void()> &body);

    FormMain &m_form;
    BrowserLists &m_lists;
    std::function<void()> m_refresh;
    fileops::Questions *m_questions = nullptr;
    ProgressMaker m_makeProgress;
    std::unique_ptr<fileops::Questions> m_dialogs;
};

} // namespace sketra
