// SPDX-License-Identifier: MIT
#pragma once
// Reading a folder for the folder list: the names of its regular files
// (hidden ones included) that match a pattern, in no particular order.
//
// Only regular files are listed: pipes, sockets and devices are not files a
// user can look at, and opening one to make its thumbnail would block the
// program. A link to a regular file counts as that file; a broken link does
// not. The entry types of the directory itself are used, so only links and
// entries of unknown type cost a stat. Names are kept as the kernel's bytes,
// those that are not UTF-8 included, and matched on them.

#include "main/browser/foldernames.h"

#include <QString>

#include <functional>

namespace sketra {

// The seam through which the folder list reads its folder. False when the
// folder cannot be read (names is then left as it was).
using FolderReader = std::function<bool(const QString &folder, const QString &pattern, FolderNames &names)>;

bool readFolder(const QString &folder, const QString &pattern, FolderNames &names);

} // namespace sketra
