// SPDX-License-Identifier: MIT
#include "main/window/startfolder.h"

namespace sketra {

namespace {

// The folder with one trailing "/"; either separator may end it.
QString withSeparator(QString folder)
{
    // An empty name stays empty; with a separator added it would become "/", the file system's
    // root.
    if (folder.isEmpty())
        return folder;
    // Both spellings end alike: "/home/a" and "/home/a/" each give "/home/a/".
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        folder.chop(1);
    return folder + u'/';
}

StartFolder folderOrRoot(const QString &folder, const QString &desktop)
{
    const QString a = withSeparator(folder);
    const QString b = withSeparator(desktop);
    // The normalised copies serve only the comparison; the folder is returned exactly as it was
    // passed in.
    if (a.compare(b, Qt::CaseInsensitive) != 0)
        return {StartFolder::Kind::Folder, folder};
    return {StartFolder::Kind::Root, {}};
}

} // namespace

StartFolder chooseStartFolder(StartFolderMode openMode, const QString &lastFolder, const QString &openFolder,
                              const QString &desktopFolder)
{
    switch (openMode) {
    case StartFolderMode::LastFolder:
        return folderOrRoot(lastFolder, desktopFolder);
    case StartFolderMode::Desktop:
        return {StartFolder::Kind::Root, {}};
    case StartFolderMode::FixedFolder:
        return folderOrRoot(openFolder, desktopFolder);
    }
    // Reached only by a mode value that matches none of the cases above.
    return {StartFolder::Kind::Keep, {}};
}

} // namespace sketra
