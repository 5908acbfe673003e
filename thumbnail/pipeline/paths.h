// SPDX-License-Identifier: MIT
#pragma once
// The small file and folder routines of the pipeline. Where a name is taken
// apart, "\" and "/" both count as separators. A name reaches the kernel as
// the bytes it stands for (platform/filenames): a name that is not UTF-8
// arrives here with its bytes kept, and is never taken for another file.
// None of these raises an error.

#include <QByteArray>
#include <QString>

#include <optional>

namespace thumbnail::paths {

inline bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// The name with every trailing separator removed; a name made of separators
// alone is the root "/".
QString withoutTrailingSeparators(const QString &path);

// Extension of the last component, with or without its dot; empty when the
// last component has none.
QString fileExt(const QString &path, bool withDot);

// The bytes the kernel knows the name by; nothing when the text names no
// file (it holds a NUL, or is empty).
std::optional<QByteArray> kernelName(const QString &path);

// True when the name refers to an existing file or folder (links followed).
bool fileExists(const QString &path);
bool directoryExists(const QString &path);

// Everything up to and including the last separator; empty when there is none.
QString folderPart(const QString &path);

// Makes every missing folder along the path; true when the path names a
// folder afterwards (false when it names a file).
bool createDirectories(const QString &path);

// The user's temporary folder: $TMPDIR when set, else /tmp, its bytes kept.
// Taken as given: a folder that does not exist makes the caller fail, never
// falls back.
QString userTempDir();

} // namespace thumbnail::paths
