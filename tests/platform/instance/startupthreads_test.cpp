// SPDX-License-Identifier: MIT
// Qt's drawing on one thread while the program starts, and Qt's own
// thread pool back as it was once the first window is up and idle.

#include "platform/instance/startupthreads.h"

#include <QApplication>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(StartupThreads, OneThreadUntilTheWindowIsUpThenAsQtSetsIt)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(6);
    {
        instance::StartupThreads starting;
        EXPECT_EQ(pool->maxThreadCount(), 1);
        // Events run before any window is shown: still starting.
        QCoreApplication::processEvents();
        EXPECT_EQ(pool->maxThreadCount(), 1);

        QWidget window;
        window.resize(200, 100);
        window.show();
        // The event loop waits once the window is painted: started.
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, [&] {
            if (pool->maxThreadCount() != 1)
                loop.quit();
        });
        look.start(20);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_EQ(pool->maxThreadCount(), 6);
    }
    EXPECT_EQ(pool->maxThreadCount(), 6);

    // A start that ends before its window was up gives the pool back too.
    pool->setMaxThreadCount(5);
    { instance::StartupThreads starting; }
    EXPECT_EQ(pool->maxThreadCount(), 5);
}

} // namespace
