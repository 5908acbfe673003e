// SPDX-License-Identifier: MIT
#pragma once
// Whole-file reads and all-or-nothing writes (platform/wholefile): a reader
// sees either the old or the new content, never a mix, a failed or
// interrupted write leaves the old file as it was, and the new content is on
// the disk when the write succeeds. The new content has no name until it is
// whole; a writer killed in the moment between naming it ".<hive>." and six
// letters and putting it in place leaves it there, for removeLeftovers().

#include <QByteArray>
#include <QString>

namespace reg {

enum class ReadResult { Ok, Missing, Failed };

// Missing also when a folder on the path is a file ("file/sub/x").
ReadResult readWholeFile(const QString &path, QByteArray *bytes, QString *error);

// The file is private to the user (0600). Callers that may race for the
// same file hold a lock around the call: the later write wins whole.
bool replaceFile(const QString &path, const QByteArray &bytes, QString *error);

// Removes what writes of `path` cut short left beside it, whatever its
// age: the caller holds the lock that every writer of `path` holds, so no
// writer is at work on it. How many files went.
int removeLeftovers(const QString &path);

} // namespace reg
