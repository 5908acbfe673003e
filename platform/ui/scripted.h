// SPDX-License-Identifier: MIT
#pragma once
// Test doubles for the ui seams: they record every request and answer from
// a script, so window code runs headless without a modal box.

#include "desktop.h"
#include "dialogs.h"
#include "itemproperties.h"
#include "prompter.h"

#include <QList>
#include <QStringList>

#include <deque>

namespace ui {

// Answers each prompt with the next scripted answer, or with the prompt's
// default answer when the script is used up.
class ScriptedPrompter final : public Prompter {
public:
    Answer ask(const Prompt &prompt, QWidget * = nullptr) override
    {
        prompts.append(prompt);
        if (answers.empty())
            return defaultAnswer(prompt);
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QList<Prompt> prompts;
    std::deque<Answer> answers;
};

// Answers file and folder requests from queues; empty queues cancel. A
// non-zero `failWith` makes the next dialog fail with that code instead.
class ScriptedDialogs final : public Dialogs {
public:
    int lastError() const override { return error; }
    FileAnswer openFiles(const FileRequest &request, QWidget * = nullptr) override { return next(request); }
    FileAnswer saveFile(const FileRequest &request, QWidget * = nullptr) override { return next(request); }
    QString chooseFolder(const QString &title, const QString &folder, QWidget * = nullptr) override
    {
        requests.append({.title = title, .folder = folder});
        if (failed() || folders.empty())
            return {};
        const QString f = folders.front();
        folders.pop_front();
        return f;
    }
    std::optional<QColor> chooseColor(const QColor &initial, QWidget * = nullptr) override
    {
        colorStarts.append(initial);
        if (failed() || colors.empty())
            return std::nullopt;
        const QColor c = colors.front();
        colors.pop_front();
        return c;
    }
    QList<FileRequest> requests;
    std::deque<FileAnswer> files;
    std::deque<QString> folders;
    std::deque<QColor> colors;
    QList<QColor> colorStarts;
    int failWith = dialogerror::None;
    int error = dialogerror::None;

private:
    bool failed()
    {
        error = failWith;
        failWith = dialogerror::None;
        return error != dialogerror::None;
    }
    FileAnswer next(const FileRequest &request)
    {
        requests.append(request);
        if (failed() || files.empty())
            return {};
        FileAnswer a = files.front();
        files.pop_front();
        return a;
    }
};

// Records what would have been opened; answers `result`.
class RecordingDesktop final : public Desktop {
public:
    bool openUrl(const QString &url) override { opened.append(url); return result; }
    QStringList opened;
    bool result = true;
};

// Records the items whose properties window was asked for; answers `result`.
class RecordingItemProperties final : public ItemProperties {
public:
    bool show(const QString &path) override { shown.append(path); return result; }
    QStringList shown;
    bool result = true;
};

} // namespace ui
