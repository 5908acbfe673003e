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
    int day = 0;        // 1-30; 0 only for 7 February 1921, the eve of the table
};

// Nothing for a day that the table does not reach: before 7 February 1921 or
// after 11 February 2021.
std::optional<LunarDate> lunarDateOf(QDate day);

} // namespace brantel
