// SPDX-License-Identifier: MIT
#pragma once
// The AutoCAD release family that wrote a DWG file, read from its version
// mark ("AC1015"): the two characters at byte positions 5 and 6 decide it.

#include <QByteArrayView>
#include <QString>

namespace sketra::catalogue {

// The text for a mark the table does not know, and for any file that cannot
// be read.
QString notDwgText();

// The release text of a file's first bytes (at most 12 are looked at; a
// shorter header counts as padded with zero bytes, which match no row).
QString dwgVersionOf(QByteArrayView header);

// The release text of a file. Reads its first 12 bytes only and never
// writes, creates or waits: a missing or unreadable file, a folder, a FIFO or
// a device gives notDwgText().
QString GetDwgVersion(const QString &path);

} // namespace sketra::catalogue
