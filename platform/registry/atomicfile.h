// SPDX-License-Identifier: MIT
#pragma once
// Whole-file reads and all-or-nothing writes. A file is replaced by writing
// a temporary file beside it, flushing it to disk and renaming it over the
// old one, so a reader sees either the old or the new content, never a mix,
// and a failed or interrupted write leaves the old file as it was.

#include <QByteArray>
#include <QString>

namespace reg {

enum class ReadResult { Ok, Missing, Failed };

// Missing also when a folder on the path is a file ("file/sub/x").
ReadResult readWholeFile(const QString &path, QByteArray *bytes, QString *error);

// The temporary file is `path` + ".tmp"; callers that may race for the same
// file must hold a lock around the call.
bool replaceFile(const QString &path, const QByteArray &bytes, QString *error);

} // namespace reg
