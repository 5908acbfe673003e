// SPDX-License-Identifier: MIT
#pragma once
// Requests from outside to end the program (SIGTERM at log-out or from
// `kill`, SIGINT from a terminal, SIGHUP when the terminal goes), turned
// into a signal on the event loop, so the program closes its windows the
// ordinary way instead of dying with its work files left behind.
//
// The process's handlers for these three signals are taken while an object
// lives; only one may live at a time.

#include <QObject>

class QSocketNotifier;

namespace instance {

class TerminationRequests : public QObject {
    Q_OBJECT
public:
    explicit TerminationRequests(QObject *parent = nullptr);
    ~TerminationRequests() override;

    // False when the handlers could not be installed (another object holds
    // them, or the platform refused).
    bool isActive() const { return m_active; }

signals:
    // Emitted on the event loop, once per signal received.
    void requested(int signalNumber);

private:
    void readPending();

    int m_fds[2] = {-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    bool m_active = false;
};

} // namespace instance
