// SPDX-License-Identifier: MIT
#include "terminationrequests.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace instance {

namespace {

// Turns SIGTERM, SIGINT and SIGHUP into requested signals on the event loop. The handler writes
// the signal's number as one byte into a socket pair, and a notifier on the other end calls
// readPending, which emits once per byte. The write end sits in one process-wide atomic, so an
// object made while another is active stays inert.
constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

// The write end the handler reports to. A signal handler can reach nothing
// but a value like this; it is set only while a TerminationRequests lives.
std::atomic<int> reportFd{-1};

extern "C" void onSignal(int number)
{
    const int fd = reportFd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(number);
        [[maybe_unused]] const ssize_t n = ::write(fd, &byte, 1);
    }
}

} // namespace

TerminationRequests::TerminationRequests(QObject *parent) : QObject(parent)
{
    if (reportFd.load() >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_fds) != 0)
        return;
    int expected = -1;
    // The slot may have been claimed since the check above; the exchange lets one object win, and
    // the loser closes its own pair.
    if (!reportFd.compare_exchange_strong(expected, m_fds[0])) {
        ::close(m_fds[0]);
        ::close(m_fds[1]);
        m_fds[0] = m_fds[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(m_fds[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationRequests::readPending);
    struct sigaction sa{};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : Signals)
        ::sigaction(s, &sa, nullptr);
    m_active = true;
}

TerminationRequests::~TerminationRequests()
{
    if (!m_active)
        return;
    // Default actions return before the descriptor is withdrawn; in the other order a signal in
    // between would find -1 and be lost.
    struct sigaction sa{};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int s : Signals)
        ::sigaction(s, &sa, nullptr);
    reportFd.store(-1);
    ::close(m_fds[0]);
    ::close(m_fds[1]);
}

void TerminationRequests::readPending()
{
    unsigned char bytes[16];
    ssize_t n;
    // The socket does not block, so an empty one makes read return -1 and ends the loop. On Linux,
    // SIGTERM arrives as 15.
    while ((n = ::read(m_fds[1], bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            emit requested(bytes[i]);
}

} // namespace instance
