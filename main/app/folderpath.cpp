// SPDX-License-Identifier: MIT
#include "main/app/folderpath.h"

namespace sketra {

QString folderPath(const QString &path)
{
    if (path.isEmpty() || path.endsWith(u'/'))
        return path;
    return path + u'/';
}

QString folderOf(const QString &path)
{
    // With no "/" the index is -1, so left(0) gives the empty text; "/d/a.dwg" has it at 2 and
    // gives "/d/".
    return path.left(path.lastIndexOf(u'/') + 1);
}

QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

} // namespace sketra
