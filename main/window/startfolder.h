// SPDX-License-Identifier: MIT
#pragma once
// The folder the main window opens on, chosen by the OpenMode setting: the
// folder of the last exit, the tree's root, which is the desktop, or the
// fixed folder OpenFolder.

#include "main/app/usersettings.h"

#include <QString>

namespace sketra {

struct StartFolder {
    enum class Kind {
        Folder,  // select `folder` in the tree
        Root,    // select the tree's root (the desktop)
        Keep,    // leave the tree's own selection
    };
    Kind kind = Kind::Keep;
    QString folder;

    friend bool operator==(const StartFolder &, const StartFolder &) = default;
};

// A folder naming the desktop itself (in any letter case, with or without
// its trailing separator) opens the root rather than the folder.
StartFolder chooseStartFolder(StartFolderMode openMode, const QString &lastFolder, const QString &openFolder,
                              const QString &desktopFolder);

} // namespace sketra
