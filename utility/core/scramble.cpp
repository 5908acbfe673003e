// SPDX-License-Identifier: MIT
#include "scramble.h"

#include "errors.h"

#include <QtGlobal>

namespace brantel::scramble {

namespace {

// The capitals, the digits and the small letters, each once; both directions
// share this order.
constexpr char16_t kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kAlphabetSize = 62;
// The extra element is the literal's closing NUL; changing the alphabet without its size stops the
// build.
static_assert(sizeof kAlphabet / sizeof kAlphabet[0] == kAlphabetSize + 1);

int positionOf(QChar c)
{
    for (int i = 0; i < kAlphabetSize; ++i)
        if (kAlphabet[i] == c.unicode())
            return i;
    return -1;
}

} // namespace

QString scramble(QByteArrayView bytes, const std::function<int()> &nextKey)
{
    QString out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        // The clamp keeps the key within three bits, which unscramble relies on to split it off
        // again.
        const int k = qBound(0, nextKey(), MaxKey);
        // Byte 65 with key 3 gives v = 66, written as positions 4 and 8 * 1 + 3 = 11: "EL".
        const int v = quint8(byte) ^ k;
        out += QChar(kAlphabet[v % kAlphabetSize]);
        out += QChar(kAlphabet[8 * (v / kAlphabetSize) + k]); // at most 8 * 4 + 5 = 37
    }
    return out;
}

std::optional<QByteArray> unscramble(QStringView text, CaughtError *problem)
{
    QByteArray out;
    out.reserve(text.size() / 2 + 1);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int a = positionOf(text[i]);
        const int p = i + 1 < text.size() ? positionOf(text[i + 1]) : 0;
        if (a < 0 || p < 0) {
            *problem = caughtError(runtimeError(
                RuntimeError::InvalidCall,
                QStringLiteral("\"%1\" is not a scrambled character").arg(a < 0 ? text[i] : text[i + 1])));
            return std::nullopt;
        }
        // Undoes the pair: "EL" gives (4 + 62 * 1) XOR 3 = 65.
        const int byte = (a + kAlphabetSize * (p / 8)) ^ (p % 8);
        // Valid characters can still form an impossible pair: "I6" is positions 8 and 32, giving 8
        // + 62 * 4 = 256. The bytes decoded so far are dropped.
        if (byte > 255) {
            *problem = caughtError(runtimeError(RuntimeError::Overflow));
            return std::nullopt;
        }
        out.append(char(byte));
    }
    return out;
}

} // namespace brantel::scramble
