// SPDX-License-Identifier: MIT
#pragma once
// Doubles for the file operations' seams: questions answered from a script
// (and recorded), and a progress that records the files and can stop the
// operation after a number of them.

#include "main/fileops/questions.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <deque>

namespace sketra::test {

class ScriptedQuestions final : public fileops::Questions {
public:
    fileops::RenameAnswer askNewName(const QString &path, const QString &name) override
    {
        renameAsked << QPair<QString, QString>{path, name};
        if (newNames.empty())
            return {};
        const fileops::RenameAnswer a = newNames.front();
        newNames.pop_front();
        return a;
    }
    bool confirmDelete(const QStringList &paths) override
    {
        deleteAsked << paths;
        return deleteAnswer;
    }
    // Answers No when the script is used up.
    fileops::ReplaceAnswer askReplace(const QString &existing, const QString &incoming) override
    {
        replaceAsked << QPair<QString, QString>{existing, incoming};
        if (replaceAnswers.empty())
            return fileops::ReplaceAnswer::No;
        const fileops::ReplaceAnswer a = replaceAnswers.front();
        replaceAnswers.pop_front();
        return a;
    }

    std::deque<fileops::RenameAnswer> newNames;
    bool deleteAnswer = true;
    std::deque<fileops::ReplaceAnswer> replaceAnswers;
    QList<QPair<QString, QString>> renameAsked;  // path, name
    QList<QStringList> deleteAsked;
    QList<QPair<QString, QString>> replaceAsked;  // existing, incoming
};

class RecordingProgress final : public fileops::Progress {
public:
    // Stops the operation once `stopAfter` files have begun; never when -1.
    explicit RecordingProgress(int stopAfter = -1) : m_stopAfter(stopAfter) {}
    // Stops it once the bytes of a file have been reported `byteCalls`
    // times, as a user who presses 取消 while a file is copied.
    static RecordingProgress stoppingAfterBytes(int byteCalls)
    {
        RecordingProgress p;
        p.m_stopAfterBytes = byteCalls;
        return p;
    }
    void begin(fileops::Work w, int files) override
    {
        work = w;
        count = files;
        ++begun;
    }
    void file(int, const QString &path, const QString &folder) override
    {
        files << path;
        folders << folder;
    }
    void bytes(qint64 done, qint64) override
    {
        ++byteCalls;
        lastBytes = done;
    }
    bool cancelled() override
    {
        return (m_stopAfter >= 0 && files.size() >= m_stopAfter)
            || (m_stopAfterBytes >= 0 && byteCalls >= m_stopAfterBytes);
    }
    void end() override { ++ended; }

    fileops::Work work = fileops::Work::Copy;
    int count = -1;
    int begun = 0;
    int ended = 0;
    int byteCalls = 0;
    qint64 lastBytes = -1;
    QStringList files;
    QStringList folders;

private:
    int m_stopAfter;
    int m_stopAfterBytes = -1;
};

} // namespace sketra::test
