// SPDX-License-Identifier: MIT
#include "prompter.h"

#include "windowframe.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>

#include <array>

namespace ui {

namespace {

struct ButtonSet {
    Buttons buttons;
    std::span<const Answer> answers;
};

constexpr Answer ok[] = {Answer::Ok};
constexpr Answer okCancel[] = {Answer::Ok, Answer::Cancel};
constexpr Answer abortRetryIgnore[] = {Answer::Abort, Answer::Retry, Answer::Ignore};
constexpr Answer yesNoCancel[] = {Answer::Yes, Answer::No, Answer::Cancel};
constexpr Answer yesNo[] = {Answer::Yes, Answer::No};
constexpr Answer retryCancel[] = {Answer::Retry, Answer::Cancel};

// clang-format off
constexpr ButtonSet buttonSets[] = {
    {Buttons::Ok,               ok},
    {Buttons::OkCancel,         okCancel},
    {Buttons::AbortRetryIgnore, abortRetryIgnore},
    {Buttons::YesNoCancel,      yesNoCancel},
    {Buttons::YesNo,            yesNo},
    {Buttons::RetryCancel,      retryCancel},
};

// The captions are the program's own: its users read Chinese whatever the
// desktop's language, and Qt's translations need not be installed. They
// carry the letters a Chinese desktop's message boxes underline; the box
// answers to the plain letter as to Alt and the letter.
struct AnswerButton {
    Answer answer;
    QMessageBox::StandardButton button;
    const char *caption;
};
constexpr AnswerButton answerButtons[] = {
    {Answer::Ok,     QMessageBox::Ok,     "确定"},
    {Answer::Cancel, QMessageBox::Cancel, "取消"},
    {Answer::Abort,  QMessageBox::Abort,  "中止(&A)"},
    {Answer::Retry,  QMessageBox::Retry,  "重试(&R)"},
    {Answer::Ignore, QMessageBox::Ignore, "忽略(&I)"},
    {Answer::Yes,    QMessageBox::Yes,    "是(&Y)"},
    {Answer::No,     QMessageBox::No,     "否(&N)"},
};

struct IconSet {
    Icon icon;
    QMessageBox::Icon box;
};
constexpr IconSet icons[] = {
    {Icon::None,        QMessageBox::NoIcon},
    {Icon::Information, QMessageBox::Information},
    {Icon::Exclamation, QMessageBox::Warning},
    {Icon::Critical,    QMessageBox::Critical},
    {Icon::Question,    QMessageBox::Question},
};
// clang-format on

const AnswerButton *rowOf(Answer a)
{
    for (const AnswerButton &row : answerButtons)
        if (row.answer == a)
            return &row;
    return nullptr;
}

QMessageBox::StandardButton standardButton(Answer a)
{
    const AnswerButton *row = rowOf(a);
    return row ? row->button : QMessageBox::NoButton;
}

Answer answerOf(QMessageBox::StandardButton b, Answer fallback)
{
    for (const AnswerButton &row : answerButtons)
        if (row.button == b)
            return row.answer;
    return fallback;
}

QMessageBox::Icon boxIcon(Icon icon)
{
    for (const IconSet &row : icons)
        if (row.icon == icon)
            return row.box;
    return QMessageBox::NoIcon;
}

} // namespace

std::span<const Answer> buttonsOf(Buttons buttons)
{
    for (const ButtonSet &row : buttonSets)
        if (row.buttons == buttons)
            return row.answers;
    return ok;
}

Answer defaultAnswer(const Prompt &prompt)
{
    const auto answers = buttonsOf(prompt.buttons);
    if (prompt.defaultButton >= 0 && size_t(prompt.defaultButton) < answers.size())
        return answers[size_t(prompt.defaultButton)];
    return answers.front();
}

Answer MessageBoxPrompter::ask(const Prompt &prompt, QWidget *parent)
{
    QMessageBox box(boxIcon(prompt.icon), prompt.title, prompt.text, QMessageBox::NoButton, parent);
    keepInSight(box);
    // A question asked without a title shows none.
    if (prompt.title.isEmpty())
        keepTitleEmpty(box);
    const auto answers = buttonsOf(prompt.buttons);
    for (Answer a : answers) {
        QPushButton *button = box.addButton(standardButton(a));
        if (const AnswerButton *row = rowOf(a); button && row)
            button->setText(QString::fromUtf8(row->caption));
    }
    box.setDefaultButton(standardButton(defaultAnswer(prompt)));
    // Closing the box with its close button or Escape: Cancel where the box
    // has one, else the only button (as a one-button box does).
    const bool hasCancel = std::find(answers.begin(), answers.end(), Answer::Cancel) != answers.end();
    if (hasCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (answers.size() == 1)
        box.setEscapeButton(standardButton(answers.front()));
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    return answerOf(clicked, hasCancel ? Answer::Cancel : answers.front());
}

QString promptLogLine(const Prompt &prompt)
{
    QString text = prompt.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    QString title = prompt.title;
    title.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return title + QLatin1Char('|') + text;
}

Answer LoggingPrompter::ask(const Prompt &prompt, QWidget *)
{
    // One write of the whole line in append mode, so lines of two processes
    // sharing the log never interleave.
    QFile log(m_logFile);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write((promptLogLine(prompt) + QLatin1Char('\n')).toUtf8());
    return defaultAnswer(prompt);
}

std::unique_ptr<Prompter> makePrompter()
{
    const QString log = qEnvironmentVariable(PromptLogVariable);
    if (!log.isEmpty())
        return std::make_unique<LoggingPrompter>(log);
    return std::make_unique<MessageBoxPrompter>();
}

} // namespace ui
