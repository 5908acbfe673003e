// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace sketra {

// Shortens a name for a message or a caption: a text longer than `limit`
// bytes in the ANSI code page (GBK) becomes its first `limit` bytes followed
// by "...". A double-byte character that the limit would split is left out
// whole. A file name whose bytes are not UTF-8 is shown as the lists show
// it (a GBK name decoded) before it is cut.
QString CutText(const QString &text, qint16 limit);

} // namespace sketra
