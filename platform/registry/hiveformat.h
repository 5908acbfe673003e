// SPDX-License-Identifier: MIT
#pragma once
// The text form of a hive and of a saved key: a regedit export in UTF-8.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Halvik]
//   @="the default value"
//   "Name"="文本 with \"quotes\" and \\ backslashes"
//   "Count"=dword:0000001f
//   "Data"=hex:00,ff,10
//   "Path"=hex(2):25,00,48,00,00,00
//   "List"=hex(7):61,00,00,00,00,00
//
// Every key has its own section, parents before children, subkeys and
// values in their enumeration order, so reading a file back rebuilds the
// same tree in the same order. String types other than a plain REG_SZ with
// exactly one terminating NUL are written as hex(N) of their UTF-16LE bytes,
// and a REG_DWORD that is not four bytes long as hex(4), so every value
// round-trips exactly. Inside quotes "\\" and "\"" are regedit's escapes;
// our addition is "\uXXXX" for control characters and lone surrogates,
// which a line of UTF-8 cannot otherwise hold. Long hex data continues on
// the next line after a trailing "\", as regedit writes it. Lines starting
// with ";" are comments.

#include "key.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace reg {

inline constexpr char HiveHeader[] = "Windows Registry Editor Version 5.00";

// The file's keys hang below the returned (nameless) top key: for a hive the
// roots ("HKEY_CURRENT_USER"), for a saved key that key alone. On failure
// returns nullptr and sets *error to "<fileLabel>:<line>: <reason>".
std::unique_ptr<Key> parseHive(const QByteArray &bytes, const QString &fileLabel, QString *error);

// Every key below `top` (not `top` itself) in the text form.
QByteArray writeHive(const Key &top);

} // namespace reg
