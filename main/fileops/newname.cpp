// SPDX-License-Identifier: MIT
#include "main/fileops/newname.h"

#include "main/fileops/reasons.h"

#include <cerrno>

namespace sketra::fileops {

NameCheck checkNewName(const QString &name)
{
    for (const char16_t c : ForbiddenNameCharacters) {
        // The array has ten elements, the nine characters and the terminating zero; the zero is
        // skipped because it is not one of the forbidden characters.
        if (c != 0 && name.contains(QChar(c)))
            return NameCheck::Forbidden;
    }
    // An empty name has nothing for the loop above to find, so it is caught here.
    if (name.isEmpty() || name == u"." || name == u"..")
        return NameCheck::Taken;
    return NameCheck::Fine;
}

RenameMessage forbiddenNameMessage()
{
    return {QStringLiteral("重命名"),
            QStringLiteral("文件名不能包括以下字符:\r\n") + QString::fromUtf16(ForbiddenNameCharacters)};
}

RenameMessage nameTakenMessage(const QString &subject, const QString &title)
{
    return {title,
            QStringLiteral("无法重命名 ") + subject + QStringLiteral(": 指定的文件与现有文件重名。请指定另一文件名。")};
}

RenameMessage renameFailedMessage(const QString &subject, int error, const QString &title)
{
    // Both codes mean that the new name is occupied, ENOTEMPTY by a folder with something in it,
    // so they share the message about a taken name instead of a system reason.
    if (error == EEXIST || error == ENOTEMPTY)
        return nameTakenMessage(subject, title);
    return {title, QStringLiteral("无法重命名 ") + subject + QStringLiteral(": ") + reasonText(error)};
}

} // namespace sketra::fileops
