#pragma once
// The small file and folder routines of the pipeline. Where a name is taken
// apart, "\" and "/" both count as separators; names reach the kernel as
// UTF-8. None of these raises an error.

#include <QString>

namespace thumbnail::paths {

inline bool isSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// The name with every trailing separator removed; a name made of separators
// alone is the root "/".
QString withoutTrailingSeparators(const QString &path);

// Extension of the last component, with or without its dot; empty when the
// last component has none.
QString fileExt(const QString &path, bool withDot);

// True when the name refers to an existing file or folder (links followed).
bool fileExists(const QString &path);
bool directoryExists(const QString &path);

// Everything up to and including the last separator; empty when there is none.
QString folderPart(const QString &path);

// Makes every missing folder along the path; true when the path names a
// folder afterwards (false when it names a file).
bool createDirectories(const QString &path);

// The user's temporary folder: $TMPDIR when set, else /tmp. Taken as given:
// a folder that does not exist makes the caller fail, never falls back.
QString userTempDir();

} // namespace thumbnail::paths
