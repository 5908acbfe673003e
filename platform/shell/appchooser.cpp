// SPDX-License-Identifier: MIT
#include "appchooser.h"

#include "platform/filenames/ownfiles.h"
#include "platform/filenames/shownname.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Builds a modeless Open With dialog and hands the picked id to a callback, once it is known that
// there is a screen to show it on. The call returns as soon as the dialog is up, so its result
// tells only that the window appeared; the choice arrives later through the event loop. OK and a
// double click on a row share one handler.
bool screenIsVisible()
{
    // The cast gives null for a missing application as well as for one without widgets; creating a
    // QDialog under either would abort the process.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
}

} // namespace

bool showAppChooser(const QString &path, const std::vector<AppChoice> &choices,
                    std::function<void(const QString &id)> launch)
{
    if (!screenIsVisible())
        return false;
    auto *dialog = new QDialog;
    // Nobody keeps the pointer: closing, accepting or rejecting deletes the dialog and its
    // children.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("打开方式"));
    auto *layout = new QVBoxLayout(dialog);
    // One size, the one its contents need: a window manager draws no
    // resize handle under it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel(QStringLiteral("选择打开“%1”的程序：").arg(filenames::shownText(filenames::fileNameOf(path)))));
    auto *list = new QListWidget;
    for (const AppChoice &c : choices) {
        auto *item = new QListWidgetItem(c.name, list);
        item->setData(Qt::UserRole, c.id);
    }
    if (list->count() > 0)
        list->setCurrentRow(0);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // The users read Chinese; Qt's own button texts are English.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    buttons->button(QDialogButtonBox::Ok)->setEnabled(list->count() > 0);
    layout->addWidget(buttons);

    // launch is captured by copy because the click comes after this function has returned.
    auto accept = [dialog, list, launch] {
        if (QListWidgetItem *item = list->currentItem())
            launch(item->data(Qt::UserRole).toString());
        dialog->accept();
    };
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, accept);
    QObject::connect(list, &QListWidget::itemDoubleClicked, dialog, accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    dialog->show();
    return true;
}

} // namespace shell
