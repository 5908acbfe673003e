// SPDX-License-Identifier: MIT
#pragma once
// What comcall prints: results as the bytes they stand for.

#include "platform/com/variant.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace comcall {

// A text as bytes: UTF-8, and every byte that a name kept as a lone
// surrogate (U+DC80 to U+DCFF) as that byte again, so that a name listed by
// a member prints as the file's own name. A NUL stays a NUL; any other lone
// surrogate becomes U+FFFD.
QByteArray outputBytes(const QString &text);

// A result's lines: booleans -1/0, dates "yyyy-MM-dd HH:mm:ss", collections
// one item a line, byte arrays as their bytes, objects "[object INTERFACE]".
std::vector<QByteArray> resultLines(const com::Variant &v);

} // namespace comcall
