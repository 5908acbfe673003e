// SPDX-License-Identifier: MIT
#pragma once
// Writing a file whole or not at all. The content goes into a new file in
// the target's folder, which takes the target's name in one step only when
// it is complete: a reader of the target sees the old file or the new one,
// never a part, and a write that fails or is cut short leaves the old file
// as it was. Names are the kernel's bytes (the text forms go through
// platform/filenames), so a name that is not UTF-8 is written as it is,
// never as the other file its U+FFFD spelling would name; Qt's QSaveFile
// cannot do that.
//
// A writer killed half way (a crash, kill -9, a power cut) leaves its
// temporary behind where it had a name: a write without a name until it is
// whole (Options::unnamed) leaves nothing while it writes, and only the
// moment between its naming and its placing (two calls in a row) can leave
// one. Where a folder is the writer's own (a cache, the registry), its next
// start takes those away (leftovers.h).

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <functional>
#include <optional>

#include <sys/types.h>

namespace wholefile {

enum class Status {
    Written,
    NoFolder, // the target's folder is not there (nothing was written)
    DiskFull, // the file system ran out of room (or of quota)
    Exists,   // the target is there and was not to be replaced
    Failed,   // anything else: not allowed, the name is a folder…
};

struct Result {
    Status status = Status::Failed;
    int error = 0; // the errno behind a failure
    explicit operator bool() const { return status == Status::Written; }
};

// How an existing target gives way to the new file (with Options::replace).
enum class Placing {
    // By a rename, one step in which the old file goes too: a reader, and a
    // kill at any moment, find the old file or the new one, and never the
    // old content under another name. On ext4 a rename over a file forces
    // the new file's data to the disk at once (its guard for programs that
    // replace files without syncing): a fraction of a millisecond a file.
    Rename,
    // The two names exchanged, then the old file unlinked: as atomic for a
    // reader, without ext4's forced write; but a kill between the two calls
    // leaves the old content under the temporary name. Only for a folder
    // that is the writer's own and is swept of leftovers (leftovers.h).
    Exchange,
    // The old file unlinked, then the new one (still unnamed) linked under
    // the target's name: the fastest, and no temporary name ever shows; but
    // for that moment, and after a kill in it, the target is not there at
    // all. Only for outputs that their reader makes again when they are
    // missing. Without unnamed files, as Rename.
    UnlinkFirst,
};

// How a file is written; each writer chooses what its files need.
struct Options {
    // On the disk before success is told: the content and the new name,
    // for files whose loss after a crash costs the user's settings or data.
    bool sync = false;
    // First a file without a name (O_TMPFILE) where the file system has
    // them: a write cut short then leaves nothing at all behind.
    bool unnamed = false;
    // A replaced regular file's permissions pass to the new one.
    bool keepPermissions = false;
    // False: an existing target is left alone (Status::Exists).
    bool replace = true;
    // The new file's permissions exactly; without it, those a plain open
    // gives a new file (0666 less the umask).
    std::optional<mode_t> mode = std::nullopt;
    // The named temporary file is "<folder>/<prefix>", six random letters
    // and the suffix; without a prefix, "<folder>/.<name>." and six letters
    // (and the suffix). A prefix of the writer's own lets a sweep of its
    // folder find exactly its temporaries (leftovers.h).
    QByteArrayView temporaryPrefix = {};
    QByteArrayView temporarySuffix = {};
    Placing placing = Placing::Rename;
};

// Writes the content into `fd`; 0 or the errno.
using Fill = std::function<int(int fd)>;

Result write(const QByteArray &target, QByteArrayView bytes, const Options &options = {});
Result write(QStringView target, QByteArrayView bytes, const Options &options = {});
Result writeWith(const QByteArray &target, const Fill &fill, const Options &options = {});

// Writes all of `bytes` to `fd`; 0 or the errno.
int writeAll(int fd, QByteArrayView bytes);

// For a writer that opens the file by a name of its own (another program,
// a library): a hidden name beside `target` that nothing bears,
// "<folder>/.<name>." + random letters + `suffix`.
QByteArray scratchBeside(const QByteArray &target, QByteArrayView suffix = {});
// A name in `folder` that nothing bears: `prefix` + random letters + `suffix`.
QByteArray freeName(const QByteArray &folder, QByteArrayView prefix, QByteArrayView suffix);
// Gives the finished `scratch` the target's name as write() does (the
// options' sync, keepPermissions and replace); the scratch file is removed
// when that fails.
Result commitScratch(const QByteArray &scratch, const QByteArray &target, const Options &options = {});

} // namespace wholefile
