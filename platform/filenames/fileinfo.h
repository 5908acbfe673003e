// SPDX-License-Identifier: MIT
#pragma once
// What the kernel says about a name, and a name opened for reading, both
// reached through the name's own bytes (filenames.h): Qt's QFileInfo and
// QFile turn a byte that is not UTF-8 into U+FFFD and so look at another
// file, or at none.

#include "regularfile.h"

#include <QDateTime>
#include <QFile>
#include <QStringView>

#include <optional>

namespace filenames {

struct FileFacts {
    enum class Kind { File, Folder, Other };
    Kind kind = Kind::Other;
    qint64 size = 0;
    QDateTime modified;  // last write, local time
    QDateTime created;   // birth, where the file system keeps it; else the last status change
    bool isFile() const { return kind == Kind::File; }
    bool isFolder() const { return kind == Kind::Folder; }
};

// The facts of what a name reaches, links followed; nothing when it is
// missing (or the text can name no file).
std::optional<FileFacts> factsOf(QStringView name);

inline bool isFile(QStringView name)
{
    const std::optional<FileFacts> f = factsOf(name);
    return f && f->isFile();
}

inline bool isFolder(QStringView name)
{
    const std::optional<FileFacts> f = factsOf(name);
    return f && f->isFolder();
}

// True when the name reaches a regular file this process may run: what the
// kernel grants (access(2)), which heeds the file's owner and group, its
// access list and a file system mounted without execute, as the file's mode
// bits alone do not. The one rule for "is a program" everywhere.
bool isProgramFile(QStringView name);

// The same rule for `name`, bytes, in the folder open as `folderFd`
// (AT_FDCWD: the current folder; an absolute name ignores the folder).
bool isProgramAt(int folderFd, const char *name);

// True when anything has the name, a link that reaches nothing included: a
// file written under it would replace that.
bool isNameTaken(QStringView name);

// Opens a regular file for reading into `file` (openRegular in
// regularfile.h). False when it cannot be opened.
bool openForReading(QStringView name, QFile &file);

// Hands the file open in `opened` to `file`, for reading; `file` closes it
// from then on. False when there is none (or QFile does not take it).
bool handOver(RegularFile &opened, QFile &file);

} // namespace filenames
