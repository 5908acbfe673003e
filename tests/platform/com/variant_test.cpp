// SPDX-License-Identifier: MIT
// Automation values convert as a Basic caller expects.

#include "platform/com/variant.h"
#include "platform/com/error.h"
#include "platform/com/guid.h"

#include <gtest/gtest.h>

namespace {

using com::Variant;

TEST(Variant, IntegersFromText)
{
    struct Case { const char *text; qint32 value; };
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Hex text fills the 32 bits
    // as they are, so 0x80000001 becomes -2147483647 and is no overflow.
    const Case cases[] = {
        {"7", 7}, {" -12 ", -12}, {"0x10", 16}, {"0x80000001", qint32(0x80000001)}, {"&HFF", 255},
        {"2.5", 2}, {"3.5", 4}, {"True", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Variant(QString::fromLatin1(c.text)).toI4(), c.value);
    }
}

TEST(Variant, MismatchAndOverflowAreErrors)
{
    // Runs f and returns the status of the com::Error it throws. A call that throws nothing yields
    // 0, so a missing error shows as a mismatch with the expected code.
    auto status = [](auto f) {
        try {
            f();
        } catch (const com::Error &e) {
            return quint32(e.status);
        }
        return 0u;
    };
    EXPECT_EQ(status([] { Variant(QStringLiteral("abc")).toI4(); }), quint32(com::DISP_E_TYPEMISMATCH));
    // 4294967296 is 2^32, one more than 32 bits can hold; 40000 below exceeds the 16-bit maximum
    // of 32767.
    EXPECT_EQ(status([] { Variant(QStringLiteral("4294967296")).toI4(); }), quint32(com::DISP_E_OVERFLOW));
    EXPECT_EQ(status([] { Variant(qint32(40000)).toI2(); }), quint32(com::DISP_E_OVERFLOW));
    // Null has no text form: the conversion raises Basic's error 94, not a type mismatch.
    EXPECT_EQ(status([] { Variant::null().toText(); }), quint32(com::fromBasicError(94)));
}

TEST(Variant, BooleansAreMinusOneAndZero)
{
    EXPECT_EQ(Variant(true).rawInt(), -1);
    EXPECT_EQ(Variant(false).rawInt(), 0);
    // Text converts by number or by word, and the word's case does not matter.
    EXPECT_TRUE(Variant(QStringLiteral("-1")).toBool());
    EXPECT_FALSE(Variant(QStringLiteral("false")).toBool());
    EXPECT_EQ(Variant(true).toText(), "True");
}

TEST(Variant, CurrencyKeepsFourDecimals)
{
    // Currency is an integer count of ten-thousandths: 1610612736 × 10000 = 16106127360000, which
    // needs 64 bits.
    EXPECT_EQ(Variant(QStringLiteral("1610612736")).toCurrency().scaled, 16106127360000LL);
    EXPECT_EQ(Variant(com::Currency{15000}).toText(), "1.5");
    // -5000 has a whole part of 0, which carries no sign, so the minus must come from the scaled
    // value.
    EXPECT_EQ(Variant(com::Currency{-5000}).toText(), "-0.5");
    EXPECT_EQ(Variant(com::Currency::fromUnits(5LL << 30)).toCurrency().units(), 5LL << 30);
}

TEST(Variant, DatesCountDaysFromTheEpoch)
{
    const QDateTime dt(QDate(2006, 12, 27), QTime(9, 30, 15));
    const com::Date d = com::Date::fromDateTime(dt);
    // Day 0 is 1899-12-30, which makes 2006-12-27 day 39078; 9:30:15 is 34215 of 86400 seconds, or
    // 0.39600694.
    EXPECT_NEAR(d.days, 39078.39600694, 1e-6);
    EXPECT_EQ(d.toDateTime(), dt);
    EXPECT_EQ(Variant(d).toText(), "2006-12-27 9:30:15");
    EXPECT_EQ(Variant(QStringLiteral("2006-12-27 9:30:15")).toDate(), d);
    // Before the epoch the time of day stays positive.
    const QDateTime early(QDate(1899, 12, 29), QTime(6, 0));
    // 29 December is day -1 and 6:00 adds 0.25 to the size of the number, giving -1.25; plain
    // addition would give -0.75.
    EXPECT_DOUBLE_EQ(com::Date::fromDateTime(early).days, -1.25);
    EXPECT_EQ(com::Date{-1.25}.toDateTime(), early);
}

TEST(Guid, RoundTripsThroughText)
{
    // Parsed at compile time; the capitals in the input come back as lower case.
    constexpr com::Guid g = com::guid("{3AEACBE0-c2ec-48a6-856d-c4782598e1c2}");
    EXPECT_EQ(g.toString(), "{3aeacbe0-c2ec-48a6-856d-c4782598e1c2}");
    EXPECT_EQ(com::Guid::fromString(u"3aeacbe0-c2ec-48a6-856d-c4782598e1c2"), g);
    // In turn: empty, last group one digit short, a non-hex digit, and an x where the first hyphen
    // belongs.
    for (const char *bad : {"", "{3aeacbe0-c2ec-48a6-856d-c4782598e1c}", "{3aeacbe0-c2ec-48a6-856d-c4782598e1cg}",
                            "3aeacbe0xc2ec-48a6-856d-c4782598e1c2"})
        EXPECT_FALSE(com::Guid::fromString(QString::fromLatin1(bad))) << bad;
}

} // namespace
