// SPDX-License-Identifier: MIT
#pragma once
// Answering a modal dialog a test opens: what the user does in the next one
// once it is up, and a watchdog that fails the test (instead of hanging it)
// when a dialog stays open.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace sketra::test {

// Does `act` to the next modal window of type T once it is up.
template <class T>
void inNextModal(const std::function<void(T *)> &act)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        act(window);
    });
    poll->start(10);
}

// While it lives, a modal window still open after `ms` fails the test and
// is closed, so that the call that showed it returns.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int ms = 20000)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a dialog stayed open: " << w->metaObject()->className();
                w->close();
            }
        });
        m_timer.start(ms);
    }

private:
    QTimer m_timer;
};

} // namespace sketra::test
