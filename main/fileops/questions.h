// SPDX-License-Identifier: MIT
#pragma once
// What the file operations ask of the user and show while they work, behind
// two small interfaces: the window answers with its dialogs (the rename,
// delete and replace dialogs, the progress dialog), tests with a script.

#include <QString>
#include <QStringList>

namespace sketra::fileops {

// The rename dialog's answer.
struct RenameAnswer {
    enum class Kind {
        Rename,     // go ahead with `newName`
        Unchanged,  // nothing to do: cancelled, closed, or the name as it was
        Gone,       // the file no longer exists; the user has been told
    };
    Kind kind = Kind::Unchanged;
    QString newName;
};

// The replace dialog's answers, numbered as its buttons set them; the title
// bar's close box leaves the 0 it starts with.
enum class ReplaceAnswer : qint16 {
    Closed = 0,  // skip this file
    Yes = 1,     // replace it
    All = 2,     // replace it and every later one without asking
    No = 3,      // skip it
    Cancel = 4,  // skip it and look at no later file
};

class Questions {
public:
    virtual ~Questions() = default;
    // The new name for the file `path`, listed as `name`.
    virtual RenameAnswer askNewName(const QString &path, const QString &name) = 0;
    // Whether to put the files into the trash.
    virtual bool confirmDelete(const QStringList &paths) = 0;
    // Whether `incoming` is to replace `existing`, a file of the same name
    // where it goes (or the file that will be there by then).
    virtual ReplaceAnswer askReplace(const QString &existing, const QString &incoming) = 0;
};

// What a file operation does, for the progress it shows.
enum class Work { Copy, Move, Delete };

// The progress of a file operation over its files. Nothing need show for an
// operation that ends in a moment.
class Progress {
public:
    virtual ~Progress() = default;
    virtual void begin(Work work, int files) = 0;
    // File `index` (from 0) begins; `folder` is where it goes (empty when
    // it is deleted).
    virtual void file(int index, const QString &path, const QString &folder) = 0;
    // The current file's bytes copied so far, of its size.
    virtual void bytes(qint64 done, qint64 total) = 0;
    // Asked between two files and while a file's bytes are copied: true
    // once the user asked to stop. The file under way then stops too and
    // is left as it was (its target untouched); no other file begins.
    virtual bool cancelled() = 0;
    virtual void end() = 0;
};

// Shows nothing and is never stopped.
class NoProgress final : public Progress {
public:
    void begin(Work, int) override {}
    void file(int, const QString &, const QString &) override {}
    void bytes(qint64, qint64) override {}
    bool cancelled() override { return false; }
    void end() override {}
};

} // namespace sketra::fileops
