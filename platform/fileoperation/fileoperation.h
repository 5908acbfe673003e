// SPDX-License-Identifier: MIT
#pragma once
// The shell's file operations, one file a call, each answering what became
// of its file, so that a caller's lists and records follow what really
// happened on disk.
//
// - The trash is the freedesktop trash through GIO: the file moves into
//   $XDG_DATA_HOME/Trash (or its volume's own trash) beside an info file
//   that holds its original path, percent-encoded. A file system without a
//   trash (a RAM disk, a system mount) says so; the file is left alone.
// - A copy is written under a temporary name in the target's folder and
//   takes the target's name only once it is whole: a failed or stopped copy
//   leaves the target as it was, and an existing file is replaced in that
//   one step (filecopy.h).
// - A move within one file system is a rename. Across file systems it is
//   such a copy, and the source is deleted only after the copy has its name.
//
// Names reach the kernel byte for byte (platform/filenames), names that are
// not UTF-8 included.

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace fileoperation {

enum class Status {
    Done,
    NoTrash,     // trash: the file's file system has no trash; nothing changed
    Exists,      // copy, move: the target exists and was not to be replaced
    SameFile,    // copy, move: source and target are one file (a link, another path); nothing changed
    Failed,      // nothing changed; a copy's target is as it was
    SourceKept,  // move across file systems: the copy is whole, the source could not be deleted
    Cancelled,   // copy, move: stopped by its progress; nothing changed
};

struct Result {
    Status status = Status::Failed;
    int error = 0;   // the errno that tells why; 0 when done
    QString detail;  // the platform's own words, for a log
    bool done() const { return status == Status::Done; }
};

// Called after each piece of a file's bytes: the bytes written so far and
// the file's size. It answers whether to go on; false stops the copy at
// once, which then leaves nothing behind (Status::Cancelled). After the
// last piece the answer no longer matters: the copy is whole and kept.
using BytesProgress = std::function<bool(qint64 done, qint64 total)>;

// What a copy or move does to a target that exists.
enum class Existing { Keep, Replace };

Result trash(const QString &path);
// Removes a file for good.
Result remove(const QString &path);
// `target` is the full path of the copy. Only files are copied.
Result copy(const QString &source, const QString &target, Existing existing, const BytesProgress &progress = {});
Result move(const QString &source, const QString &target, Existing existing, const BytesProgress &progress = {});

// Renames in one step and never replaces another file: EEXIST when `to`
// exists, also when it appeared after any check. A name that differs only in
// letter case on a file system that ignores case is the same file and is
// renamed. 0 on success, else the errno.
int renameNoReplace(const QString &from, const QString &to);

// Removes the temporary files that copies into `folder` left behind when
// their process was killed: our own names only, nothing else. How many
// went.
int removeLeftoverTemporaries(const QString &folder);
// Whether a copy into `folder` that replaces no file can leave a temporary
// behind, should its process be killed: false where the file system keeps
// a copy without a name until it is whole.
bool copiesMayLeaveTemporaries(const QString &folder);

// What a name is, links followed.
enum class Kind { Missing, File, Folder, Other };
Kind kindOf(const QString &path);

// The size and last-write time of what a name reaches, links followed;
// nothing when it is missing.
struct Facts {
    qint64 size = 0;
    QDateTime modified;  // local time
};
std::optional<Facts> factsOf(const QString &path);

// Whether both names reach the same file (device and inode), links
// followed; false when either is missing.
bool sameFile(const QString &a, const QString &b);

// Which file a name is (the name itself, a link not followed): a rename
// keeps it, a copy makes a new one.
struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const Identity &) const = default;
};
std::optional<Identity> identityOf(const QString &path);

} // namespace fileoperation
