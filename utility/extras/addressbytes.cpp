#include "addressbytes.h"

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
        // The value stops growing at 256: a longer run of digits can neither
        // overflow nor turn into a byte.
        int value = 0;
        while (i < s.size() && s[i] >= u'0' && s[i] <= u'9') {
            value = std::min(value * 10 + (s[i].unicode() - u'0'), 256);
            ++i;
        }
        if (value >= 256 || bytes.size() == kMaxAddressFields)
            return std::nullopt;
        bytes.append(char(value));
        if (i < s.size() && s[i] == u'.') {
            ++i;
            continue;
        }
        return bytes;
    }
}

} // namespace brantel
