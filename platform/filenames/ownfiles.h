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

// The program file a process runs, read from its link `exeLink` (the
// kernel's /proc/PID/exe). A file removed or replaced while it runs (a
// rebuild writes a new one) is named "… (deleted)" there: its own name
// then, while its folder is still there, for the files beside it are; empty
// when the folder has gone too, or the link names nothing absolute.
QString runningFile(const char *exeLink);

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

// What stands after the last "/" of `path`: the name in its folder (all of
// a bare name).
QString fileNameOf(QStringView path);

} // namespace filenames
