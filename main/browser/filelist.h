// SPDX-License-Identifier: MIT
#pragma once
// The folder list's hidden file list (FileMain): the names of one folder's
// files that match the current pattern, in name order (see folderread.h
// for which entries count as files). The names stay the kernel's bytes
// until a page asks for one.
//
// The folder is read once per listing, not once per page: a page turn takes
// its page from the names already read. The list reads its folder again
// when it is pointed at another folder or given another pattern, when the
// folder changed since (its modification time), and when asked to
// (readAgain: the refresh command, and a file operation that changed the
// folder). A file that goes away between two reads is passed over by the
// page builder as before.

#include "main/app/usersettings.h"
#include "main/browser/folderread.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace sketra {

// The pattern that FilterMode chooses: the FilterFile patterns, "*.dwg" or
// "*.*"; any other mode keeps `current`.
QString patternForFilter(FileFilter filterMode, const QString &filterFile, const QString &current);

class FileList {
public:
    explicit FileList(FolderReader reader = readFolder);

    // Patterns separated by ";" (platform/filenames/namepattern.h); another
    // pattern than the one read makes the next refresh read the folder again.
    void setPattern(const QString &pattern) { m_pattern = pattern; }
    const QString &pattern() const { return m_pattern; }

    // Points the list at a folder (ending in "/") and reads it, unless the
    // list holds that folder's names already and they are still current. A
    // folder that cannot be read leaves the list where it was and returns
    // false.
    bool setFolder(const QString &folder);
    // Brings the names up to date for a listing: reads the current folder
    // again only when they are not current (see above).
    void refresh();
    // The next refresh reads the folder again, whatever its time says.
    void readAgain() { m_stale = true; }

    // The folder, or empty before the first success.
    const QString &folder() const { return m_folder; }
    int count() const { return m_names.count(); }
    // Entry i, counted from 0.
    QString name(int i) const { return m_names.text(i); }
    QStringList names() const { return m_names.texts(); }

    // The reader that reads the folder (tests count the reads through it).
    void setReader(FolderReader reader) { m_reader = std::move(reader); }

    // When a folder last changed: its identity and modification time.
    struct Stamp {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 seconds = 0;
        qint64 nanoseconds = 0;
        bool operator==(const Stamp &) const = default;
    };

private:
    bool read(const QString &folder, FolderNames &names);
    bool isCurrent(const QString &folder) const;

    FolderReader m_reader;
    QString m_pattern = QStringLiteral("*.*");
    QString m_folder;
    FolderNames m_names;
    // What the names were read from.
    QString m_readPattern;
    std::optional<Stamp> m_stamp;
    bool m_stale = true;
};

} // namespace sketra
