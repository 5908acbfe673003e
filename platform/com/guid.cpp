// SPDX-License-Identifier: MIT
#include "guid.h"

namespace com {

// Converts a Guid to its registry text and back. Both directions follow the same layout of 8, 4,
// 4, 4 and 12 hex digits, so fromString reads back what toString writes.
QString Guid::toString() const
{
    return QString::asprintf("{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}", data1, data2, data3,
                             data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
}

std::optional<Guid> Guid::fromString(QStringView text)
{
    text = text.trimmed();
    // Braces come off only as a pair; with just one the length is 37 and the text is refused
    // below.
    if (text.size() == 38 && text.front() == u'{' && text.back() == u'}')
        text = text.mid(1, 36);
    if (text.size() != 36)
        return std::nullopt;
    QByteArray s = text.toLatin1();
    auto field = [&](int pos, int n, bool &ok) -> quint64 {
        quint64 v = s.mid(pos, n).toULongLong(&ok, 16);
        // The number parser alone would take a prefix or sign, reading "0x12" as 0x12, so each
        // character must also be a hex digit.
        for (int i = pos; i < pos + n; ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i])))
                ok = false;
        return v;
    };
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        return std::nullopt;
    // Each field call overwrites ok, so all gathers the results.
    bool ok = true, all = true;
    Guid g;
    g.data1 = quint32(field(0, 8, ok)); all &= ok;
    g.data2 = quint16(field(9, 4, ok)); all &= ok;
    g.data3 = quint16(field(14, 4, ok)); all &= ok;
    g.data4[0] = quint8(field(19, 2, ok)); all &= ok;
    g.data4[1] = quint8(field(21, 2, ok)); all &= ok;
    for (int i = 0; i < 6; ++i) {
        g.data4[2 + i] = quint8(field(24 + 2 * i, 2, ok));
        all &= ok;
    }
    if (!all)
        return std::nullopt;
    return g;
}

} // namespace com
