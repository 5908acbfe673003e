// Requests to end the program arrive on the event loop.

#include "platform/instance/terminationrequests.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <csignal>

#include <gtest/gtest.h>

namespace {

using instance::TerminationRequests;

TEST(TerminationRequests, SignalsBecomeRequestsOnTheEventLoop)
{
    TerminationRequests requests;
    ASSERT_TRUE(requests.isActive());
    // Only one object holds the handlers.
    EXPECT_FALSE(TerminationRequests().isActive());

    QList<int> seen;
    QObject::connect(&requests, &TerminationRequests::requested, [&](int s) { seen << s; });
    ::raise(SIGTERM);
    ::raise(SIGHUP);
    EXPECT_TRUE(seen.isEmpty()); // nothing runs inside the handler
    QElapsedTimer t;
    t.start();
    while (seen.size() < 2 && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(seen, QList<int>({SIGTERM, SIGHUP}));
}

TEST(TerminationRequests, TheHandlersGoWithTheObject)
{
    {
        TerminationRequests first;
        ASSERT_TRUE(first.isActive());
    }
    TerminationRequests again;
    EXPECT_TRUE(again.isActive());
    struct sigaction now{};
    ::sigaction(SIGINT, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_DFL);
}

} // namespace
