// SPDX-License-Identifier: MIT
#pragma once
// Lookup tables of the CP936 code page, filled once per process from glibc's
// iconv. Conversions and byte counts are table look-ups afterwards: byte
// counts are taken on short texts very often, and a table cannot get into the
// shift or error states an iconv handle carries between calls.

#include <QtGlobal>

namespace codepage::detail {

// Marks a BMP unit without a GBK code, and a GBK code without a character.
// Neither 0xFFFF as a code (trail byte 0xFF) nor U+FFFF as a character
// (a noncharacter) can occur in the mapping itself.
inline constexpr quint16 None = 0xFFFF;

struct GbkTables {
    // GBK code of every UTF-16 unit (surrogates: None).
    quint16 encode[0x10000];
    // Character of every code: index = the byte for a single-byte code,
    // lead * 256 + trail for a double-byte code.
    char16_t decode[0x10000];
};

const GbkTables &gbkTables();

inline bool isLeadByte(quint8 b) { return b >= 0x81 && b <= 0xFE; }
inline bool isTrailByte(quint8 b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

} // namespace codepage::detail
