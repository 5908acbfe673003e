// SPDX-License-Identifier: MIT
#pragma once
// How the catalogue stores a file's path (Fname) and folder (FPath).
//
// A path whose bytes are UTF-8 is stored as the text it is, as it always
// was, so every existing catalogue stays valid and readable by any tool. A
// path that holds bytes that are not UTF-8 (a GBK name from a Windows
// share) cannot be an SQLite text, which must be valid UTF-8; its exact
// bytes are stored as a BLOB instead. SQLite never takes a BLOB equal to a
// TEXT, and compares BLOBs byte for byte, so such a path finds exactly its
// own rows: never those of the name spelt with U+FFFD, nor another name's.
// Read back, a BLOB gives the path with its bytes kept (filenames.h).
//
// Every statement binds paths through storedName() and reads them through
// pathFromStored().

#include "main/catalogue/record.h"

#include <QString>
#include <QVariant>

namespace sketra::catalogue {

// The value to bind for a path: its text, or its bytes as a BLOB.
QVariant storedName(const QString &path);

// The path a stored value stands for (NULL gives the empty text).
QString pathFromStored(const QVariant &value);

// The columns that hold a path: Fname and FPath.
inline bool isPathColumn(Column column) { return column == Column::Fname || column == Column::FPath; }

} // namespace sketra::catalogue
