// SPDX-License-Identifier: MIT
#pragma once
// The reader program's answer on its standard output, as the program writes
// it and the control reads it:
//
//   +------+------+--------------------+-------------------------------+
//   | DDVR | kind | length (8 bytes,   | payload (length bytes)        |
//   |      | (1)  | little endian)     |                               |
//   +------+------+--------------------+-------------------------------+
//
//   kind 'D': the payload is the drawing (Drawing::serialise());
//   kind 'E': the payload is the reason the file was refused (UTF-8);
//   kind 'L': the same, refused for its size: its inserts make more
//             entities than any drawing read here;
//   kind 'M': the same, refused because reading it needs more memory than
//             the reader may take.
//
// The program writes nothing else there; an answer that does not have this
// form, or ends early, is no answer.

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace ddvue::readeranswer {

enum class Kind : char { Drawing = 'D', Refused = 'E', TooLarge = 'L', OutOfMemory = 'M' };

inline constexpr qsizetype headerSize = 4 + 1 + 8;

struct Header {
    Kind kind = Kind::Refused;
    quint64 length = 0;
};

QByteArray header(Kind kind, quint64 length);
// The header at the start of `bytes`; nothing while fewer than headerSize
// bytes are there or when they are no header (`bad` then says so).
std::optional<Header> parseHeader(QByteArrayView bytes, bool &bad);

} // namespace ddvue::readeranswer
