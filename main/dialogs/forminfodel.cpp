// SPDX-License-Identifier: MIT
#include "main/dialogs/forminfodel.h"

#include "main/dialogs/dialogframe.h"
#include "main/fileops/operationtexts.h"
#include "platform/ui/windowframe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace sketra {

namespace {

// 6270 × 1650 twips.
constexpr QSize Design(418, 110);

} // namespace

// Builds the whole dialog up front and ties Yes to accept() and No to reject(), so the result code
// of exec() carries the answer and confirm() needs no field to read it from. The widgets are
// children of the dialog and go with it.
FormInfoDel::FormInfoDel(const QStringList &paths, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormInfoDel"));
    setWindowTitle(QStringLiteral("确认文件删除"));
    ui::makeFixedDialog(*this);
    ui::answerPlainLetters(*this);
    setModal(true);

    m_question = new QLabel(fileops::deleteQuestion(paths), this);
    m_question->setObjectName(QStringLiteral("Label1"));
    // The question is made from file paths; left to detect the format itself, QLabel could take a
    // name with tags in it for rich text.
    m_question->setTextFormat(Qt::PlainText);
    m_question->setWordWrap(true);
    m_ok = new QPushButton(QStringLiteral("是(&Y)"), this);
    m_ok->setObjectName(QStringLiteral("CommandOk"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    m_cancel = new QPushButton(QStringLiteral("否(&N)"), this);
    m_cancel->setObjectName(QStringLiteral("CommandCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(dialogPicture(this, "user-trash-full", QStyle::SP_TrashIcon), 0, 0, Qt::AlignTop);
    grid->addWidget(m_question, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 1, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // Design is the size in twips at 15 to the pixel: 6270 / 15 = 418 and 1650 / 15 = 110.
    placeDialog(*this, Design);
}

// Only asks; acting on the answer is left to the caller.
bool FormInfoDel::confirm(const QStringList &paths, QWidget *owner)
{
    FormInfoDel dialog(paths, owner);
    // Only Yes accepts: No, Esc and the close box reject.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace sketra
