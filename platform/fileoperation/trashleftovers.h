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

#include <QByteArray>
#include <QList>
#include <QString>

namespace fileoperation {

// What the trashes of `path` hold under the file's name before a trash of
// it begins, as a text for a journal to keep: every info file that trash
// would find in its way (GIO takes the first name whose info file is not
// there). Never empty.
QByteArray trashInfoBefore(const QString &path);

// A file whose trash may have been killed half way.
struct TrashedFile {
    QString path;
    // trashInfoBefore(path), taken before the trash began; empty when it is
    // not known (a journal kept by an earlier program).
    QByteArray infoBefore;
};

// For each file, removes from its trash every info file of its trash that
// Trash/files holds nothing for, with GIO's temporaries beside it, when
// that info file is the trash's own: its text names the path, or, while
// it holds no text yet, a temporary beside it names the path, or (where no
// temporary holds any text yet) it was not there before the trash began
// and the file is still at the path. An info file whose file is in the
// trash stays, and so does every info file that names another file, that
// was there before the trash began (another program's, left empty by
// whatever ended it) or that belongs to another user. How many files went.
int removeBrokenTrashEntries(const QList<TrashedFile> &files);

} // namespace fileoperation
