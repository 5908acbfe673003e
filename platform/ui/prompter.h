// SPDX-License-Identifier: MIT
#pragma once
// Every message box of the program goes through one seam: a prompt (icon,
// title, text, buttons, which button is the default) in, the pressed button
// out. The window code never builds a QMessageBox itself, so tests answer
// prompts with a script and a headless run logs them instead of showing them.

#include <QString>

#include <memory>
#include <span>

class QWidget;

namespace ui {

enum class Icon { None, Information, Exclamation, Critical, Question };

enum class Buttons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// The pressed button, with the values Basic's MsgBox returns.
enum class Answer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct Prompt {
    Icon icon = Icon::None;
    QString title;
    QString text;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 0; // index into the buttons, from the left
};

// The buttons of a prompt, left to right.
std::span<const Answer> buttonsOf(Buttons buttons);
// The answer Enter would give: the default button (the first one when the
// index is out of range).
Answer defaultAnswer(const Prompt &prompt);

class Prompter {
public:
    virtual ~Prompter() = default;
    // Shows the prompt modally over `parent` (may be null) and returns the
    // pressed button; closing the box answers Cancel where there is one.
    virtual Answer ask(const Prompt &prompt, QWidget *parent = nullptr) = 0;

    // Shorthands for the one-button boxes most callers show.
    void inform(Icon icon, const QString &title, const QString &text, QWidget *parent = nullptr)
    {
        ask({icon, title, text, Buttons::Ok, 0}, parent);
    }
};

// Shows QMessageBox.
class MessageBoxPrompter final : public Prompter {
public:
    Answer ask(const Prompt &prompt, QWidget *parent = nullptr) override;
};

// Shows nothing: appends one line "title|text" to a file and takes the
// default answer. Line breaks inside the text are written as "\n" so that
// each prompt stays one line; the file is UTF-8 and only ever appended to.
class LoggingPrompter final : public Prompter {
public:
    explicit LoggingPrompter(QString logFile) : m_logFile(std::move(logFile)) {}
    Answer ask(const Prompt &prompt, QWidget *parent = nullptr) override;
    const QString &logFile() const { return m_logFile; }

private:
    QString m_logFile;
};

// The line a prompt leaves in the log, without its line break.
QString promptLogLine(const Prompt &prompt);

// Name of the environment variable that turns every prompt into a log line.
inline constexpr char PromptLogVariable[] = "SKETRA_PROMPT_LOG";

// The program's prompter: a LoggingPrompter when SKETRA_PROMPT_LOG names a
// file, else a MessageBoxPrompter.
std::unique_ptr<Prompter> makePrompter();

} // namespace ui
