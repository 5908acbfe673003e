// SPDX-License-Identifier: MIT
#pragma once
// Which key types a character: the X11 keysym of each character of a text.

#include <QStringView>

#include <optional>
#include <vector>

namespace desktopwin {

using Keysym = quint32;

inline constexpr Keysym KeyReturn = 0xff0d;
inline constexpr Keysym KeyEscape = 0xff1b;
inline constexpr Keysym KeyTab = 0xff09;
inline constexpr Keysym KeyBackspace = 0xff08;
inline constexpr Keysym KeyShiftLeft = 0xffe1;
inline constexpr Keysym NoKeysym = 0;

// CR and LF are Enter, ESC is Esc, TAB and BS their keys; a printable Latin-1
// character is its own keysym, any other character the Unicode keysym
// 0x01000000 + its code. Other control characters and lone surrogates have no
// key: the result is empty.
std::optional<std::vector<Keysym>> keysymsOf(QStringView text);

// The keysym of the other case of a Latin letter (a <-> A), else NoKeysym.
Keysym otherCase(Keysym k);

} // namespace desktopwin
