// SPDX-License-Identifier: MIT
#pragma once
// DXF files converted from DWG drawings, kept under the user's cache folder
// ($XDG_CACHE_HOME/sketra/ddvue/) so that a drawing opened again needs no
// conversion. An entry is named by a digest of the drawing's path, size and
// last-write time: a drawing that changed gets a new entry, and the oldest
// entries go once the folder grows past its limit. Beside an entry, a small
// note keeps how many of the drawing's entities the converter left out.

#include <QString>

namespace ddvue {

class DxfCache {
public:
    // The folder; made on first use.
    explicit DxfCache(QString folder = defaultFolder());

    static QString defaultFolder();

    // The entry of a drawing as it is now: its name, whether or not it has
    // been made. Empty when the drawing cannot be looked at.
    QString entryFor(const QString &drawing) const;
    // A fresh name beside the entries for a conversion to write to; empty
    // when the folder cannot be made.
    QString scratchName() const;
    // Gives `scratch` the entry's name, with the count of entities the
    // converter left out; false when that fails (the scratch file is
    // removed then).
    bool commit(const QString &scratch, const QString &entry, qint64 leftOut = 0) const;
    // The count kept with an entry (0 when none was).
    qint64 leftOutOf(const QString &entry) const;
    // An entry just used again: the last to go when the folder is trimmed.
    void touch(const QString &entry) const;
    void remove(const QString &entry) const;
    // Removes what conversions cut short by a killed run left (once no
    // conversion can still be writing it), then the oldest entries until
    // the folder holds at most `limit` bytes; a conversion under way counts
    // against the limit too.
    void trim(qint64 limit = defaultLimit) const;

    static constexpr qint64 defaultLimit = qint64(512) << 20;

private:
    QString m_folder;
};

} // namespace ddvue
