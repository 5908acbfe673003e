// SPDX-License-Identifier: MIT
// The GBK codec and the byte helpers built on it.

#include "platform/codepage/codepage.h"

#include <gtest/gtest.h>

using namespace codepage;

namespace {

// Tests the conversion between UTF-16 text and GBK bytes, and the helpers that measure and cut a
// text by its GBK length. Tables of known pairs come first, then a sweep over the whole Basic
// Multilingual Plane, then unmappable and broken input. The cutting tests build on the same byte
// counts: a double-byte character counts two and is never split.
QString u(const char16_t *s) { return QString::fromUtf16(s); }

// Lets failures print readable texts.
std::string show(const QString &s) { return s.toStdString(); }

} // namespace

TEST(Codepage, KnownCodesConvertBothWays)
{
    struct Case { QString text; QByteArray gbk; };
    // The literal for 图纸A is split before the A, which would otherwise be read as another
    // hexadecimal digit of \xBD. The last case gives its length because a zero byte begins it. The
    // euro sign is the one character outside ASCII here that takes a single byte.
    const Case cases[] = {
        {u(u""), QByteArray()},
        {u(u"abc 123"), QByteArray("abc 123")},
        {u(u"图纸A"), QByteArray("\xCD\xBC\xD6\xBD" "A")},
        {u(u"中国"), QByteArray("\xD6\xD0\xB9\xFA")},
        {u(u"啊匝"), QByteArray("\xB0\xA1\xD4\xD1")},
        {u(u"€"), QByteArray("\x80")},
        {u(u"全角ＡＢ，"), QByteArray("\xC8\xAB\xBD\xC7\xA3\xC1\xA3\xC2\xA3\xAC")},
        {QString(QChar(0)) + "x", QByteArray("\0x", 2)},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(toAnsi(c.text), c.gbk) << show(c.text);
        EXPECT_EQ(fromAnsi(c.gbk), c.text) << show(c.text);
        EXPECT_EQ(ansiLength(c.text), c.gbk.size()) << show(c.text);
    }
}

TEST(Codepage, EveryMappableBmpCharacterRoundTrips)
{
    int mapped = 0;
    for (unsigned c = 0; c < 0x10000; ++c) {
        // Surrogates are halves of a pair and no characters by themselves, so they cannot
        // round-trip.
        if (c >= 0xD800 && c < 0xE000)
            continue;
        const QString one{QChar(char16_t(c))};
        const QByteArray gbk = toAnsi(one);
        ASSERT_EQ(ansiLength(one), gbk.size()) << std::hex << c;
        ASSERT_EQ(isDoubleByte(char16_t(c)), gbk.size() == 2) << std::hex << c;
        // A lone question mark is the sign for an unmappable character, unless the character was
        // the question mark itself.
        if (gbk == "?" && c != '?')
            continue;
        ++mapped;
        ASSERT_EQ(fromAnsi(gbk), one) << std::hex << c;
    }
    // All of GBK: ASCII, the euro sign and the double-byte characters.
    EXPECT_GT(mapped, 21000);
}

TEST(Codepage, UnmappableUnitsBecomeOneQuestionMarkEach)
{
    struct Case { QString text; QByteArray gbk; };
    // The count goes by UTF-16 units, so each of the two characters outside the BMP between 中 and
    // 国 gives two question marks, four together.
    const Case cases[] = {
        {u(u"가"), "?"},                                  // Hangul: not in GBK
        {u(u"a\uE000b"), "a?b"},                           // private use
        {u(u"x\u0080"), "x?"},                             // C1 control
        {u(u"\U0001F600"), "??"},                          // outside the BMP: one per unit
        {u(u"中\U0001F600\U00020000国"), "\xD6\xD0????\xB9\xFA"},
        {QString(QChar(char16_t(0xD800))) + "a", "?a"},    // lone high surrogate
        {"a" + QString(QChar(char16_t(0xDC00))), "a?"},    // lone low surrogate
    };
    for (const Case &c : cases) {
        EXPECT_EQ(toAnsi(c.text), c.gbk) << show(c.text);
        EXPECT_EQ(ansiLength(c.text), c.gbk.size()) << show(c.text);
    }
}

TEST(Codepage, InvalidBytesDecodeToReplacementWithoutLosingTheRest)
{
    const QString r{QChar(Replacement)};
    struct Case { QByteArray gbk; QString text; };
    // A lead byte with an impossible follower gives one replacement, and the follower is then read
    // on its own: D6 30 becomes the replacement and 0. The pair AA A1 has a valid form, so both
    // bytes are used up by one replacement.
    const Case cases[] = {
        {"\xFF", r},
        {"a\xD6", "a" + r},                        // lead byte cut off at the end
        {"\xD6" "0", r + "0"},                     // lead byte before a byte that cannot follow it
        {"\xD6\x7F", r + QChar(0x7F)},
        {"\xAA\xA1" "b", r + "b"},                 // well formed, no character
        {"\xD6\xD0\xD6", u(u"中") + r},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fromAnsi(c.gbk), c.text) << c.gbk.toHex().toStdString();
}

TEST(Codepage, CountsDoubleByteCharacters)
{
    struct Case { QString text; int doubles; int bytes; };
    // The byte count is the number of units plus the double-byte ones: 图纸A has 3 units and 2
    // doubles, hence 5. In €가 both characters take one byte, the second as a question mark.
    const Case cases[] = {
        {u(u""), 0, 0},
        {u(u"abc"), 0, 3},
        {u(u"图纸A"), 2, 5},
        {u(u"ＡＢ，。"), 4, 8},
        {u(u"€가"), 0, 2},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(doubleByteCount(c.text), c.doubles) << show(c.text);
        EXPECT_EQ(ansiLength(c.text), c.bytes) << show(c.text);
    }
}

TEST(Codepage, AnsiCodeIsTheSixteenBitValue)
{
    // The lead byte is the high half: B0 A1 gives 0xB0A1. Single-byte characters give just their
    // byte.
    EXPECT_EQ(ansiCode(u'啊'), 0xB0A1);
    EXPECT_EQ(ansiCode(u'A'), 0x41);
    EXPECT_EQ(ansiCode(u'€'), 0x80);
    EXPECT_EQ(ansiCode(u'가'), '?');
    EXPECT_FALSE(isDoubleByte(u'€'));
    EXPECT_TRUE(isDoubleByte(u'，'));
}

TEST(Codepage, LeftCutsAtByteLimitsWithoutSplittingCharacters)
{
    const QString mixed = u(u"图纸A");
    const QString six = u(u"一二三四五六");
    const QString astral = u(u"a\U0001F600b");
    struct Case { QString text; int bytes; QString left; };
    // With 3 bytes 图纸A yields 图 alone, since 纸 would end at byte 4. The surrogate pair counts two
    // bytes, one per unit, so after a it needs a limit of 3; at 2 it is left out whole.
    const Case cases[] = {
        {mixed, -1, ""}, {mixed, 0, ""}, {mixed, 1, ""},
        {mixed, 2, u(u"图")}, {mixed, 3, u(u"图")}, {mixed, 4, u(u"图纸")},
        {mixed, 5, mixed}, {mixed, 99, mixed},
        {six, 10, u(u"一二三四五")}, {six, 11, u(u"一二三四五")}, {six, 12, six},
        {u(u"abcd"), 3, "abc"},
        {astral, 1, "a"}, {astral, 2, "a"}, {astral, 3, u(u"a\U0001F600")}, // the pair stays whole
    };
    for (const Case &c : cases)
        EXPECT_EQ(ansiLeft(c.text, c.bytes), c.left) << show(c.text) << " " << c.bytes;
}

TEST(Codepage, EveryLeftCutIsTheLongestFittingPrefix)
{
    const QString text = u(u"a图纸bc€中\U0001F600国d");
    const int total = ansiLength(text);
    // Runs one past the full length, so that both the exact fit and a limit with room to spare are
    // tried.
    for (int limit = 0; limit <= total + 1; ++limit) {
        const QString left = ansiLeft(text, limit);
        ASSERT_TRUE(text.startsWith(left));
        ASSERT_LE(ansiLength(left), limit);
        if (left.size() < text.size()) {
            // One more character (two units for the pair) would not fit.
            const int more = text[left.size()].isHighSurrogate() ? 2 : 1;
            ASSERT_GT(ansiLength(QStringView(text).first(left.size() + more)), limit) << limit;
        }
    }
}

TEST(Codepage, MidAndRightTakeWholeCharactersInsideTheByteRange)
{
    const QString text = u(u"ab图纸c");   // bytes: a0 b1 图2-3 纸4-5 c6
    struct Case { int start; int bytes; QString mid; };
    const Case cases[] = {
        {0, 2, "ab"},
        {1, 3, u(u"b图")},
        {1, 2, "b"},          // the range ends inside 图
        {3, 3, u(u"纸")},      // the range starts inside 图
        {3, 4, u(u"纸c")},
        {2, -1, u(u"图纸c")},
        {7, 3, ""},
        {0, 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ansiMid(text, c.start, c.bytes), c.mid) << c.start << "," << c.bytes;

    struct RightCase { int bytes; QString right; };
    // The range is counted back from the end of 7 bytes. Two bytes start at byte 5, inside 纸, so
    // just c is left; three start at byte 4 and take 纸 whole. A count beyond the length gives the
    // whole text.
    const RightCase rights[] = {{0, ""}, {1, "c"}, {2, "c"}, {3, u(u"纸c")}, {6, u(u"b图纸c")}, {50, text}};
    for (const RightCase &c : rights)
        EXPECT_EQ(ansiRight(text, c.bytes), c.right) << c.bytes;
}
