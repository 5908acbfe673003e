// SPDX-License-Identifier: MIT
#pragma once
// Whole-file reading, writing and copying that never blocks on a fifo or a
// device named like a drawing and never leaves a half-written file under the
// real name (platform/wholefile).

#include "platform/filenames/regularfile.h"

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>

namespace brantel::fileio {

// A file descriptor that closes itself.
using Fd = filenames::Descriptor;

// The whole content of a regular file (filenames::openRegular); nothing
// when it cannot be read (errno tells why).
std::optional<QByteArray> readAll(const QByteArray &path);

// Writes `bytes` as the whole of `target`, on the disk when it returns true;
// the old file stays whole when anything fails. The new file gets `mode`
// (the default one for new files when not given).
bool replaceWith(const QByteArray &target, const QByteArray &bytes, std::optional<mode_t> mode = std::nullopt);

// Copies regular file `source` with its permissions and times over `target`
// the same way.
bool copyOver(const QByteArray &source, const QByteArray &target);

// Copies every byte from one descriptor to another; false on a read or write
// failure.
bool pump(int from, int to);

inline bool sameFile(const struct stat &a, const struct stat &b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The folder part of an encoded path ("." for a bare name).
QByteArray folderOf(const QByteArray &path);

} // namespace brantel::fileio
