// SPDX-License-Identifier: MIT
#pragma once
// The open and save dialog: the folder tree over the names' own bytes
// (controls::FolderView, as the folder dialog has it) beside the files of
// the folder it selects (controls::FolderFilesModel), a name box, the list
// of file types and the buttons.
//
// Qt's file dialog lists no file or folder whose name is not UTF-8 (a GBK
// name copied from a Windows share) and starts in another folder when the
// folder it is given holds such a name; this one lists every name as the
// user reads it and answers names as the bytes the user means:
//   - a file picked in the list is answered as itself, bytes kept;
//   - a name typed in the box that reads as a listed file's name, or as a
//     subfolder's (and names nothing as it is typed), is that file or
//     folder;
//   - any other typed name is the text typed, which goes to the kernel as
//     UTF-8 (a new Chinese name is written as UTF-8);
//   - a typed name that names a folder opens that folder instead.
// Several names are written in the box as Windows writes them:
// "a.dwg" "b.dwg".

#include "dialogs.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QListView;
class QPushButton;

namespace controls {
class FolderFilesModel;
class FolderView;
} // namespace controls

namespace ui {

class Prompter;

class FilePicker final : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Open, Save };

    // The questions (a name that is not there, a file to be replaced) are
    // asked through `questions`, which must outlive the dialog.
    FilePicker(Mode mode, const FileRequest &request, Prompter &questions, QWidget *parent = nullptr);

    // What the user chose once the dialog was accepted.
    const FileAnswer &answer() const { return m_answer; }

    // The folder whose files are listed (no trailing "/" but "/" itself).
    QString folder() const;

    controls::FolderView *folderView() const { return m_tree; }
    QListView *fileList() const { return m_list; }
    controls::FolderFilesModel *files() const { return m_files; }
    QLineEdit *nameBox() const { return m_name; }
    QComboBox *typeList() const { return m_types; }
    QPushButton *acceptButton() const { return m_accept; }
    QPushButton *cancelButton() const { return m_cancel; }

public slots:
    // The accept button: checks the names in the box and answers them, or
    // opens the folder typed, or says what is wrong and stays.
    void accept() override;

private:
    void showFolder(const QString &folder);
    void showType(int index);
    void takeListSelection();
    // The names in the box, one per quoted part when several are written.
    QStringList typedNames() const;
    // The path a name of the box stands for (see the header).
    QString pathOf(const QString &typed) const;
    bool acceptable(const QStringList &paths);

    Mode m_mode;
    FileRequest m_request;
    Prompter &m_questions;
    FileAnswer m_answer;
    controls::FolderView *m_tree = nullptr;
    controls::FolderFilesModel *m_files = nullptr;
    QListView *m_list = nullptr;
    QLineEdit *m_where = nullptr;
    QLineEdit *m_name = nullptr;
    QComboBox *m_types = nullptr;
    QPushButton *m_accept = nullptr;
    QPushButton *m_cancel = nullptr;
    // The text the box got from the list (or the proposed name) and the
    // names it stands for, bytes kept: while the box still reads so, those
    // names are the answer.
    QString m_pickedText;
    QStringList m_pickedNames;
};

} // namespace ui
