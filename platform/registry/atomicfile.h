// SPDX-License-Identifier: MIT
#pragma once
// Whole-file reads and all-or-nothing writes (platform/wholefile): a reader
// sees either the old or the new content, never a mix, a failed or
// interrupted write leaves the old file as it was, and the new content is on
// the disk when the write succeeds.

#include <QByteArray>
#include <QString>

namespace reg {

enum class ReadResult { Ok, Missing, Failed };

// Missing also when a folder on the path is a file ("file/sub/x").
ReadResult readWholeFile(const QString &path, QByteArray *bytes, QString *error);

// The file is private to the user (0600). Callers that may race for the
// same file hold a lock around the call: the later write wins whole.
bool replaceFile(const QString &path, const QByteArray &bytes, QString *error);

} // namespace reg
