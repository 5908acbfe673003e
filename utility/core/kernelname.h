// SPDX-License-Identifier: MIT
#pragma once
// How the File members hand a name to the kernel: exactly as the caller
// wrote it, through the lossless name pair, so that a name listed by
// FindFiles comes back to the same file and an operation never acts on a
// file other than the one named. A "\" inside a name is an ordinary
// character of it; only a separator at the end of a name is read as the
// caller's way of writing a folder (see existingEntry).

#include <QByteArray>
#include <QString>

#include <optional>

#include <sys/stat.h>

namespace brantel {

// The bytes for the kernel; nothing for an empty text or a text that cannot
// name a file (a NUL in it, say).
std::optional<QByteArray> kernelName(const QString &name);

// The entry a name stands for, following links: the name as given, or, when
// nothing has that name and it ends in "/" or "\", the name without that one
// separator. Its bytes and status; nothing when there is no such entry.
struct Entry {
    QByteArray bytes;
    struct stat status;
};
std::optional<Entry> existingEntry(const QString &name);

// The folder the kernel puts a name in: everything up to its last "/" ("" for
// a bare name).
QString kernelFolder(const QString &name);

} // namespace brantel
