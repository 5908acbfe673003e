// SPDX-License-Identifier: MIT
#include "main/dialogs/forminforename.h"

#include "main/app/cuttext.h"
#include "main/app/sqltext.h"
#include "main/dialogs/dialogframe.h"
#include "main/fileops/newname.h"
#include "main/fileops/pathparts.h"
#include "platform/fileoperation/fileoperation.h"
#include "platform/ui/prompter.h"
#include "platform/ui/windowframe.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cerrno>

namespace sketra {

namespace {

// 6045 × 1650 twips.
constexpr QSize Design(403, 110);
constexpr qint16 NameBytes = 20;

using Kind = fileops::RenameAnswer::Kind;

// A name another file or folder has; the file itself under another letter
// case (a file system that ignores case) is not another.
bool takenByAnother(const QString &path, const QString &newPath, const QString &name, const QString &newName)
{
    if (fileoperation::kindOf(newPath) == fileoperation::Kind::Missing)
        return false;
    return !(newName.compare(name, Qt::CaseInsensitive) == 0 && fileoperation::sameFile(path, newPath));
}

// Selects the name without its extension, as file managers do, so that
// typing replaces the name and keeps the type; a name without an extension
// (or one that only begins with a dot) is selected whole.
void selectName(QLineEdit &box)
{
    const QString text = box.text();
    const qsizetype dot = text.lastIndexOf(u'.');
    if (dot > 0)
        box.setSelection(0, int(dot));
    else
        box.selectAll();
}

} // namespace

FormInfoRename::FormInfoRename(ui::Prompter &prompter, const QString &path, const QString &name, QWidget *parent)
    : QDialog(parent), m_prompter(prompter), m_path(path), m_name(name)
{
    setObjectName(QStringLiteral("FormInfoRename"));
    setWindowTitle(QStringLiteral("文件重命名"));
    ui::makeFixedDialog(*this);
    ui::answerPlainLetters(*this);
    setModal(true);

    auto *label = new QLabel(QStringLiteral("输入新的文件名:"), this);
    m_text = new QLineEdit(name, this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setFont(designedBoxFont(font()));
    selectName(*m_text);

    m_ok = new QPushButton(QStringLiteral("确定(&Y)"), this);
    m_ok->setObjectName(QStringLiteral("CommandOk"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &FormInfoRename::CommandOk_Click);
    m_cancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    m_cancel->setObjectName(QStringLiteral("CommandCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &FormInfoRename::CommandCancel_Click);

    auto *grid = new QGridLayout(this);
    grid->addWidget(dialogPicture(this, "document-edit", QStyle::SP_FileDialogDetailedView), 0, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(label, 0, 1);
    grid->addWidget(m_text, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    placeDialog(*this, Design);
}

fileops::RenameAnswer FormInfoRename::ask(ui::Prompter &prompter, const QString &path, const QString &name,
                                          QWidget *owner)
{
    FormInfoRename dialog(prompter, path, name, owner);
    dialog.exec();
    return dialog.answer();
}

void FormInfoRename::refuse(const QString &title, const QString &text)
{
    m_prompter.ask({ui::Icon::Critical, title, text, ui::Buttons::Ok, 0}, this);
    m_text->setText(m_name);
    selectName(*m_text);
    m_text->setFocus();
}

void FormInfoRename::CommandOk_Click()
{
    const QString newName = trimBlanks(m_text->text());
    const QString subject = CutText(m_name, NameBytes);
    if (newName == m_name) {
        m_answer = {Kind::Unchanged, {}};
        accept();
        return;
    }
    if (fileoperation::kindOf(m_path) == fileoperation::Kind::Missing) {
        const fileops::RenameMessage m = fileops::renameFailedMessage(subject, ENOENT, fileops::RenameTitle);
        m_prompter.ask({ui::Icon::Critical, m.title, m.text, ui::Buttons::Ok, 0}, this);
        m_answer = {Kind::Gone, {}};
        accept();
        return;
    }
    const fileops::NameCheck check = fileops::checkNewName(newName);
    if (check == fileops::NameCheck::Forbidden) {
        const fileops::RenameMessage m = fileops::forbiddenNameMessage();
        refuse(m.title, m.text);
        return;
    }
    const QString newPath = fileops::folderOf(m_path) + newName;
    if (check == fileops::NameCheck::Taken || takenByAnother(m_path, newPath, m_name, newName)) {
        const fileops::RenameMessage m = fileops::nameTakenMessage(subject, fileops::RenameTitle);
        refuse(m.title, m.text);
        return;
    }
    m_answer = {Kind::Rename, newName};
    accept();
}

void FormInfoRename::CommandCancel_Click()
{
    m_answer = {Kind::Unchanged, {}};
    reject();
}

} // namespace sketra
