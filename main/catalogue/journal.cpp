// SPDX-License-Identifier: MIT
#include "main/catalogue/journal.h"

#include "main/catalogue/catalogue.h"
#include "main/catalogue/storedname.h"
#include "platform/sqlite/transaction.h"

#include <QVariant>

namespace sketra::catalogue {

namespace {

// Turns journal entries into rows of the journal table and back. A batch is inserted in one
// transaction, and the ids it returns are what close() later takes to delete those rows; entries()
// reads whatever rows are left. Kinds are stored as words from the table below and names as
// catalogue keys, so the conversions for writing and reading must stay inverse to each other.
struct KindName {
    JournalEntry::Kind kind;
    const char *name;
};
// clang-format off
constexpr KindName KindNames[] = {
    {JournalEntry::Kind::Rename, "rename"},
    {JournalEntry::Kind::Delete, "delete"},
    {JournalEntry::Kind::Copy,   "copy"},
    {JournalEntry::Kind::Folder, "folder"},
};
// clang-format on

QString nameOf(JournalEntry::Kind kind)
{
    for (const KindName &k : KindNames) {
        if (k.kind == kind)
            return QLatin1String(k.name);
    }
    // Reached only by a kind that has no row in KindNames. Its entry would carry no word that
    // kindNamed() knows, so a new Kind needs a row above.
    return {};
}

std::optional<JournalEntry::Kind> kindNamed(const QString &name)
{
    for (const KindName &k : KindNames) {
        if (name == QLatin1String(k.name))
            return k.kind;
    }
    return std::nullopt;
}

// A name keyed as the catalogue keys its paths (its text, or its bytes
// when they are not UTF-8), so an entry finds the rows it speaks of; NULL
// for none.
QVariant keyOf(const QString &name)
{
    return name.isEmpty() ? QVariant() : storedName(name);
}

} // namespace

QList<qint64> Journal::open(const QList<JournalEntry> &entries)
{
    return guarded([&] {
        sqlite::Database &db = m_catalogue.database();
        QList<qint64> ids;
        sqlite::Transaction transaction(db);
        sqlite::Statement s = db.prepare(QStringLiteral(
            "insert into journal (Kind, Path, Target, Folder, Device, Inode, Trash) values (?, ?, ?, ?, ?, ?, ?)"
            " returning Id"));
        for (const JournalEntry &e : entries) {
            s.bindAll({nameOf(e.kind), keyOf(e.path), keyOf(e.target), keyOf(e.folder),
                       e.file ? QVariant(qint64(e.file->device)) : QVariant(),
                       e.file ? QVariant(qint64(e.file->inode)) : QVariant(),
                       e.trashBefore.isEmpty() ? QVariant() : QVariant(e.trashBefore)});
            // The "returning Id" clause makes the insert yield a row, so the new id is read from
            // column 0 before the reset readies the statement for the next entry.
            s.step();
            ids << s.integer(0);
            s.reset();
        }
        transaction.commit();
        return ids;
    });
}

void Journal::close(const QList<qint64> &ids)
{
    // With no ids, no transaction is begun.
    if (ids.isEmpty())
        return;
    guarded([&] {
        sqlite::Database &db = m_catalogue.database();
        sqlite::Transaction transaction(db);
        sqlite::Statement s = db.prepare(QStringLiteral("delete from journal where Id = ?"));
        for (const qint64 id : ids) {
            s.bind(1, id);
            s.run();
            s.reset();
        }
        transaction.commit();
    });
}

QList<JournalEntry> Journal::entries()
{
    return guarded([&] {
        QList<JournalEntry> entries;
        sqlite::Statement s = m_catalogue.database().prepare(
            QStringLiteral("select Id, Kind, Path, Target, Folder, Device, Inode, Trash from journal order by Id"));
        while (s.step()) {
            const std::optional<JournalEntry::Kind> kind = kindNamed(s.text(1));
            if (!kind)
                continue;  // written by a later program; left for it
            JournalEntry e;
            e.id = s.integer(0);
            e.kind = *kind;
            e.path = pathFromStored(s.value(2));
            e.target = pathFromStored(s.value(3));
            e.folder = pathFromStored(s.value(4));
            // Device and inode count only as a pair: if either is NULL, the entry has no file.
            // Both were stored as signed 64-bit integers, so a value above 2^63 - 1 is negative in
            // the table and the cast back restores it.
            if (!s.isNull(5) && !s.isNull(6))
                e.file = FileId{quint64(s.integer(5)), quint64(s.integer(6))};
            if (!s.isNull(7))
                e.trashBefore = s.value(7).toByteArray();
            entries << e;
        }
        return entries;
    });
}

} // namespace sketra::catalogue
