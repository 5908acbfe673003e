// SPDX-License-Identifier: MIT
#pragma once
// The attribute search: the paths of the catalogue records that meet the
// search dialog's conditions, asked once per search on a connection that
// only reads.

#include "main/catalogue/searchstatement.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace sketra::catalogue {

// Fname of every matching row, oldest first; nothing for an empty
// statement. The statement's text is stored in `lastSql` first (when given).
// The database is opened read-only and must exist. Throws Error; a
// statement naming a column the table lacks fails with MissingName.
QStringList attributeMatches(const QString &connection, const SearchStatement &statement,
                             QString *lastSql = nullptr);

// The match list a name search tests each file against: exact paths.
QSet<QString> matchSet(const QStringList &paths);

} // namespace sketra::catalogue
