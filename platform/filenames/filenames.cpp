// SPDX-License-Identifier: MIT
#include "filenames.h"

namespace filenames {

namespace {

// Converts file names between the kernel's bytes and QString so that bytes that are not UTF-8
// survive. toText decodes valid sequences and turns each other byte into a lone low surrogate,
// 0xDC00 plus the byte, which valid UTF-8 cannot produce. toBytes reverses this and refuses texts
// that can name no file. byteLength and holdsRawBytes read the text by the same pairing rules
// without building the bytes.
constexpr char16_t kEscapeBase = 0xDC00;
// Bytes below 0x80 are valid by themselves, so only 0x80 to 0xFF need escapes.
constexpr char16_t kFirstEscape = 0xDC80;
constexpr char16_t kLastEscape = 0xDCFF;

bool isContinuation(quint8 b) { return (b & 0xC0) == 0x80; }

// Length of the valid UTF-8 sequence at `i` and its code point; 0 when the
// bytes there are no valid sequence (overlong forms, surrogates and values
// past U+10FFFF included).
int validSequence(QByteArrayView bytes, qsizetype i, char32_t &code)
{
    const quint8 b = quint8(bytes[i]);
    const qsizetype left = bytes.size() - i;
    // Reads without a bounds check, so each branch compares `left` first.
    auto at = [&](qsizetype k) { return quint8(bytes[i + k]); };
    if (b < 0x80) {
        code = b;
        return 1;
    }
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII; they fall through to the final
    // return 0, as stray continuation bytes do.
    if (b >= 0xC2 && b <= 0xDF) {
        if (left < 2 || !isContinuation(at(1)))
            return 0;
        // C3 A9 gives 3 << 6 | 0x29 = 0xE9.
        code = char32_t(b & 0x1F) << 6 | (at(1) & 0x3F);
        return 2;
    }
    if (b >= 0xE0 && b <= 0xEF) {
        if (left < 3 || !isContinuation(at(1)) || !isContinuation(at(2)))
            return 0;
        // After E0 a low second byte is an overlong form, after ED a high one a surrogate. Were ED
        // B2 80 accepted, it would decode to U+DC80 and be mistaken for the escape of byte 0x80.
        if ((b == 0xE0 && at(1) < 0xA0) || (b == 0xED && at(1) > 0x9F))
            return 0;
        code = char32_t(b & 0x0F) << 12 | char32_t(at(1) & 0x3F) << 6 | (at(2) & 0x3F);
        return 3;
    }
    if (b >= 0xF0 && b <= 0xF4) {
        if (left < 4 || !isContinuation(at(1)) || !isContinuation(at(2)) || !isContinuation(at(3)))
            return 0;
        // Keeps the code between 0x10000 and 0x10FFFF, the range a surrogate pair can hold.
        if ((b == 0xF0 && at(1) < 0x90) || (b == 0xF4 && at(1) > 0x8F))
            return 0;
        code = char32_t(b & 0x07) << 18 | char32_t(at(1) & 0x3F) << 12 | char32_t(at(2) & 0x3F) << 6
             | (at(3) & 0x3F);
        return 4;
    }
    return 0;
}

// Does not check for surrogates; toBytes sorts them out before calling.
void appendUtf8(QByteArray &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

QString toText(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t code = 0;
        const int n = validSequence(bytes, i, code);
        if (n == 0) {
            // Byte 0xE9 becomes U+DCE9. Only one byte is consumed, as the next may begin a valid
            // sequence.
            out += QChar(char16_t(kEscapeBase + quint8(bytes[i])));
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            out += QChar(QChar::highSurrogate(code));
            out += QChar(QChar::lowSurrogate(code));
        } else {
            out += QChar(char16_t(code));
        }
        i += n;
    }
    return out;
}

std::optional<QByteArray> toBytes(QStringView name)
{
    QByteArray out;
    // Enough for any name: a single unit takes at most 3 bytes, and a pair takes 4 for its two
    // units.
    out.reserve(name.size() * 3);
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        // A NUL would end the name early in a system call.
        if (u == 0)
            return std::nullopt;
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 >= name.size() || !QChar::isLowSurrogate(name[i + 1].unicode()))
                return std::nullopt;
            appendUtf8(out, QChar::surrogateToUcs4(u, name[i + 1].unicode()));
            ++i;
            continue;
        }
        if (QChar::isLowSurrogate(u)) {
            // Only DC80 to DCFF stand for a byte; any other lone low surrogate has no bytes to
            // give.
            if (u < kFirstEscape || u > kLastEscape)
                return std::nullopt;
            out += char(u - kEscapeBase);
            continue;
        }
        appendUtf8(out, u);
    }
    return out;
}

// Agrees with the size of toBytes where that succeeds, but never fails itself: a lone surrogate
// that is no escape counts as 3.
qsizetype byteLength(QStringView name)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        if (u < 0x80 || (u >= kFirstEscape && u <= kLastEscape))
            bytes += 1;
        else if (u < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(u) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else
            bytes += 3;
    }
    return bytes;
}

// A refused name comes out empty, just as an empty one does.
QByteArray encodeName(QStringView name)
{
    return toBytes(name).value_or(QByteArray());
}

bool holdsRawBytes(QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t u = name[i].unicode();
        // A pair is skipped whole because its low half may lie in the escape range: U+10080 is
        // D800 DC80 and holds no raw byte.
        if (QChar::isHighSurrogate(u) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode()))
            ++i;
        else if (u >= kFirstEscape && u <= kLastEscape)
            return true;
    }
    return false;
}

} // namespace filenames
