// SPDX-License-Identifier: MIT
#pragma once
// A folder of our own in the user's temporary folder, for the files of one
// call, removed with its files when the guard goes.
//
// The folder is made by mkdtemp with the prefix "qxs", so it is new and
// nobody else's. The guard can only ever remove that folder: it holds the
// folder open from the moment it made it, deletes the entries through that
// handle (never by a name built from a text), and removes the folder itself
// only while its name still leads to the very folder it made. A guard whose
// folder could not be made removes nothing at all.

#include <QString>

#include <sys/types.h>

namespace thumbnail {

class TempFolder {
public:
    // Makes "<base>/qxsXXXXXX"; ok() tells whether it worked.
    explicit TempFolder(const QString &base);
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    bool ok() const { return m_fd >= 0; }
    // The folder's path, without a trailing "/"; empty when not made.
    QString path() const;
    // A new empty file "qxsXXXXXX" inside the folder; empty on failure.
    QString newFileName() const;
    // Removes the folder's files and the folder now; true when it is gone.
    bool remove();

private:
    QByteArray m_path;
    int m_fd = -1;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

} // namespace thumbnail
