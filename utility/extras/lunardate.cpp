// SPDX-License-Identifier: MIT
#include "lunardate.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace brantel {

namespace {

// One entry per lunar year from 1921. A year has 13 months when its entry is
// at least 0xFFF; the month lengths are bits 11..0 (or 12..0), the first month
// highest, a set bit 30 days and a clear one 29; in a 13-month year the bits
// from 16 up name the month that the leap month right after it repeats.
// clang-format off
constexpr std::array<std::uint32_t, 100> kLunarYears{
    0xA4B, 0x5164B, 0x6A5, 0x6D4, 0x415B5, 0x2B6, 0x957, 0x2092F, 0x497, 0x60C96,    // 1921-1930
    0xD4A, 0xEA5, 0x50DA9, 0x5AD, 0x2B6, 0x3126E, 0x92E, 0x7192D, 0xC95, 0xD4A,      // 1931-1940
    0x61B4A, 0xB55, 0x56A, 0x4155B, 0x25D, 0x92D, 0x2192B, 0xA95, 0x71695, 0x6CA,    // 1941-1950
    0xB55, 0x50AB5, 0x4DA, 0xA5B, 0x30A57, 0x52B, 0x8152A, 0xE95, 0x6AA, 0x615AA,    // 1951-1960
    0xAB5, 0x4B6, 0x414AE, 0xA57, 0x526, 0x31D26, 0xD95, 0x70B55, 0x56A, 0x96D,      // 1961-1970
    0x5095D, 0x4AD, 0xA4D, 0x41A4D, 0xD25, 0x81AA5, 0xB54, 0xB6A, 0x612DA, 0x95B,    // 1971-1980
    0x49B, 0x41497, 0xA4B, 0xA164B, 0x6A5, 0x6D4, 0x615B4, 0xAB6, 0x957, 0x5092F,    // 1981-1990
    0x497, 0x64B, 0x30D4A, 0xEA5, 0x80D65, 0x5AC, 0xAB6, 0x5126D, 0x92E, 0xC96,      // 1991-2000
    0x41A95, 0xD4A, 0xDA5, 0x20B55, 0x56A, 0x7155B, 0x25D, 0x92D, 0x5192B, 0xA95,    // 2001-2010
    0xB4A, 0x416AA, 0xAD5, 0x90AB5, 0x4BA, 0xA5B, 0x60A57, 0x52B, 0xA93, 0x40E95,    // 2011-2020
};
// clang-format on

constexpr int kFirstYear = 1921;

constexpr std::array<int, 12> kDaysBeforeMonth{0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

} // namespace

std::optional<LunarDate> lunarDateOf(QDate day)
{
    if (!day.isValid())
        return std::nullopt;
    const int y = day.year(), m = day.month();
    // Days since 7 February 1921, so the lunar new year 1921 is day 1. The
    // rule for leap days is the four-year one, true for every year the table
    // holds; a year far outside it gives an offset past either end anyway.
    const qint64 years = qint64(y) - kFirstYear;
    qint64 offset = years * 365 + years / 4 + kDaysBeforeMonth[m - 1] + day.day() - 38;
    if (y % 4 == 0 && m > 2)
        ++offset;
    // Before the table the first month already holds the day: the year and
    // the month are those of 1921's first, the day is what the offset says.
    if (offset < 0)
        return LunarDate{kFirstYear, 1, false, int(std::max<qint64>(offset, INT_MIN))};

    for (std::size_t i = 0; i < kLunarYears.size(); ++i) {
        const std::uint32_t entry = kLunarYears[i];
        const int months = entry >= 0xFFF ? 13 : 12;
        for (int position = 1; position <= months; ++position) {
            const int length = (entry >> (months - position)) & 1 ? 30 : 29;
            if (offset > length) {
                offset -= length;
                continue;
            }
            LunarDate d;
            d.year = kFirstYear + int(i);
            d.day = int(offset);
            d.month = position;
            if (months == 13) {
                const int leapPosition = int(entry >> 16) + 1;
                d.leap = position == leapPosition;
                if (position >= leapPosition)
                    d.month = position - 1;
            }
            return d;
        }
    }
    return std::nullopt;
}

} // namespace brantel
