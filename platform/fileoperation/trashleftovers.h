// SPDX-License-Identifier: MIT
#pragma once
// What a trash killed half way leaves in the freedesktop trash, and taking
// it away.
//
// GIO trashes a file in three steps: it makes the info file
// Trash/info/NAME.trashinfo, empty; it writes the info's text into a
// temporary beside it (NAME.trashinfo.XXXXXX), which then takes the info
// file's name; last it moves the file to Trash/files/NAME. A process killed
// before that move leaves an info file whose file is not in the trash (an
// entry that a file manager shows and cannot restore), and perhaps the
// temporary. NAME is the file's own name, or "a.2.dwg", "a.3.dwg" … for
// "a.dwg" where the trash holds that name already.

#include <QStringList>

namespace fileoperation {

// For each of `paths` (full paths of files whose trash may have been
// killed), removes from its trash every info file that names the path while
// Trash/files holds nothing under its name, with GIO's temporaries beside
// it. An info file whose file is in the trash stays, and so does every info
// file that names another file or belongs to another user. One still empty
// names the path when a temporary beside it does, or, where no temporary
// holds any text yet, while the file is still at the path. How many files
// went.
int removeBrokenTrashEntries(const QStringList &paths);

} // namespace fileoperation
