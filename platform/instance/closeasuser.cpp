// SPDX-License-Identifier: MIT
#include "closeasuser.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace instance {

namespace {

// How often a request that cannot finish yet is taken up again.
constexpr int RetryMs = 50;

// Closes the modal dialogs from the top down; false when one of them
// stays (a dialog that first finishes what it does).
bool closeModalDialogs()
{
    QWidget *last = nullptr;
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (modal == last)
            return false;
        last = modal;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
    return true;
}

void takeUp(const QPointer<QWidget> &window)
{
    if (!window || !window->isVisible())
        return;
    // A dialog's loop ends only once the dialog's handler has returned to
    // it; the main window closes only when every such loop has ended.
    const bool nothingOpen = closeModalDialogs() && QThread::currentThread()->loopLevel() <= 1;
    if (nothingOpen)
        window->close();
    if (window && window->isVisible())
        QTimer::singleShot(RetryMs, window, [window] { takeUp(window); });
}

} // namespace

void closeAsTheUserWould(QWidget *window)
{
    takeUp(QPointer<QWidget>(window));
}

} // namespace instance
