// SPDX-License-Identifier: MIT
#pragma once
// A file's path and its folder, one rule for the whole program.
//
// A folder's path as the program keeps it ends in "/", so that a file's
// path is the folder's path followed by the file's name. A folder gets its
// "/" once, where its path enters the program (the folder tree, the program
// folder, the search dialog's ticks); everything after that takes the path
// as it is.
//
// Only "/" separates the parts. The paths the program handles are built
// from the kernel's own names, and on this system "\" is a character a name
// may hold ("a\b.dwg" is one file in its folder): splitting there would name
// a folder that is not there, and a rename and a record written for the
// same file would disagree about its folder.

#include <QString>

namespace sketra {

// `path` with a trailing "/"; the empty text stays empty.
QString folderPath(const QString &path);

// The folder of a file's path, with its trailing "/"; empty for a bare name.
QString folderOf(const QString &path);

// The name after the last "/".
QString fileNameOf(const QString &path);

} // namespace sketra
