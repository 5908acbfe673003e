// SPDX-License-Identifier: MIT
// Message boxes through the prompter seam: the answers each box gives, the
// headless log, and the real QMessageBox answering what was clicked.

#include "platform/ui/dialogs.h"
#include "platform/ui/prompter.h"
#include "platform/ui/scripted.h"
#include "testenv.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using sketra::test::TestDir;
using sketra::test::readAll;
using namespace ui;

// Reads up to the terminating null, so a literal passed here must not hold a null inside its text.
QString u(const char16_t *s) { return QString::fromUtf16(s); }

// Acts once on the first message box that shows while it lives; the box's
// own event loop runs it.
class WhenABoxShows {
public:
    // Must be built before the call that opens the box: that call blocks, and this timer then
    // fires inside the box's own loop. A poll is needed because no box exists yet when the guard
    // is made.
    explicit WhenABoxShows(std::function<void(QMessageBox *)> act)
    {
        m_timer.setInterval(10);
        // The connection has no context object, so it lives as long as its sender, m_timer. The
        // captured `this` therefore stays valid whenever the lambda runs.
        QObject::connect(&m_timer, &QTimer::timeout, [this, act = std::move(act)] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before acting: if `act` lets events run, a timer still ticking could act on
            // the box a second time.
            m_timer.stop();
            act(box);
        });
        m_timer.start();
    }

private:
    // Destroyed with the guard, so an action that found no box cannot fire later into the box of
    // another test or loop round.
    QTimer m_timer;
};

// Sets an environment variable for one scope and puts back what was there, so tests in the same
// process don't see each other's settings.
class EnvGuard {
public:
    // The old state is read in the initialisers, before the body overwrites it. qgetenv gives an
    // empty array both for an unset variable and for an empty one, so m_had keeps the two apart
    // for the destructor.
    EnvGuard(const char *name, const QString &value) : m_name(name), m_old(qgetenv(name)), m_had(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value.toUtf8());
    }
    ~EnvGuard()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; a literal or a constant does.
    const char *m_name;
    QByteArray m_old;
    bool m_had;
};

TEST(Prompter, DefaultAnswerIsTheDefaultButtonOfTheBox)
{
    struct Case {
        Buttons buttons;
        // A zero-based index into the box's buttons, not an Answer: {YesNoCancel, 2} is the third
        // button, Cancel.
        int defaultButton;
        Answer answer;
    };
    const Case cases[] = {
        {Buttons::Ok, 0, Answer::Ok},
        {Buttons::OkCancel, 1, Answer::Cancel},
        {Buttons::YesNo, 0, Answer::Yes},
        {Buttons::YesNo, 1, Answer::No},
        {Buttons::YesNoCancel, 2, Answer::Cancel},
        {Buttons::AbortRetryIgnore, 1, Answer::Retry},
        {Buttons::RetryCancel, 0, Answer::Retry},
        // A default beyond the buttons falls back to the first button.
        {Buttons::YesNo, 2, Answer::Yes},
        {Buttons::OkCancel, -1, Answer::Ok},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.buttons) * 10 + c.defaultButton);
        EXPECT_EQ(defaultAnswer({Icon::Question, "t", "x", c.buttons, c.defaultButton}), c.answer);
    }
    // Pins the numeric values, so reordering the enumerators fails here even though the cases
    // above would still pass.
    EXPECT_EQ(int(Answer::Yes), 6);
    EXPECT_EQ(int(Answer::No), 7);
}

TEST(Prompter, LoggingPrompterAppendsOneLinePerPromptAndTakesTheDefault)
{
    TestDir dir;
    // The log starts with a line of its own, which shows that the prompter appends and does not
    // truncate.
    const QString log = dir.write("prompts.log", "earlier line\n");
    LoggingPrompter prompter(log);
    EXPECT_EQ(prompter.ask({Icon::Exclamation, u(u"提示"), u(u"Sketra已经运行！"), Buttons::Ok, 0}), Answer::Ok);
    EXPECT_EQ(prompter.ask({Icon::Question, u(u"确认"), u(u"第一行\r\n第二行\n第三行"), Buttons::YesNo, 1}),
              Answer::No);
    // Each prompt is title, bar, text. "\r\n" and "\n" inside the text both become a backslash and
    // an n, two plain characters, so a text of three lines still takes one line of the log.
    EXPECT_EQ(readAll(log), (u(u"earlier line\n提示|Sketra已经运行！\n确认|第一行\\n第二行\\n第三行\n")).toUtf8());
}

TEST(Prompter, LoggingPrompterWithAnUnwritableLogStillAnswers)
{
    TestDir dir;
    const QString file = dir.write("file");
    // "file" is a regular file, so nothing can be created below it and opening the log fails; the
    // answer must still be the default, button 1, Cancel.
    LoggingPrompter prompter(file + "/sub/prompts.log");
    EXPECT_EQ(prompter.ask({Icon::Critical, "t", "x", Buttons::RetryCancel, 1}), Answer::Cancel);
}

TEST(Prompter, TheEnvironmentChoosesTheLogOrTheMessageBox)
{
    TestDir dir;
    {
        // Each guard has its own block, so the first value is undone before the second is set. The
        // factories are called while the guard lives.
        EnvGuard env(PromptLogVariable, dir.path("p.log"));
        auto p = makePrompter();
        auto *logging = dynamic_cast<LoggingPrompter *>(p.get());
        ASSERT_NE(logging, nullptr);
        EXPECT_EQ(logging->logFile(), dir.path("p.log"));
        EXPECT_NE(dynamic_cast<CancellingDialogs *>(makeDialogs().get()), nullptr);
    }
    {
        EnvGuard env(PromptLogVariable, "");
        EXPECT_NE(dynamic_cast<MessageBoxPrompter *>(makePrompter().get()), nullptr);
        EXPECT_NE(dynamic_cast<StandardDialogs *>(makeDialogs().get()), nullptr);
    }
}

TEST(Prompter, CancellingDialogsCancelAndLeaveALine)
{
    TestDir dir;
    const QString log = dir.path("p.log");
    CancellingDialogs dialogs(log);
    EXPECT_TRUE(dialogs.openFiles({.title = u(u"选择程序"), .folder = "/"}).files.isEmpty());
    EXPECT_TRUE(dialogs.chooseFolder(u(u"请选择一个目录位置"), "/").isEmpty());
    EXPECT_FALSE(dialogs.chooseColor(Qt::red).has_value());
    // A cancelled dialog logs its title and a bar with no text after it. The colour dialog is
    // given no title, so its line is the bar alone.
    EXPECT_EQ(readAll(log), u(u"选择程序|\n请选择一个目录位置|\n|\n").toUtf8());
}

TEST(Prompter, ScriptedPrompterRecordsAndAnswers)
{
    ScriptedPrompter p;
    // One answer is scripted for two questions: the first takes No, and the second, with the list
    // used up, falls back to its default, button 0, Yes.
    p.answers = {Answer::No};
    EXPECT_EQ(p.ask({Icon::Question, "a", "b", Buttons::YesNo, 0}), Answer::No);
    EXPECT_EQ(p.ask({Icon::Question, "c", "d", Buttons::YesNo, 0}), Answer::Yes);
    ASSERT_EQ(p.prompts.size(), 2);
    EXPECT_EQ(p.prompts[1].title, "c");
}

TEST(Prompter, NameFilterJoinsThePatterns)
{
    // One pattern string may hold several patterns parted by semicolons; they come out parted by
    // spaces, as Qt's name filters need.
    EXPECT_EQ(nameFilter({u(u"图形文件"), {"*.dwg;*.dxf"}}), u(u"图形文件 (*.dwg *.dxf)"));
    EXPECT_EQ(nameFilter({"All", {"*.a", "*.b"}}), "All (*.a *.b)");
    // A label that already ends with its pattern in parentheses is left alone, not given a second
    // "(*.dxf)".
    EXPECT_EQ(nameFilter({u(u"DXF 文件(*.dxf)"), {"*.dxf"}}), u(u"DXF 文件(*.dxf)"));
}

// The real box: what it shows, and the button pressed becomes the answer.
struct BoxRun {
    QString title, text;
    // NoIcon here and NoButton below differ from the values expected later, so the checks fail if
    // the callback never ran.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

TEST(Prompter, MessageBoxShowsThePromptAndAnswersTheClickedButton)
{
    MessageBoxPrompter prompter;
    BoxRun seen;
    const WhenABoxShows answer([&seen](QMessageBox *box) {
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << box->standardButton(b);
        seen.defaultButton = box->standardButton(box->defaultButton());
        // Comes last because the click ends the box; everything read from it has been copied into
        // `seen` by then.
        box->button(QMessageBox::No)->click();
    });
    const Answer a = prompter.ask({Icon::Exclamation, u(u"提示"), u(u"确定吗？"), Buttons::YesNoCancel, 1});
    EXPECT_EQ(a, Answer::No);
    EXPECT_EQ(seen.title, u(u"提示"));
    EXPECT_EQ(seen.text, u(u"确定吗？"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons.size(), 3);
    EXPECT_EQ(seen.defaultButton, QMessageBox::No);
}

TEST(Prompter, TheButtonsCarryTheirChineseCaptionsWhateverTheLocale)
{
    struct Case {
        Buttons buttons;
        QStringList captions;
    };
    const Case cases[] = {
        {Buttons::Ok, {u(u"确定")}},
        {Buttons::OkCancel, {u(u"确定"), u(u"取消")}},
        {Buttons::YesNo, {u(u"是(&Y)"), u(u"否(&N)")}},
        {Buttons::YesNoCancel, {u(u"是(&Y)"), u(u"否(&N)"), u(u"取消")}},
        {Buttons::RetryCancel, {u(u"重试(&R)"), u(u"取消")}},
        {Buttons::AbortRetryIgnore, {u(u"中止(&A)"), u(u"重试(&R)"), u(u"忽略(&I)")}},
    };
    MessageBoxPrompter prompter;
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.buttons));
        QStringList seen;
        // Made anew in each round, since a guard acts on one box only.
        const WhenABoxShows answer([&seen](QMessageBox *box) {
            // The style decides their order on screen.
            for (QAbstractButton *b : box->buttons())
                seen << b->text();
            // Which button is pressed doesn't matter here; the click just ends the box so that
            // ask() returns.
            box->buttons().front()->click();
        });
        prompter.ask({Icon::Question, "t", "x", c.buttons, 0});
        QStringList sorted = seen, expected = c.captions;
        sorted.sort();
        expected.sort();
        EXPECT_EQ(sorted, expected) << seen.join(' ').toStdString();
    }
}

// The underlined letter alone answers, pressed where the focus is (on the
// default button), as on the desktops the users come from.
TEST(Prompter, ThePlainUnderlinedLetterAnswers)
{
    struct Case {
        Buttons buttons;
        Qt::Key key;
        Answer answer;
    };
    const Case cases[] = {
        {Buttons::YesNo, Qt::Key_N, Answer::No},
        {Buttons::YesNoCancel, Qt::Key_Y, Answer::Yes},
        {Buttons::RetryCancel, Qt::Key_R, Answer::Retry},
        {Buttons::AbortRetryIgnore, Qt::Key_I, Answer::Ignore},
        {Buttons::AbortRetryIgnore, Qt::Key_A, Answer::Abort},
    };
    MessageBoxPrompter prompter;
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.key));
        // The function re-arms itself while no box is up. It holds itself by a weak pointer, since
        // a strong one would make it own itself and never be freed; once the round ends, lock()
        // fails and the polling stops.
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [key = c.key, weak = std::weak_ptr(poll)] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                if (const auto again = weak.lock())
                    QTimer::singleShot(10, *again);
                return;
            }
            QWidget *focus = box->focusWidget() ? box->focusWidget() : box;
            // The event carries the lower-case text of an unshifted key: Key_N is 13 past Key_A,
            // and 'a' + 13 is 'n'.
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(u'a' + (key - Qt::Key_A))));
            // sendEvent delivers before it returns, so the button states read next already reflect
            // the key.
            QApplication::sendEvent(focus, &press);
            // A button the letter took is pressed at once and answers a moment
            // later; a letter nothing took leaves the box to be closed here.
            const QList<QAbstractButton *> buttons = box->buttons();
            if (std::none_of(buttons.begin(), buttons.end(), [](QAbstractButton *b) { return b->isDown(); }))
                box->close();
        };
        // Queued before ask() blocks; it first runs once the box's event loop is turning.
        QTimer::singleShot(0, *poll);
        // The default is another button, so only the letter gives this answer.
        const int other = c.answer == buttonsOf(c.buttons).front() ? 1 : 0;
        // For YesNo with N, the answer is not the first button, so the default is 0, Yes; for
        // YesNoCancel with Y it is the first, so the default is 1, No.
        EXPECT_EQ(prompter.ask({Icon::Question, "t", "x", c.buttons, other}), c.answer);
    }
}

TEST(Prompter, EscapeOnABoxWithCancelAnswersCancel)
{
    MessageBoxPrompter prompter;
    const WhenABoxShows answer([](QMessageBox *box) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &esc);
    });
    // The default is button 0, Yes, so Cancel can only have come from the Escape key.
    EXPECT_EQ(prompter.ask({Icon::Question, "t", "x", Buttons::YesNoCancel, 0}), Answer::Cancel);
}

} // namespace
