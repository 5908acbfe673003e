// SPDX-License-Identifier: MIT
#pragma once
// The Chinese lunar date of a Gregorian day, read from a fixed table of the
// lunar years 1921 to 2020.

#include <QDate>

#include <optional>

namespace brantel {

struct LunarDate {
    int year = 0;       // Gregorian number of the lunar year
    int month = 0;      // 1-12; for a leap month, the month it repeats
    bool leap = false;
    // 1-30. Before the table's first day the walk stops in the first month
    // of 1921 with what is left of the offset: 0 for 7 February 1921, the
    // table's eve, and below 0 for any earlier day, which has no day's name.
    int day = 0;
};

// Nothing for a day after 11 February 2021: the walk runs past the table.
std::optional<LunarDate> lunarDateOf(QDate day);

} // namespace brantel
