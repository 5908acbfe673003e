// SPDX-License-Identifier: MIT
// Requests to end the program arrive on the event loop, and are carried
// out as the user would end it: the modal dialogs that are open first.

#include "platform/instance/closeasuser.h"
#include "platform/instance/terminationrequests.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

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

// A main window that writes down when it is closed.
class MainWindow final : public QWidget {
public:
    explicit MainWindow(QStringList &log) : m_log(log) {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        m_log << "window closed";
        event->accept();
    }

private:
    QStringList &m_log;
};

TEST(TerminationRequests, AModalDialogOpenIsClosedAsItsCloseBoxWouldThenTheWindowCloses)
{
    QStringList log;
    MainWindow window(log);
    window.show();
    TerminationRequests requests;
    ASSERT_TRUE(requests.isActive());
    QObject::connect(&requests, &TerminationRequests::requested, &window,
                     [&window] { instance::closeAsTheUserWould(&window); });

    // The program's own loop, and in it a handler that shows a dialog,
    // which asks a question of its own when the request comes.
    QEventLoop program;
    QObject::connect(&requests, &QObject::destroyed, &program, &QEventLoop::quit);
    QTimer::singleShot(0, &window, [&] {
        QDialog options(&window);
        options.setModal(true);
        QTimer::singleShot(0, &options, [&] {
            QMessageBox question(QMessageBox::Question, "确认", "保存吗?", QMessageBox::Yes | QMessageBox::No,
                                 &options);
            QTimer::singleShot(0, [] { ::raise(SIGTERM); });
            const int answer = question.exec();
            log << (answer == QMessageBox::Yes ? "question answered yes" : "question closed");
        });
        log << (options.exec() == QDialog::Rejected ? "dialog closed" : "dialog accepted");
        // The handler goes on as after the user's close.
        log << "handler returned";
    });
    // A request that is not carried out leaves the dialogs open: they are
    // closed here, so that the test ends and says so.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, &program, [&] {
        log << "not carried out";
        while (auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            open->done(QDialog::Accepted);
        program.quit();
    });
    guard.start(60000);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &program, [&] {
        if (!window.isVisible() && !QApplication::activeModalWidget())
            program.quit();
    });
    watch.start(10);
    program.exec();

    EXPECT_EQ(log.join(" | ").toStdString(), "question closed | dialog closed | handler returned | window closed");
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
