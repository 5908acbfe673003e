// SPDX-License-Identifier: MIT
#pragma once
// The program's ANSI code page: CP936 (GBK), the code page of the Chinese
// Windows systems the program's texts, files and byte counts were made for.
//
// A character takes one byte (ASCII and the euro sign at 0x80) or two bytes
// (a lead byte 0x81-0xFE and a trail byte). "Character" here means a Unicode
// character: a surrogate pair counts as one character and is never split;
// characters outside the BMP have no GBK code, and each of their two UTF-16
// units becomes "?", so they take two bytes "??".
//
// The byte helpers (ansiLeft, ansiMid, ansiRight) work on the GBK form but
// never split a character: a character that does not fit wholly is left out.
// Call them instead of converting, cutting bytes and converting back.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace codepage {

// UTF-16 to GBK. A UTF-16 unit without a GBK code becomes "?", one byte: a
// lone surrogate gives one, a character outside the BMP two.
QByteArray toAnsi(QStringView text);

// GBK to UTF-16. Never fails: a byte that does not start a valid character
// (0xFF, a lead byte at the end or before a byte that cannot follow it)
// becomes U+FFFD and decoding goes on with the next byte; a well-formed pair
// without a character (the user-defined areas) becomes one U+FFFD.
QString fromAnsi(QByteArrayView bytes);

// The replacement character fromAnsi() puts for undecodable input.
inline constexpr char16_t Replacement = u'\uFFFD';

// Length of toAnsi(text) without building it.
int ansiLength(QStringView text);

// Number of characters of the text that take two bytes.
int doubleByteCount(QStringView text);

// True when the character takes two bytes in GBK.
bool isDoubleByte(char16_t ch);

// The GBK code of a BMP character as a 16-bit number: lead byte * 256 + trail
// byte for a double-byte character, the byte itself otherwise ('?' = 0x3F for
// a character without a code). Lead byte >= 0x81, so double-byte codes have
// bit 15 set and single-byte codes never do.
quint16 ansiCode(char16_t ch);

// The longest beginning of the text whose GBK length is at most `bytes`
// (empty for bytes <= 0).
QString ansiLeft(QStringView text, int bytes);

// The longest end of the text whose GBK length is at most `bytes`.
QString ansiRight(QStringView text, int bytes);

// The characters lying wholly inside the byte range [start, start + bytes) of
// the GBK form; `start` counts from 0. A negative `bytes` means "to the end".
QString ansiMid(QStringView text, int start, int bytes = -1);

} // namespace codepage
