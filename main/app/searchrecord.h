// SPDX-License-Identifier: MIT
#pragma once
// One directory entry or one hit of a search.

#include <QString>

namespace sketra {

struct SearchRecord {
    QString Name;           // the entry's name; a folder's name ends in "/"
    QString Folder;         // the folder holding the entry, ending in "/"
    QString FullPath;       // Folder followed by Name
    qint64 Size = 0;        // bytes; -1 for a hit whose size was not read
    qint32 Attributes = 0;  // archive 32, directory 16, hidden 2, read-only 1, system 4
};

} // namespace sketra
