#pragma once
// The folder list's hidden file list (FileMain): the names of one folder's
// files that match the current pattern, in name order.
//
// Only regular files are listed (hidden ones included): pipes, sockets and
// devices are not files a user can look at, and opening one to make its
// thumbnail would block the program. A link to a regular file counts as that
// file; a broken link does not.

#include "main/app/usersettings.h"

#include <QString>
#include <QStringList>

namespace sketra {

// The pattern that FilterMode chooses: the FilterFile patterns, "*.dwg" or
// "*.*"; any other mode keeps `current`.
QString patternForFilter(FileFilter filterMode, const QString &filterFile, const QString &current);

class FileList {
public:
    // Patterns separated by ";", matched without regard to case, as the
    // file-type filters always were; "*.*" and "*" match every name.
    void setPattern(const QString &pattern) { m_pattern = pattern; }
    const QString &pattern() const { return m_pattern; }

    // Points the list at a folder (ending in "/") and reads it. A folder that
    // cannot be read leaves the list where it was and returns false.
    bool setFolder(const QString &folder);
    // Reads the current folder again.
    void refresh();

    // The folder, or empty before the first success.
    const QString &folder() const { return m_folder; }
    int count() const { return int(m_names.size()); }
    // Entry i, counted from 0.
    const QString &name(int i) const { return m_names[i]; }
    const QStringList &names() const { return m_names; }

private:
    static bool read(const QString &folder, const QString &pattern, QStringList &names);

    QString m_pattern = QStringLiteral("*.*");
    QString m_folder;
    QStringList m_names;
};

} // namespace sketra
