// SPDX-License-Identifier: MIT
#include "readeranswer.h"

#include <QtEndian>

namespace ddvue::readeranswer {

namespace {

constexpr char magic[4] = {'D', 'D', 'V', 'R'};

} // namespace

QByteArray header(Kind kind, quint64 length)
{
    // The magic has no terminating zero, so its size has to be given.
    QByteArray bytes(magic, sizeof magic);
    bytes.append(char(kind));
    char size[8];
    qToLittleEndian(length, size);
    bytes.append(size, sizeof size);
    return bytes;
}

std::optional<Header> parseHeader(QByteArrayView bytes, bool &bad)
{
    bad = false;
    // Too few bytes is not bad: the caller can read on and try again.
    if (bytes.size() < headerSize)
        return std::nullopt;
    const char kind = bytes[4];
    // The kind is checked as a plain char before the cast, so the Header returned never holds an
    // unlisted Kind.
    if (bytes.first(4) != QByteArrayView(magic, sizeof magic)
        || (kind != char(Kind::Drawing) && kind != char(Kind::Refused) && kind != char(Kind::TooLarge)
            && kind != char(Kind::OutOfMemory))) {
        bad = true;
        return std::nullopt;
    }
    // The length follows the four magic bytes and the kind; 300 stands there as 2C 01 and six zero
    // bytes.
    return Header{Kind(kind), qFromLittleEndian<quint64>(bytes.data() + 5)};
}

} // namespace ddvue::readeranswer
