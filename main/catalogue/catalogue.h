// SPDX-License-Identifier: MIT
#pragma once
// A connection to the catalogue database "imageDB.dat" and the operations
// the program runs on its table `dwc`. Open one for an operation (or for one
// page of a list) and let it go at the end: it holds no lock between
// statements, so the page builders' connection never keeps a rename or a
// delete waiting.
//
// Every operation stores the text of each statement in LastSql (when given)
// before running it, and throws catalogue::Error when the engine fails.
// Operations that change several rows run in one transaction, which a
// failure rolls back.

#include "main/app/workfiles.h"
#include "main/catalogue/catalogueerror.h"
#include "main/catalogue/record.h"
#include "main/catalogue/searchstatement.h"
#include "main/catalogue/statements.h"
#include "platform/sqlite/database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace sketra::catalogue {

// The database file that ships beside the program.
inline constexpr const char *DatabaseFile = workfiles::Database;

// The connection text of the catalogue in the program folder (ending in "/"):
// the path of its database file.
QString connectionString(const QString &appFolder);

// One file of a copy with attributes: its source, the copy, and the folder
// the copy was pasted into.
struct RecordCopy {
    QString source;
    QString target;
    QString folder;
};

class Catalogue {
public:
    // Opens the database named by the connection text. It must exist: the
    // program never makes it. Throws Error.
    explicit Catalogue(const QString &connection, QString *lastSql = nullptr);
    Catalogue(Catalogue &&) noexcept;
    Catalogue &operator=(Catalogue &&) noexcept;
    ~Catalogue();

    // The record of a file: the first of its rows, or none.
    std::optional<Record> find(const QString &path, Lookup form = Lookup::Path);

    // The records of many files, in the order of `paths`, read by as few
    // statements as possible in one read: the cheap way for a page to get
    // the records of all its files at once. LastSql holds the lookup of the
    // last path afterwards, as if each had been looked up in turn.
    std::vector<std::optional<Record>> findAll(const QStringList &paths);

    // After a rename: the rows of `oldPath` move to `newPath`, with FPath the
    // old path's folder. A stale row that `newPath` already had (a vanished
    // file's) goes, so the path keeps one record.
    void rename(const QString &newPath, const QString &oldFolder, const QString &oldPath);

    // After a delete: the rows of every path go, all or none.
    void remove(const QStringList &paths);

    // After a paste of a copy with attributes: each target whose source has a
    // record and which exists gets a copy of that record in place of its own.
    // A target that is its own source keeps its record. One transaction for
    // all: a failure leaves every record as it was.
    void copyRecords(const QList<RecordCopy> &copies, const std::function<bool(const QString &)> &targetExists);

    // The record write: when the file has no row, one is added with
    // `newRow`; otherwise its first row takes `existingRow`. Values are
    // stored as given, untrimmed. True when a row was added.
    bool writeRecord(const QString &path, const QList<Assignment> &newRow, const QList<Assignment> &existingRow);
    bool writeRecord(const QString &path, const QList<Assignment> &values) { return writeRecord(path, values, values); }

    // Fname of every row the search statement matches, oldest first; empty
    // for an empty statement.
    QStringList search(const SearchStatement &statement);

    // Runs `body` (operations of this catalogue) in one write transaction:
    // all of its changes or none. Throws Error.
    void transaction(const std::function<void()> &body);

    sqlite::Database &database() { return m_db; }

private:
    void note(const QString &text);
    void run(const Sql &statement);
    // Reads every field of the current row of a statement whose columns are
    // given by `columns`.
    static Record recordOf(const sqlite::Statement &s, const std::array<int, ColumnCount> &columns);
    static std::array<int, ColumnCount> columnsOf(const sqlite::Statement &s);

    sqlite::Database m_db;
    QString *m_lastSql = nullptr;
    // The path lookup, prepared once: a page looks up every file it lists.
    std::optional<sqlite::Statement> m_lookup;
    std::array<int, ColumnCount> m_lookupColumns{};
};

} // namespace sketra::catalogue
