// SPDX-License-Identifier: MIT
#pragma once
// One folder's entries, read straight from the kernel and classified the way
// the file members see them: a file is anything that exists and is not a
// folder (a link to a file counts as that file); a folder is a real folder.
// A symbolic link to a folder is neither, so a walk never follows one out of
// the tree or round a loop; a dangling link is neither either, for it names
// nothing that exists.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <limits>
#include <vector>

namespace brantel::listing {

enum class Kind { File, Folder, Other };

struct Entry {
    QByteArray name;        // as the kernel gives it
    Kind kind = Kind::Other;
    qint64 size = 0;        // files only, when sizes were asked for
};

struct Options {
    bool sizes = false;                  // read the size of every file
    std::function<void()> perEntry = {}; // called for every entry read, "." and ".." included
    // Entries it says no to are left out before they cost anything more.
    std::function<bool(const char *name, qsizetype size, Kind kind)> keep = {};
};

// Reads the entries of `folder` (an encoded path) into `out`, "." and ".."
// left out, in the kernel's order. False when the folder cannot be listed.
bool read(const QByteArray &folder, std::vector<Entry> &out, const Options &options = {});

// The bytes of the files below `folder` (an encoded path ending in "/"), in
// its subfolders too, links to folders not followed; 0 when it cannot be
// listed. The count stops as soon as
// it passes `limit`, so a caller that asks only "more than?" reads no more
// than it needs.
qint64 treeSize(const QByteArray &folder, qint64 limit = std::numeric_limits<qint64>::max());

// Names in the order the lists show them: without letter case first, then
// with it, so that the order never depends on the file system.
bool nameLess(const QString &a, const QString &b);
void sortNames(QStringList &names);

} // namespace brantel::listing
