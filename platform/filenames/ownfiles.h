// SPDX-License-Identifier: MIT
#pragma once
// Where the running program and its libraries lie, and the real paths of
// files beside them, by their bytes.
//
// Qt's applicationDirPath() and QFileInfo's canonical and absolute paths
// turn a folder's bytes that are not UTF-8 (a program copied into a folder
// named in GBK) into U+FFFD: the files beside the program are then looked
// for in a folder that does not exist. Here the kernel's answers are kept
// whole (filenames.h).

#include <QString>
#include <QStringView>

namespace filenames {

// The running program's own file, as the kernel names it (/proc/self/exe):
// absolute, links resolved. Empty when the kernel does not say.
QString programFile();

// The folder of the running program, without a trailing "/" (the root
// stays "/"). Empty when the kernel does not say.
QString programFolder();

// The real file of the library (or program) that holds `address`: the name
// it was loaded by, made absolute with its links resolved. Empty when no
// loaded file holds the address.
QString moduleFile(const void *address);

// The path's links and "." and ".." resolved, absolute; empty when it
// reaches nothing.
QString realPath(QStringView path);

// The path made absolute against the current folder, without resolving
// links or touching the file.
QString absolutePath(QStringView path);

// What stands before the last "/" of `path`: its folder, without a
// trailing "/" ("/" for a name in the root, empty for a bare name).
QString folderOf(QStringView path);

} // namespace filenames
