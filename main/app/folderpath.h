#pragma once
// A folder's path as the program keeps it: with its trailing separator, so
// that a file's path is the folder's path followed by the file's name. A
// folder gets it once, where its path enters the program (the folder tree,
// the program folder, the search dialog's ticks); everything after that
// takes the path as it is.

#include <QString>

namespace sketra {

// `path` with a trailing "/"; a path ending in "/" or "\" already has its
// separator, and the empty text stays empty.
QString folderPath(const QString &path);

} // namespace sketra
