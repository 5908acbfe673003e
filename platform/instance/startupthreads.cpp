// SPDX-License-Identifier: MIT
#include "startupthreads.h"

#include <QThreadPool>

namespace instance {

// Holds the global pool at one thread until the first idle moment or destruction, whichever comes
// first, then restores the limit read before the change.
StartupThreads::StartupThreads(QObject *parent)
    : QObject(parent), m_threads(QThreadPool::globalInstance()->maxThreadCount())
{
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    connect(&m_idle, &FirstIdle::reached, this, &StartupThreads::release);
}

StartupThreads::~StartupThreads()
{
    release();
}

void StartupThreads::release()
{
    // The destructor comes here too; a second pass would overwrite a limit set since.
    if (m_released)
        return;
    m_released = true;
    QThreadPool::globalInstance()->setMaxThreadCount(m_threads);
}

} // namespace instance
