// SPDX-License-Identifier: MIT
#pragma once
// The folders a search looks in: those the user ticked in the search
// dialog's folder tree, in the order of ticking, and of those the ones to
// search. A ticked folder that holds another ticked folder is left out: the
// lower one is searched, with everything below it.

#include <QString>
#include <QStringList>

namespace sketra::catalogue {

class CheckedFolders {
public:
    // The tick of a folder changed. Ticking appends it; clearing removes
    // every occurrence of it. An empty path does nothing.
    void setTicked(const QString &path, bool ticked);

    // Every ticked folder, each ending in "/", in the order of ticking.
    const QStringList &folders() const { return m_folders; }
    bool isEmpty() const { return m_folders.isEmpty(); }
    void clear() { m_folders.clear(); }

private:
    QStringList m_folders;
};

// PrepareFolders: every ticked folder below which no other ticked folder
// lies, once, in the order of ticking. Folders are compared as whole path
// prefixes: "/a/" holds "/a/b/" but neither "/ab/" nor "/x/a/".
QStringList prepareFolders(const QStringList &ticked);

} // namespace sketra::catalogue
