// SPDX-License-Identifier: MIT
// Math: the larger and smaller of two values, hexadecimal numbers.

#include "utility/core/math.h"

#include "platform/com/collection.h"
#include "platform/com/error.h"

#include <gtest/gtest.h>

namespace {

using brantel::Math;
using com::Variant;

// Checks by table how Max and Min choose between two variants and how Hex2Algorism reads
// hexadecimal text. The first two answer with one of their arguments, so the table records which
// one is expected instead of a computed value. Input that cannot be handled must come back as a
// com::Error. Each test makes its own object here and shares no state with the others.
com::ComPtr<Math> make() { return com::ComPtr<Math>(new Math()); }

// Which argument came back: the first, or the second.
enum class Pick { First, Second };

TEST(Math, MaxAndMinPickAnArgument)
{
    // Both methods answer the second argument on a tie and when either side is Null. Texts compare
    // by character, so "10" is below "9" because "1" is below "9". Currency counts
    // ten-thousandths: 15000 is 1.5, which is above 1. Empty takes the kind of the other side, 0
    // beside a number and "" beside a text.
    struct Case { const char *what; Variant a, b; Pick max, min; };
    // clang-format off
    const Case cases[] = {
        {"equal numbers",          Variant(qint32(3)), Variant(3.0),           Pick::Second, Pick::Second},
        {"integers",               Variant(qint32(2)), Variant(qint32(5)),     Pick::Second, Pick::First},
        {"double and integer",     Variant(2.5),       Variant(qint32(2)),     Pick::First,  Pick::Second},
        {"currency and integer",   Variant(com::Currency{15000}), Variant(qint32(1)), Pick::First, Pick::Second},
        {"True is -1",             Variant(true),      Variant(qint32(0)),     Pick::Second, Pick::First},
        {"texts as texts",         Variant("10"),      Variant("9"),           Pick::Second, Pick::First},
        {"texts by code",          Variant("b"),       Variant("B"),           Pick::First,  Pick::Second},
        {"a number below a text",  Variant(qint32(99)), Variant("1"),          Pick::Second, Pick::First},
        {"Empty as 0",             Variant(),          Variant(qint32(-1)),    Pick::First,  Pick::Second},
        {"Empty as empty text",    Variant(),          Variant("a"),           Pick::Second, Pick::First},
        {"Empty and Empty",        Variant(),          Variant(),              Pick::Second, Pick::Second},
        {"dates by value",         Variant(com::Date{39078.5}), Variant(com::Date{39078.25}), Pick::First, Pick::Second},
        {"Null first",             Variant::null(),    Variant(qint32(3)),     Pick::Second, Pick::Second},
        {"Null second",            Variant(qint32(3)), Variant::null(),        Pick::Second, Pick::Second},
    };
    // clang-format on
    auto m = make();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The expected side is picked from the same row, so a swapped result shows up as the other
        // argument.
        EXPECT_EQ(m->Max(c.a, c.b), c.max == Pick::First ? c.a : c.b);
        EXPECT_EQ(m->Min(c.a, c.b), c.min == Pick::First ? c.a : c.b);
    }
}

TEST(Math, AnObjectCannotBeCompared)
{
    auto m = make();
    const Variant collection(com::ComPtr<com::IDispatch>(com::newCollection().get()));
    EXPECT_THROW(m->Max(collection, Variant(qint32(1))), com::Error);
    // An omitted argument is refused like an object, unlike Empty and Null, which have an answer.
    EXPECT_THROW(m->Min(Variant::missing(), Variant(qint32(1))), com::Error);
}

TEST(Math, HexadecimalNumbers)
{
    // A character that is no hexadecimal digit counts as the digit 0 and keeps its place: "1 0" is
    // 1 * 256 + 0 * 16 + 0 = 256, and "-1" is 0 * 16 + 1 = 1. Leading zeros do not count towards
    // the limit, so twenty digits can still give 1.
    struct Case { const char *hex; qint32 value; };
    // clang-format off
    const Case cases[] = {
        {"1f", 31}, {"1F", 31}, {"ff", 255}, {"7FFFFFFF", 2147483647}, {"G1", 1}, {"", 0},
        {"0", 0}, {"a0", 160}, {"00000000000000000001", 1}, {"-1", 1}, {"1 0", 256},
    };
    // clang-format on
    auto m = make();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(m->Hex2Algorism(c.hex), c.value);
    }
    // The limit is the signed range: 80000000 is 2147483648, one past the largest value, and
    // FFFFFFFF is an error rather than -1.
    for (const char *tooBig : {"80000000", "FFFFFFFF", "100000000", "1000000000000000000000"}) {
        SCOPED_TRACE(tooBig);
        try {
            m->Hex2Algorism(tooBig);
            // Reached when nothing was thrown; without it a call that quietly succeeds would pass.
            ADD_FAILURE() << "past the 32-bit range must fail the call";
        } catch (const com::Error &e) {
            EXPECT_EQ(e.number, 6);
            EXPECT_EQ(e.source, "BrantelLib"); // as Basic names a library's errors
        }
    }
}

} // namespace
