// SPDX-License-Identifier: MIT
#pragma once
// The rename dialog ("文件重命名"): the user types a file's new name. OK
// checks it: the name as it was changes nothing; a file that has gone is
// reported and ends the dialog; a name with a forbidden character or one
// that another file or folder already has is refused, the old name comes
// back selected and the dialog stays open. A change of letter case only is
// a new name. Cancel, Esc and the title bar's close box change nothing.

#include "main/fileops/questions.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace ui {
class Prompter;
}

namespace sketra {

class FormInfoRename : public QDialog {
    Q_OBJECT
public:
    // The file `path`, listed as `name`.
    FormInfoRename(ui::Prompter &prompter, const QString &path, const QString &name, QWidget *parent = nullptr);

    // Shows the dialog modally over `owner` and returns its answer.
    static fileops::RenameAnswer ask(ui::Prompter &prompter, const QString &path, const QString &name,
                                     QWidget *owner);

    const fileops::RenameAnswer &answer() const { return m_answer; }

    void CommandOk_Click();
    void CommandCancel_Click();

    QLineEdit *nameBox() const { return m_text; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void refuse(const QString &title, const QString &text);

    ui::Prompter &m_prompter;
    QString m_path;
    QString m_name;
    fileops::RenameAnswer m_answer;
    QLineEdit *m_text = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace sketra
