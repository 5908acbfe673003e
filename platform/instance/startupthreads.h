// SPDX-License-Identifier: MIT
#pragma once
// Qt's drawing on one thread until the program is up: Qt's raster engine
// hands large fills and image conversions to its global thread pool, which
// starts a thread per core the first time; in the first paints of a start
// that costs more than it saves. From the first idle moment on (see
// FirstIdle) the pool is as Qt sets it, for the drawings the user opens.

#include "firstidle.h"

#include <QObject>

namespace instance {

class StartupThreads : public QObject {
public:
    explicit StartupThreads(QObject *parent = nullptr);
    ~StartupThreads() override;

private:
    void release();

    FirstIdle m_idle;
    int m_threads;
    bool m_released = false;
};

} // namespace instance
