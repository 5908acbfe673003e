// SPDX-License-Identifier: MIT
#include "firstidle.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace instance {

FirstIdle::FirstIdle(QObject *parent) : QObject(parent)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &FirstIdle::check);
}

void FirstIdle::check()
{
    if (m_done)
        return;
    bool anyShown = false;
    for (const QWindow *w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible())
            continue;
        if (!w->isExposed())
            return;
        anyShown = true;
    }
    if (!anyShown)
        return;
    m_done = true;
    // Reached once: the event loop need not ask again at every wait.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        disconnect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &FirstIdle::check);
    // Not from inside the dispatcher's own wait.
    QTimer::singleShot(0, this, &FirstIdle::reached);
}

} // namespace instance
