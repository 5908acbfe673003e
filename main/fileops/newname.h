#pragma once
// A new name typed for a file, checked before the file is renamed, and the
// rename itself, which never replaces another file.

#include <QString>

namespace sketra::fileops {

// The nine characters no file name may hold.
inline constexpr char16_t ForbiddenNameCharacters[] = u"\\/:*?<>\"|";

enum class NameCheck {
    Fine,
    Forbidden,  // holds one of the forbidden characters
    Taken,      // names the folder itself or the one above it ("", ".", "..")
};

// The name as typed, blanks at both ends already removed.
NameCheck checkNewName(const QString &name);

// The messages of a refused or failed rename of `path`.
struct RenameMessage {
    QString title;
    QString text;
};
RenameMessage forbiddenNameMessage();
RenameMessage nameTakenMessage(const QString &path);
// `error` is the errno of the failed rename.
RenameMessage renameFailedMessage(const QString &path, int error);

// Renames `from` to `to` in one step, refusing with EEXIST when `to`
// exists: another file is never replaced, also when one appears between a
// check and the rename. 0 on success, else the errno.
int renameNoReplace(const QString &from, const QString &to);

} // namespace sketra::fileops
