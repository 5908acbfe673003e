// SPDX-License-Identifier: MIT
#pragma once
// The statements the program runs on the catalogue table. Each has two
// forms: `text`, the statement as the program stores it in LastSql and may
// show it (values quoted by SqlText), and `sql` with `values`, what the
// engine really runs: a prepared statement whose values are bound, so no
// value ever becomes SQL. Paths are bound exactly as they are, untrimmed,
// as storedname.h stores them.

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace sketra::catalogue {

struct Sql {
    QString text;        // the statement as the program shows it
    QString sql;         // the statement the engine prepares
    QVariantList values; // bound to its parameters in order
};

// The three spellings of the path lookup; they find the same rows.
enum class Lookup {
    Path,        // the page builders, the attribute clipboard, the record write
    Properties,  // the properties dialog reading its record
    CopySource,  // the source of a copy with attributes
};

// The rows of one path, oldest first: readers take the first.
Sql lookupStatement(const QString &path, Lookup form = Lookup::Path);

// The rows of many paths in one statement, oldest first: a page's records
// read at once (a reader takes the first row of each path).
Sql pageLookupStatement(const QStringList &paths);

// Moves the rows of `oldPath` to `newPath`; FPath takes `oldFolder`, the
// folder of the old path.
Sql renameStatement(const QString &newPath, const QString &oldFolder, const QString &oldPath);

// The rows of one path removed: the first half of a copy with attributes,
// and each path of a delete.
Sql deletePathStatement(const QString &path);

// The text of the delete of several files in one command. It runs as one
// deletePathStatement per path inside one transaction, so that no limit on
// the number of parameters applies.
QString deleteText(const QStringList &paths);

// A copy of the source's rows under the target path in the pasting folder.
Sql copyStatement(const QString &folder, const QString &target, const QString &source);

} // namespace sketra::catalogue
