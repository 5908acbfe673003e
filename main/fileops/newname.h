// SPDX-License-Identifier: MIT
#pragma once
// A new name typed for a file, checked before the file is renamed, and the
// messages of a refused or failed rename.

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

// The titles of the messages: the properties dialog's and the rename
// command's.
inline const QString PropertiesRenameTitle = QStringLiteral("重命名文件或文件夹时出错");
inline const QString RenameTitle = QStringLiteral("重命名文件时出错");

// The messages of a refused or failed rename. `subject` is how the message
// names the file: the properties dialog names its full path, the rename
// command its name cut short.
struct RenameMessage {
    QString title;
    QString text;
};
RenameMessage forbiddenNameMessage();
RenameMessage nameTakenMessage(const QString &subject, const QString &title = PropertiesRenameTitle);
// `error` is the errno of the failed rename.
RenameMessage renameFailedMessage(const QString &subject, int error, const QString &title = PropertiesRenameTitle);

} // namespace sketra::fileops
