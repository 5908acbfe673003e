// SPDX-License-Identifier: MIT
#include "codepage.h"

#include "gbktables.h"

#include <QChar>

#include <limits>

namespace codepage {

using detail::gbkTables;
using detail::None;

namespace {

// Converts between UTF-16 and GBK and measures or cuts text by its GBK byte length. Functions that
// walk a UTF-16 text advance with stepAt(), so conversion, lengths and cuts agree on where a
// character ends and how many bytes it takes. The mappings come from the shared tables of
// gbkTables(), where None marks an entry without a mapping.
constexpr quint16 Question = '?';

// One character of a UTF-16 text: how many units it spans, its GBK code and
// how many bytes it takes. A surrogate pair has no code: each of its two
// units becomes "?", as the platform converts unit by unit.
struct Step {
    int units;
    quint16 code;
    int bytes;
};

Step stepAt(QStringView text, qsizetype i)
{
    const char16_t u = text[i].unicode();
    if (QChar::isHighSurrogate(u) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode()))
        return {2, Question, 2};
    const quint16 code = gbkTables().encode[u];
    if (code == None)
        return {1, Question, 1};
    return {1, code, code > 0xFF ? 2 : 1};
}

} // namespace

QByteArray toAnsi(QStringView text)
{
    QByteArray out;
    // Two bytes per unit is the upper bound, so the buffer doesn't have to grow.
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const Step s = stepAt(text, i);
        // This writes the first byte of a two-byte step and the shared append below writes the
        // second: 0xD6D0 gives D6 then D0, and a surrogate pair gives "?" twice.
        if (s.units == 2)
            out.append(char(Question));
        else if (s.bytes == 2)
            out.append(char(s.code >> 8));
        out.append(char(s.code & 0xFF));
        i += s.units;
    }
    return out;
}

QString fromAnsi(QByteArrayView bytes)
{
    const auto &t = gbkTables();
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const quint8 b = quint8(bytes[i]);
        if (detail::isLeadByte(b)) {
            if (i + 1 < bytes.size() && detail::isTrailByte(quint8(bytes[i + 1]))) {
                // Lead and trail byte form the index, so D6 D0 reads entry 0xD6D0; single bytes
                // use the entries below 0x100.
                const char16_t c = t.decode[b << 8 | quint8(bytes[i + 1])];
                out.append(QChar(c == None ? Replacement : c));
                i += 2;
            } else {
                // The next byte is not part of this character: it gets its own turn.
                out.append(QChar(Replacement));
                // Stepping over the lead byte alone keeps what follows: 81 20 decodes to U+FFFD
                // and a space.
                i += 1;
            }
            continue;
        }
        const char16_t c = t.decode[b];
        out.append(QChar(c == None ? Replacement : c));
        i += 1;
    }
    return out;
}

int ansiLength(QStringView text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size();) {
        const Step s = stepAt(text, i);
        n += s.bytes;
        i += s.units;
    }
    return n;
}

// A surrogate pair counts once, though it is written as two "?" bytes. ansiLength() minus this
// count is therefore the number of characters.
int doubleByteCount(QStringView text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size();) {
        const Step s = stepAt(text, i);
        n += s.bytes == 2;
        i += s.units;
    }
    return n;
}

// Looks at one unit without its neighbour, so half of a surrogate pair gives false, while stepAt()
// counts the whole pair as two bytes.
bool isDoubleByte(char16_t ch)
{
    return ansiCode(ch) > 0xFF;
}

quint16 ansiCode(char16_t ch)
{
    const quint16 code = gbkTables().encode[ch];
    return code == None ? Question : code;
}

QString ansiLeft(QStringView text, int bytes)
{
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const Step s = stepAt(text, i);
        // Stops at the first character that doesn't fit, even if a narrower one follows. For "a中b"
        // and 2 bytes, 1 + 2 exceeds 2 and the result is "a". A limit of 0 or less stops at once.
        if (used + s.bytes > bytes)
            break;
        used += s.bytes;
        i += s.units;
    }
    return text.first(i).toString();
}

QString ansiMid(QStringView text, int start, int bytes)
{
    // Computed in 64 bits, so a large start plus a large count can't overflow.
    const qint64 end = bytes < 0 ? std::numeric_limits<qint64>::max() : qint64(start) + bytes;
    qint64 pos = 0;
    qsizetype from = -1, to = -1;
    for (qsizetype i = 0; i < text.size();) {
        const Step s = stepAt(text, i);
        // A character must begin and end inside the range. For "a中b" from byte 2, 中 covers bytes 1
        // and 2 and is left out, so the result is "b".
        if (pos >= start && pos + s.bytes <= end) {
            if (from < 0)
                from = i;
            to = i + s.units;
        } else if (from >= 0) {
            // Positions only grow, so once the range has begun, the first character outside it
            // ends the search.
            break;
        }
        pos += s.bytes;
        i += s.units;
    }
    return from < 0 ? QString() : text.sliced(from, to - from).toString();
}

QString ansiRight(QStringView text, int bytes)
{
    if (bytes <= 0)
        return {};
    const int total = ansiLength(text);
    // The result can be shorter than asked: the last 2 of the 4 bytes of "a中b" start inside 中,
    // which leaves "b".
    return total <= bytes ? text.toString() : ansiMid(text, total - bytes);
}

} // namespace codepage
