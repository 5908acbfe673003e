// SPDX-License-Identifier: MIT
#pragma once
// 128-bit identifiers of classes, interfaces and type libraries, written in
// the registry form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}".

#include <QString>
#include <QtGlobal>

#include <array>
#include <compare>
#include <optional>
#include <string_view>

namespace com {

struct Guid {
    quint32 data1 = 0;
    quint16 data2 = 0;
    quint16 data3 = 0;
    std::array<quint8, 8> data4{};

    friend constexpr bool operator==(const Guid &, const Guid &) = default;
    friend constexpr auto operator<=>(const Guid &, const Guid &) = default;

    bool isNull() const { return *this == Guid{}; }
    // "{3aeacbe0-c2ec-48a6-856d-c4782598e1c2}" in lower case, with braces.
    QString toString() const;
    // Accepts the text with or without braces, in any case.
    static std::optional<Guid> fromString(QStringView text);
};

namespace detail {
constexpr int hexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0'
         : c >= 'a' && c <= 'f' ? c - 'a' + 10
         : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                : throw "bad hex digit in identifier";
}
constexpr quint64 hexField(std::string_view s, size_t pos, size_t n)
{
    quint64 v = 0;
    for (size_t i = 0; i < n; ++i)
        v = v * 16 + hexDigit(s[pos + i]);
    return v;
}
} // namespace detail

// Compile-time identifier from its registry text; a malformed text does not compile.
consteval Guid guid(std::string_view s)
{
    if (s.size() == 38 && s.front() == '{' && s.back() == '}')
        s = s.substr(1, 36);
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        throw "identifier must look like xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx";
    Guid g;
    g.data1 = quint32(detail::hexField(s, 0, 8));
    g.data2 = quint16(detail::hexField(s, 9, 4));
    g.data3 = quint16(detail::hexField(s, 14, 4));
    g.data4[0] = quint8(detail::hexField(s, 19, 2));
    g.data4[1] = quint8(detail::hexField(s, 21, 2));
    for (size_t i = 0; i < 6; ++i)
        g.data4[2 + i] = quint8(detail::hexField(s, 24 + 2 * i, 2));
    return g;
}

inline constexpr Guid IID_IUnknown = guid("{00000000-0000-0000-C000-000000000046}");
inline constexpr Guid IID_IDispatch = guid("{00020400-0000-0000-C000-000000000046}");
inline constexpr Guid IID_IClassFactory = guid("{00000001-0000-0000-C000-000000000046}");

} // namespace com
