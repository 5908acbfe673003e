// SPDX-License-Identifier: MIT
#pragma once
// The delete dialog ("确认文件删除"): whether to put the selected files into
// the trash. Yes deletes; No, Esc and the title bar's close box do not.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

namespace sketra {

class FormInfoDel : public QDialog {
    Q_OBJECT
public:
    explicit FormInfoDel(const QStringList &paths, QWidget *parent = nullptr);

    // Shows the dialog modally over `owner`: true when the user said yes.
    static bool confirm(const QStringList &paths, QWidget *owner);

    QLabel *questionLabel() const { return m_question; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QLabel *m_question = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace sketra
