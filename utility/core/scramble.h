// SPDX-License-Identifier: MIT
#pragma once
// The reversible scrambling behind qxString.Encrypt and UnEncrypt.
//
// This is an obfuscation, not encryption: the alphabet and the rule are fixed
// and the per-byte keys travel inside the output, so anyone can read a
// scrambled text back. It keeps a text from being read at a glance; it does
// not protect a secret.
//
// Each byte b of the text's ANSI form gets a key k from 0 to 5 and becomes
// two characters of a 62-character alphabet: v = b XOR k, then the
// characters at v mod 62 and at 8 * (v div 62) + k.

#include "errorreport.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace brantel::scramble {

inline constexpr int MaxKey = 5;

// Two alphabet characters per byte; `nextKey` gives the key of each byte in
// turn (0 to MaxKey).
QString scramble(QByteArrayView bytes, const std::function<int()> &nextKey);

// The bytes back. A lone last character pairs with an empty one (position 0).
// nullopt, with the reason in *problem, for a character outside the alphabet
// or a pair that gives no byte.
std::optional<QByteArray> unscramble(QStringView text, CaughtError *problem);

} // namespace brantel::scramble
