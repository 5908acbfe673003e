// SPDX-License-Identifier: MIT
#pragma once
// The journal of the file operations in the catalogue (table `journal`):
// what an operation is about to do to files whose records must follow them,
// written and committed before the first file is touched, and closed in the
// same transaction as the catalogue change that follows. An entry still
// open at a start was left by a run that was killed half way; the start
// settles it by where the file really is (main/fileops/settlejournal.h).
//
// Names are keyed as the catalogue keys its paths (storedname.h): a name
// that is not UTF-8 comes back as it went in and finds its own rows only.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace sketra::catalogue {

class Catalogue;

// Which file a name was: a rename keeps it, a copy makes a new one.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId &) const = default;
};

struct JournalEntry {
    enum class Kind {
        Rename,  // `path` is to become `target`; `file` is the file
        Delete,  // `path` goes to the trash; `file` is the file
        Copy,    // `path` is copied to `target` with its record, whose FPath is `folder`;
                 // `file` is what was at `target` before (none: nothing)
        Folder,  // copies and moves write temporaries into the folder `path`
    };
    Kind kind = Kind::Rename;
    QString path;
    QString target;
    QString folder;
    std::optional<FileId> file;
    // For a delete: what the trash held under the file's name before the
    // delete began (fileoperation::trashInfoBefore); empty when not known.
    QByteArray trashBefore = {};
    qint64 id = 0;  // given when written
};

class Journal {
public:
    // Works on the catalogue's connection, inside its transactions.
    explicit Journal(Catalogue &catalogue) : m_catalogue(catalogue) {}

    // Writes the entries and commits them (or, inside a transaction, adds
    // them to it); their ids, in order. Throws catalogue::Error.
    QList<qint64> open(const QList<JournalEntry> &entries);
    // Removes entries: inside the transaction of the change they announced.
    void close(const QList<qint64> &ids);
    // The open entries, oldest first.
    QList<JournalEntry> entries();

private:
    Catalogue &m_catalogue;
};

} // namespace sketra::catalogue
