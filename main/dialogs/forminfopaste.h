// SPDX-License-Identifier: MIT
#pragma once
// The replace dialog ("确认文件替换"): a file about to be pasted (or copied
// or moved) has a namesake where it goes. The dialog shows both files, the
// existing one first, with their icons, sizes and last-write times, and
// answers one of four buttons: "是(&Y)" replace, "全部(&A)" replace this and
// every later one, "否(&N)" skip, "取消" skip this and the rest. Esc is
// "取消"; the title bar's close box skips the file.

#include "main/fileops/questions.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace sketra {

class FileTexts;
class TypeIcons;

class FormInfoPaste : public QDialog {
    Q_OBJECT
public:
    // `existing`: what is (or will be) where the file goes; `incoming`: the
    // file that goes there. Sizes are written by `texts`, icons drawn by
    // `icons`.
    FormInfoPaste(const QString &existing, const QString &incoming, FileTexts &texts, TypeIcons &icons,
                  QWidget *parent = nullptr);

    // Shows the dialog modally over `owner` and returns its answer.
    static fileops::ReplaceAnswer ask(const QString &existing, const QString &incoming, FileTexts &texts,
                                      TypeIcons &icons, QWidget *owner);

    fileops::ReplaceAnswer answer() const { return m_answer; }

    // The time label's text for a last-write time: "修改时间: 2002年3月18日, 11:46:40".
    static QString modifiedText(const QDateTime &time);

    QLabel *noticeLabel() const { return m_notice; }
    QLabel *iconLabel(int i) const { return m_icons[size_t(i)]; }
    QLabel *sizeLabel(int i) const { return m_sizes[size_t(i)]; }
    QLabel *timeLabel(int i) const { return m_times[size_t(i)]; }
    QPushButton *answerButton(int i) const { return m_buttons[size_t(i)]; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    fileops::ReplaceAnswer m_answer = fileops::ReplaceAnswer::Closed;
    QLabel *m_notice = nullptr;
    std::array<QLabel *, 2> m_icons{};
    std::array<QLabel *, 2> m_sizes{};
    std::array<QLabel *, 2> m_times{};
    std::array<QPushButton *, 4> m_buttons{};
};

} // namespace sketra
