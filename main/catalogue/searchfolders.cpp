#include "main/catalogue/searchfolders.h"

namespace sketra::catalogue {

QString folderWithSlash(const QString &path)
{
    if (path.endsWith(u'/') || path.endsWith(u'\\'))
        return path;
    return path + u'/';
}

void CheckedFolders::setTicked(const QString &path, bool ticked)
{
    if (path.isEmpty())
        return;
    const QString folder = folderWithSlash(path);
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
