// SPDX-License-Identifier: MIT
#pragma once
// The rows a command returned, read whole when the command ran (a static,
// client-side snapshot), and the changes made to the current row until they
// are written back.

#include "datatypes.h"
#include "odbc.h"

#include "platform/com/variant.h"

#include <optional>
#include <vector>

namespace ado {

struct Column {
    QString name;
    QString baseTable;   // the table the column comes from; empty when unknown
    QString baseName;    // its name in that table
    ColumnType type;
    qint32 size = 0;
};

struct RowSet {
    std::shared_ptr<odbc::Link> link;
    std::vector<Column> columns;
    std::vector<std::vector<com::Variant>> rows;
    std::vector<std::optional<com::Variant>> pending; // per column, for the current row
    size_t current = 0;
    bool open = false;

    bool atEnd() const { return current >= rows.size(); }
    bool changed() const;
};

// Runs `commandText` on the link. A command that returns rows gives an open
// row set holding all of them; any other gives a closed one. Throws
// com::Error with the driver's messages.
std::shared_ptr<RowSet> runCommand(const std::shared_ptr<odbc::Link> &link, const QString &commandText,
                                   const QString &source);

// Writes the pending changes of the current row to its table, found by the
// table's primary key. Throws com::Error.
void writeBack(RowSet &rows, const QString &source);

} // namespace ado
