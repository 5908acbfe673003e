// SPDX-License-Identifier: MIT
#include "addressbytes.h"

#include "utility/core/errors.h"

#include <cstdint>

namespace brantel {

namespace {

QStringView trimSpaces(QStringView s)
{
    while (!s.isEmpty() && s.front() == u' ')
        s = s.sliced(1);
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

} // namespace

std::optional<QByteArray> addressBytes(QStringView text)
{
    const QStringView s = trimSpaces(text);
    QByteArray bytes;
    qsizetype i = 0;
    for (;;) {
        int value = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            value = value * 10 + (s[i].unicode() - u'0');
            // Tested after each digit, so value is at most 32767 before the next step and the int
            // itself cannot overflow (32767 * 10 + 9 = 327679).
            if (value > INT16_MAX)
                throw runtimeError(RuntimeError::Overflow);
            ++i;
        }
        if (value >= 256)
            return std::nullopt;
        if (bytes.size() == kMaxAddressFields)
            throw runtimeError(RuntimeError::SubscriptOutOfRange);
        bytes.append(char(value));
        // A final "." starts one more field, which has no digits: "1.2." gives the bytes 1, 2, 0,
        // and an empty text gives a single 0.
        if (i < s.size() && s[i] == u'.') {
            ++i;
            continue;
        }
        return bytes;
    }
}

} // namespace brantel
