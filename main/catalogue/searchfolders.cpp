// SPDX-License-Identifier: MIT
#include "main/catalogue/searchfolders.h"

#include "main/app/folderpath.h"

namespace sketra::catalogue {

// Keeps the ticked folders in order and reduces them to the lowest ones for a search. The closing
// "/" on each path lets a plain prefix test decide containment.
void CheckedFolders::setTicked(const QString &path, bool ticked)
{
    if (path.isEmpty())
        return;
    const QString folder = folderPath(path);
    if (ticked)
        m_folders.append(folder);
    else
        m_folders.removeAll(folder);
}

QStringList prepareFolders(const QStringList &ticked)
{
    QStringList kept;
    for (const QString &folder : ticked) {
        if (folder.isEmpty() || kept.contains(folder))
            continue;
        bool holdsAnother = false;
        for (const QString &other : ticked) {
            // With "/a/" and "/a/b/" ticked, "/a/" is dropped. The inequality stops a folder
            // ticked twice from dropping itself.
            if (other != folder && other.startsWith(folder)) {
                holdsAnother = true;
                break;
            }
        }
        if (!holdsAnother)
            kept.append(folder);
    }
    return kept;
}

} // namespace sketra::catalogue
