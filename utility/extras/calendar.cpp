// SPDX-License-Identifier: MIT
// Calendar: the type information, the lunar date written in words, leap years
// and the part of the day.

#include "calendar.h"

#include "lunardate.h"
#include "moonoption.h"

#include "utility/core/errors.h"

#include "platform/com/binding.h"

#include <array>
#include <cmath>

namespace brantel {

const com::InterfaceInfo &_Calendar::typeInfo()
{
    using com::method;
    using com::opt;
    // clang-format off
    static const com::InterfaceInfo info{"_Calendar", _Calendar::iid, {
        //                            slot dispatch id  name         parameters
        method<&_Calendar::Sun2Moon>  (7,  0x60030000, "Sun2Moon",  {"SunDate", opt("MoonOption", qint32(15))}),
        method<&_Calendar::LeapYear>  (8,  0x60030001, "LeapYear",  {"Year"}),
        method<&_Calendar::PartOfDay> (9,  0x60030002, "PartOfDay", {"Time", opt("Language", qint32(0))}),
    }, {}};
    // clang-format on
    return info;
}

namespace {

// clang-format off
constexpr std::array<const char16_t *, 10> kStems{u"甲", u"乙", u"丙", u"丁", u"戊", u"己", u"庚", u"辛", u"壬", u"癸"};
constexpr std::array<const char16_t *, 12> kBranches{u"子", u"丑", u"寅", u"卯", u"辰", u"巳", u"午", u"未", u"申", u"酉", u"戌", u"亥"};
constexpr std::array<const char16_t *, 12> kAnimals{u"鼠", u"牛", u"虎", u"兔", u"龙", u"蛇", u"马", u"羊", u"猴", u"鸡", u"狗", u"猪"};
constexpr std::array<const char16_t *, 13> kMonths{u"*", u"正", u"二", u"三", u"四", u"五", u"六", u"七", u"八", u"九", u"十", u"十一", u"腊"};
constexpr std::array<const char16_t *, 31> kDays{
    u"*",
    u"初一", u"初二", u"初三", u"初四", u"初五", u"初六", u"初七", u"初八", u"初九", u"初十",
    u"十一", u"十二", u"十三", u"十四", u"十五", u"十六", u"十七", u"十八", u"十九", u"二十",
    u"廿一", u"廿二", u"廿三", u"廿四", u"廿五", u"廿六", u"廿七", u"廿八", u"廿九", u"三十",
};

// The part of the day by the hour it begins before.
struct DayPart { int before; const char16_t *chinese; const char16_t *english; };
constexpr std::array<DayPart, 3> kDayParts{{
    {12, u"上午", u"Morning"},
    {17, u"下午", u"Afternoon"},
    {24, u"晚上", u"Evening"},
}};
// clang-format on

QString text(const char16_t *s) { return QString::fromUtf16(s); }

// An automation date as local date and time; a value no date can have fails
// the call as an overflow, as the platform's conversion does.
QDateTime dateTimeOf(com::Date date)
{
    // 1 January 100 to 31 December 9999.
    if (!std::isfinite(date.days) || date.days < -657434.0 || date.days >= 2958466.0)
        throw runtimeError(RuntimeError::Overflow);
    return date.toDateTime();
}

bool has(qint32 options, MoonOptionConstants bit) { return options & qint32(bit); }

} // namespace

QString Calendar::Sun2Moon(com::Date SunDate, MoonOptionConstants MoonOption)
{
    // The table reaches to 11 February 2021: a later day is refused as an
    // index outside it. An earlier day stops in 1921's first month, which
    // has a year and a month but no day: only asking for the day fails.
    // Nothing outside the tables is read.
    const std::optional<LunarDate> lunar = lunarDateOf(dateTimeOf(SunDate).date());
    const qint32 options = qint32(MoonOption) & 0xFF;
    if (!lunar || (has(options, MoonOptionConstants::日) && lunar->day < 0))
        throw runtimeError(RuntimeError::SubscriptOutOfRange);

    const int cycle = (lunar->year - 4) % 60;
    QString out;
    if (has(options, MoonOptionConstants::年))
        out += text(kStems[cycle % 10]) + text(kBranches[cycle % 12]) + u'年';
    if (has(options, MoonOptionConstants::属相))
        out += u'(' + text(kAnimals[cycle % 12]) + u')';
    if (has(options, MoonOptionConstants::月))
        out += (lunar->leap ? QStringLiteral("闰") : QString()) + text(kMonths[lunar->month]) + u'月';
    if (has(options, MoonOptionConstants::日))
        out += text(kDays[lunar->day]);
    return out;
}

bool Calendar::LeapYear(qint32 Year)
{
    return Year % 4 == 0 && (Year % 400 == 0 || Year % 100 != 0);
}

QString Calendar::PartOfDay(com::Date Time, LanguageConstants Language)
{
    const int hour = dateTimeOf(Time).time().hour();
    const DayPart *part = &kDayParts.back();
    for (const DayPart &p : kDayParts) {
        if (hour < p.before) {
            part = &p;
            break;
        }
    }
    return text(Language == LanguageConstants::Chinese ? part->chinese : part->english);
}

} // namespace brantel
