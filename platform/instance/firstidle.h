// SPDX-License-Identifier: MIT
#pragma once
// The first moment a program is up and idle: its event loop is about to
// wait for new events while every shown top-level window is exposed (on
// screen and painted): the end of a start-up. Also used to time a start-up
// from outside the process, the same way for any program.

#include <QObject>

namespace instance {

class FirstIdle : public QObject {
    Q_OBJECT
public:
    explicit FirstIdle(QObject *parent = nullptr);

signals:
    // Emitted once, on the event loop.
    void reached();

private:
    void check();

    bool m_done = false;
};

} // namespace instance
