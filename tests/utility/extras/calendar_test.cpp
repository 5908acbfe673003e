// SPDX-License-Identifier: MIT
// Calendar: lunar dates from the year table, leap years, parts of the day.

#include "utility/extras/calendar.h"
#include "utility/extras/moonoption.h"

#include "platform/com/dispatch.h"

#include <gtest/gtest.h>

namespace {

using brantel::Calendar;
using brantel::LanguageConstants;
using brantel::MoonOptionConstants;

com::Date dateOf(int y, int m, int d, int h = 0, int min = 0)
{
    return com::Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(h, min)));
}

MoonOptionConstants option(qint32 bits) { return static_cast<MoonOptionConstants>(bits); }

struct LunarCase {
    int y, m, d;
    qint32 option;
    const char *text;
};

TEST(CalendarTest, LunarDatesOfTheExamples)
{
    // clang-format off
    const LunarCase cases[] = {
        {1921,  2,  8, 15, "辛酉年(鸡)正月初一"},    // the table's first day
        {1921,  2,  7, 15, "辛酉年(鸡)正月*"},       // its eve, offset 0
        {1984,  2,  2, 15, "甲子年(鼠)正月初一"},
        {2006,  8, 24, 15, "丙戌年(狗)闰七月初一"},  // a leap month
        {2006, 12, 27, 15, "丙戌年(狗)十一月初八"},
        {2006, 12, 27,  6, "十一月初八"},
        {2006, 12, 30, 15, "丙戌年(狗)十一月十一"},
        {2020,  5, 23, 15, "庚子年(鼠)闰四月初一"},
        {2020,  6, 21, 15, "庚子年(鼠)五月初一"},
        {2021,  2, 11, 15, "庚子年(鼠)腊月三十"},    // the table's last day
        {2006, 12, 30,  8, "(狗)"},
        {2006, 12, 30,  0, ""},
        {2006, 12, 30,  1, "丙戌年"},
        {2006, 12, 30,  4, "十一"},
        {2006, 12, 30, 0x10F, "丙戌年(狗)十一月十一"}, // only the low byte counts
        // Before the table's first day the walk stops in 1921's first month:
        // its year, animal and month are named, a day is not.
        {1921,  1,  1,  1, "辛酉年"},
        {1921,  1,  1, 11, "辛酉年(鸡)正月"},
        {1921,  2,  6,  2, "正月"},
        {1900,  1,  1,  8, "(鸡)"},
        {1900,  1,  1,  0, ""},
        { 100,  1,  1,  9, "辛酉年(鸡)"},
        {1921,  1,  1, 0x10B, "辛酉年(鸡)正月"},
    };
    // clang-format on
    com::ComPtr<Calendar> c(new Calendar());
    for (const LunarCase &t : cases)
        EXPECT_EQ(c->Sun2Moon(dateOf(t.y, t.m, t.d), option(t.option)), QString::fromUtf8(t.text))
            << t.y << "-" << t.m << "-" << t.d << " option " << t.option;
}

TEST(CalendarTest, TheTimeOfDayAndTheDefaultOptionThroughDispatch)
{
    com::ComPtr<Calendar> c(new Calendar());
    const com::Variant late = com::Date::fromDateTime(QDateTime(QDate(2006, 8, 24), QTime(23, 59, 59)));
    EXPECT_EQ(com::invoke(c.get(), "Sun2Moon", com::Method, {late}).toText(), QStringLiteral("丙戌年(狗)闰七月初一"));
    EXPECT_EQ(com::invoke(c.get(), "Sun2Moon", com::Method, {late, qint32(2)}).toText(), QStringLiteral("闰七月"));
}

TEST(CalendarTest, WhatNeedsDaysOutsideTheTableIsRefused)
{
    com::ComPtr<Calendar> c(new Calendar());
    // Past the last entry whatever is asked; before the first one when the
    // day is asked; far away; and no date at all.
    const std::pair<com::Date, qint32> refused[] = {
        {dateOf(2021, 2, 12), 15}, {dateOf(2021, 2, 12), 1}, {dateOf(9999, 12, 31), 8},
        {dateOf(1921, 2, 6), 15},  {dateOf(1921, 2, 6), 4},  {dateOf(1900, 1, 1), 15},
        {dateOf(100, 1, 1), 4},
    };
    for (const auto &[date, bits] : refused) {
        try {
            const QString text = c->Sun2Moon(date, option(bits));
            ADD_FAILURE() << date.days << " option " << bits << " gave " << text.toStdString();
        } catch (const com::Error &e) {
            EXPECT_EQ(e.number, 9) << date.days;
            EXPECT_EQ(e.source, "BrantelLib"); // as every run-time error of the library
        }
    }
    EXPECT_THROW(c->Sun2Moon(com::Date{std::nan("")}, option(15)), com::Error);
    EXPECT_THROW(c->Sun2Moon(com::Date{1e12}, option(15)), com::Error);
}

// Every day of the table, one after the other: a day follows the day before
// in the same month, or starts a month after a day 29 or 30; every lunar new
// year falls between 21 January and 20 February.
TEST(CalendarTest, EveryDayOfTheTableFollowsTheDayBefore)
{
    com::ComPtr<Calendar> c(new Calendar());
    const QString firstDay = QStringLiteral("初一");
    QString previousMonth;
    QString previousDay;
    int newYears = 0;
    for (QDate d(1921, 2, 8); d <= QDate(2021, 2, 11); d = d.addDays(1)) {
        const com::Date date = dateOf(d.year(), d.month(), d.day());
        const QString month = c->Sun2Moon(date, option(2));
        const QString day = c->Sun2Moon(date, option(4));
        if (day == firstDay) {
            ASSERT_TRUE(previousDay.isEmpty() || previousDay == u"廿九" || previousDay == u"三十")
                << d.toString(Qt::ISODate).toStdString();
            if (month == u"正月") {
                ++newYears;
                ASSERT_TRUE(d >= QDate(d.year(), 1, 21) && d <= QDate(d.year(), 2, 20))
                    << d.toString(Qt::ISODate).toStdString();
            }
        } else {
            ASSERT_EQ(month, previousMonth) << d.toString(Qt::ISODate).toStdString();
        }
        previousMonth = month;
        previousDay = day;
    }
    EXPECT_EQ(newYears, 100);
}

TEST(CalendarTest, LeapYears)
{
    com::ComPtr<Calendar> c(new Calendar());
    const std::pair<qint32, bool> years[] = {{2000, true}, {1900, false}, {2004, true}, {2006, false},
                                             {2100, false}, {2400, true}, {0, true}, {-4, true}};
    for (const auto &[year, leap] : years)
        EXPECT_EQ(c->LeapYear(year), leap) << year;
}

TEST(CalendarTest, PartsOfTheDay)
{
    struct Case {
        int h, min;
        LanguageConstants language;
        const char *text;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, LanguageConstants::Chinese, "上午"},  {11, 59, LanguageConstants::Chinese, "上午"},
        {12, 0, LanguageConstants::Chinese, "下午"}, {16, 59, LanguageConstants::Chinese, "下午"},
        {17, 0, LanguageConstants::Chinese, "晚上"}, {23, 59, LanguageConstants::Chinese, "晚上"},
        {9, 0, LanguageConstants::English, "Morning"}, {12, 0, LanguageConstants::English, "Afternoon"},
        {17, 0, LanguageConstants::English, "Evening"},
        {17, 0, static_cast<LanguageConstants>(7), "Evening"}, // any other value is English
    };
    // clang-format on
    com::ComPtr<Calendar> c(new Calendar());
    for (const Case &t : cases)
        EXPECT_EQ(c->PartOfDay(dateOf(2006, 12, 27, t.h, t.min), t.language), QString::fromUtf8(t.text))
            << t.h << ":" << t.min;
    // A time alone is a day of 30 December 1899; the default language is Chinese.
    EXPECT_EQ(com::invoke(c.get(), "PartOfDay", com::Method, {com::Date{0.75}}).toText(), QStringLiteral("晚上"));
}

} // namespace
