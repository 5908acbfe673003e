// SPDX-License-Identifier: MIT
#pragma once
// The shape of the catalogue this program reads and writes, as
// resources/schema.sql describes it (compiled in), and an older catalogue
// brought up to it at the start: a table or index it lacks is made, a table
// that lacks columns at its end gets them; every row stays. A catalogue
// that differs in another way (a column renamed, removed or of another
// type) is left untouched, and the start ends with a message that says so.

#include <QString>

namespace sketra::catalogue {

// The text of resources/schema.sql.
QString schemaText();

// Brings the catalogue named by the connection text up to the schema. A
// catalogue already in shape is only read. Throws catalogue::Error, with a
// description for the user when the catalogue cannot be brought up to it.
void bringUpToDate(const QString &connection);

} // namespace sketra::catalogue
