// SPDX-License-Identifier: MIT
// qxString: byte counts and cuts in GBK, pinyin initials, escaping, searching,
// GUID texts and the scrambling of Encrypt/UnEncrypt.

#include "utility/core/log.h"
#include "utility/core/qxstring.h"
#include "utility/core/scramble.h"

#include "platform/codepage/codepage.h"
#include "platform/com/error.h"
#include "testenv.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using brantel::qxString;
using sketra::test::TestDir;
using sketra::test::readAll;

// Checks the string helpers against tables of expected texts, with GBK as the measure for byte
// counts, cuts and pinyin initials. The scrambling is tested at two levels: the plain functions
// with a fixed key, where the output can be worked out by hand, and Encrypt with UnEncrypt, where
// keys vary and the round trip is what counts. Text that cannot be unscrambled gives an empty
// result and a record in the log handed to the object. Objects made here get no log of their own.
com::ComPtr<qxString> make() { return com::ComPtr<qxString>(new qxString()); }

// The character with a two-byte GBK code.
QString gbk(quint16 code)
{
    // GBK stores the high byte first: code 0xB0A1 becomes the bytes B0 A1.
    const char bytes[] = {char(code >> 8), char(code & 0xFF)};
    return codepage::fromAnsi(QByteArrayView(bytes, 2));
}

// The position in this row is the value of a scrambled character: A to Z are 0 to 25, the digits
// 26 to 35, a to z 36 to 61.
constexpr char16_t kAlphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";

TEST(qxString, ByteCountsAndCutsNeverSplitACharacter)
{
    auto s = make();
    const QString drawing = QStringLiteral("图纸A");
    // Two bytes for each of the two Chinese characters and one for the letter.
    EXPECT_EQ(s->Bytes(drawing), 5);
    EXPECT_EQ(s->ChineseCharactersNumber(drawing), 2);
    // Each UTF-16 unit that GBK cannot hold is one "?".
    EXPECT_EQ(s->Bytes(QString::fromUtf16(u"\U0001F600")), 2);
    EXPECT_EQ(s->Bytes(QString::fromUtf16(u"图\U0001F600")), 4);

    // A cut takes whole characters while they fit. With 3 bytes, the first character uses 2 and
    // the next would reach 4, so the cut ends after the first. A count above the length gives the
    // whole text.
    struct Case { const char16_t *text; qint32 bytes; const char16_t *cut; };
    // clang-format off
    const Case cases[] = {
        {u"图纸A", 0,  u""},
        {u"图纸A", 1,  u""},
        {u"图纸A", 2,  u"图"},
        {u"图纸A", 3,  u"图"},
        {u"图纸A", 4,  u"图纸"},
        {u"图纸A", 5,  u"图纸A"},
        {u"图纸A", 99, u"图纸A"},
        {u"A图",   2,  u"A"},
        {u"ab",    1,  u"a"},
        // A character outside the basic plane is "??", two bytes, never half a pair.
        {u"a\U0001F600b", 3, u"a\U0001F600"},
        {u"a\U0001F600b", 2, u"a"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + " " + std::to_string(c.bytes));
        EXPECT_EQ(s->BytesOfString(QString::fromUtf16(c.text), c.bytes), QString::fromUtf16(c.cut));
    }
    try {
        // Zero is a valid count and gives an empty text; below zero the call fails.
        s->BytesOfString(drawing, -1);
        ADD_FAILURE() << "a negative byte count must fail the call";
    } catch (const com::Error &e) {
        EXPECT_EQ(e.number, 5);
        EXPECT_EQ(e.source, "BrantelLib");
    }
}

TEST(qxString, PinyinInitialsAtEveryBoundary)
{
    // Each code is the first character of its letter's range, which runs up to the code before the
    // next entry. There are no entries for I, U and V.
    struct Boundary { quint16 code; char letter; };
    // clang-format off
    const Boundary boundaries[] = {
        {0xB0A1, 'A'}, {0xB0C5, 'B'}, {0xB2C1, 'C'}, {0xB4EE, 'D'}, {0xB6EA, 'E'}, {0xB7A2, 'F'},
        {0xB8C1, 'G'}, {0xB9FE, 'H'}, {0xBBF7, 'J'}, {0xBFA6, 'K'}, {0xC0AC, 'L'}, {0xC2E8, 'M'},
        {0xC4C3, 'N'}, {0xC5B6, 'O'}, {0xC5BE, 'P'}, {0xC6DA, 'Q'}, {0xC8BB, 'R'}, {0xC8F6, 'S'},
        {0xCBFA, 'T'}, {0xCDDA, 'W'}, {0xCEF4, 'X'}, {0xD1B9, 'Y'}, {0xD4D1, 'Z'},
    };
    // clang-format on
    auto s = make();
    // What lies before the first range gives "0", so that is the answer expected one code below
    // 0xB0A1.
    char before = '0';
    for (const Boundary &b : boundaries) {
        SCOPED_TRACE(QString::number(b.code, 16).toStdString());
        const QString first = gbk(b.code);
        const QString previous = gbk(b.code - 1); // the last character of the previous letter
        // The conversion is proved first in both directions. Otherwise a code that the code page
        // maps elsewhere would look like a wrong boundary.
        ASSERT_EQ(codepage::ansiCode(first[0].unicode()), b.code);
        ASSERT_EQ(codepage::ansiCode(previous[0].unicode()), b.code - 1);
        EXPECT_EQ(s->FirstCharOfChineseSpells(first), QString(QChar(b.letter)));
        EXPECT_EQ(s->FirstCharOfChineseSpells(previous), QString(QChar(before)));
        before = b.letter;
    }
    // Plain letters come out in upper case; digits and signs pass through, as the next check
    // shows.
    EXPECT_EQ(s->FirstCharOfChineseSpells(QStringLiteral("中国abc")), "ZGABC");
    EXPECT_EQ(s->FirstCharOfChineseSpells(QStringLiteral("图纸A-1")), "TZA-1");
    // Full-width punctuation and letters lie below the first level-1 character;
    // the whole second level lies past the last boundary.
    EXPECT_EQ(s->FirstCharOfChineseSpells(QStringLiteral("，ａ")), "00");
    EXPECT_EQ(s->FirstCharOfChineseSpells(gbk(0xD8A1) + gbk(0xF7FE)), "ZZ");
    // One character out for each character in, a pair staying whole.
    EXPECT_EQ(s->FirstCharOfChineseSpells(QString::fromUtf16(u"a\U0001F600中")), QString::fromUtf16(u"A\U0001F600Z"));
}

TEST(qxString, TextToHtml)
{
    // CR LF is one line break, but LF CR is two, since only a CR directly before an LF forms a
    // pair. Characters without an entry in the conversion stay as they are.
    struct Case { const char16_t *text, *html; };
    // clang-format off
    const Case cases[] = {
        {u"a\r\nb",      u"a<br>b"},
        {u"a\rb\nc",     u"a<br>b<br>c"},
        {u"\n\r",        u"<br><br>"},
        {u"  ",          u"&nbsp;&nbsp;"},
        {u"a&b",         u"a&amp;b"},
        {u"<x>\"|",      u"&lt;x&gt;&quot;&brvbar;"},
        {u"á′é×÷",       u"&Aacute;&acute;&Eacute;&#215;&#247;"},
        {u"±°§￥￡￠",     u"&plusmn;&deg;&sect;&yen;&pound;&cent;"},
        {u"图纸",         u"图纸"},
    };
    // clang-format on
    auto s = make();
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(s->Text2Html(QString::fromUtf16(c.text)), QString::fromUtf16(c.html));
    }
}

TEST(qxString, SqlToUrlEscapesEachSignOnce)
{
    auto s = make();
    // The space becomes "+" while a real "+" becomes "%2B". Replacing spaces before plus signs in
    // separate passes would turn the new "+" into "%2B" as well.
    EXPECT_EQ(s->SQL2URL("a b+c%"), "a+b%2Bc%25");
    EXPECT_EQ(s->SQL2URL("/?#&"), "%2F%3F%23%26");
    // Text that already looks escaped is treated as plain: its "%" is escaped and the rest is
    // kept.
    EXPECT_EQ(s->SQL2URL("%2B"), "%252B");
}

TEST(qxString, Searching)
{
    auto s = make();
    // Matches do not overlap: "aa" is found at the first and third character, not at the second.
    EXPECT_EQ(s->TimesAppear("aaaa", "aa"), 2);
    EXPECT_EQ(s->TimesAppear("abcabc", "bc"), 2);
    // Counting respects case, whereas FindOneOf and Among below ignore it.
    EXPECT_EQ(s->TimesAppear("abc", "B"), 0);
    EXPECT_EQ(s->TimesAppear("abc", ""), 0);

    const QString forbidden = QStringLiteral("\\/:*?<>\"|");
    // Positions count from 1, which leaves 0 free to mean not found. The "*" is the third
    // character.
    EXPECT_EQ(s->FindOneOf("ab*d?f", forbidden), 3);
    EXPECT_EQ(s->FindOneOf("abc", "B"), 2);
    EXPECT_EQ(s->FindOneOf("abc", "xyz"), 0);
    EXPECT_EQ(s->FindOneOf("abc", ""), 0);

    EXPECT_TRUE(s->Among("DWG", "dxf;dwg", ";"));
    // The separator is matched without regard to case too, so "x" splits at "X".
    EXPECT_TRUE(s->Among("b", "aXbXc", "x"));
    EXPECT_FALSE(s->Among("dw", "dxf;dwg", ";"));
    // An empty list has no items, so even the empty text is not in it. An empty item between two
    // separators does match.
    EXPECT_FALSE(s->Among("", "", ";"));
    EXPECT_TRUE(s->Among("", "a;;b", ";"));
    // Without a separator the whole list is a single item.
    EXPECT_TRUE(s->Among("A;B", "a;b", ""));

    // The length is given because the text holds a NUL, at which a plain literal would end.
    EXPECT_EQ(s->FromBuffer(QString::fromUtf16(u"abc\0def", 7)), "abc");
    EXPECT_EQ(s->FromBuffer("abc"), "abc");
}

TEST(qxString, GuidTexts)
{
    auto s = make();
    const QString braced = s->GUID(false);
    EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")
                    .match(braced)
                    .hasMatch())
        << braced.toStdString();
    // The pure form has the 32 digits without braces and hyphens.
    const QString pure = s->GUID(true);
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(pure).hasMatch()) << pure.toStdString();
    EXPECT_NE(s->GUID(false), braced);
}

TEST(Scramble, FixedKeysGiveKnownCharacters)
{
    struct Case { QByteArray bytes; int key; const char *text; };
    // "A" = 65: 65 mod 62 = 3 ("D"), 8 * 1 + 0 = 8 ("I"); 255 xor 5 = 250: 250 mod 62 = 2 ("C"),
    // 8 * 4 + 5 = 37 ("b"); 0 xor 3 = 3: "D", then 3 ("D").
    // clang-format off
    const Case cases[] = {
        {"A",               0, "DI"},
        {QByteArray("\xff"), 5, "Cb"},
        {QByteArray(1, 0),  3, "DD"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The lambda stands in for the random source. A byte xor the key gives v; the first
        // character is v mod 62 and the second is 8 * (v div 62) + key.
        EXPECT_EQ(brantel::scramble::scramble(c.bytes, [&] { return c.key; }), c.text);
        brantel::CaughtError problem;
        // No key is passed in, because the second character carries it: 37 mod 8 = 5 in the second
        // row.
        EXPECT_EQ(brantel::scramble::unscramble(QString::fromLatin1(c.text), &problem), c.bytes);
    }
}

// A random text of characters that GBK can hold: ASCII (NUL included) and
// two-byte characters of both GB2312 levels and the GBK extensions.
QString randomGbkText(QRandomGenerator &random)
{
    QString text;
    const int length = int(random.bounded(0, 40));
    // Rejected codes add nothing, so the loop runs until enough characters were accepted.
    while (text.size() < length) {
        if (random.bounded(3) == 0) {
            text += QChar(char16_t(random.bounded(0, 128)));
            continue;
        }
        // The upper bound is exclusive: lead bytes run from 0x81 to 0xFE and second bytes from
        // 0x40 to 0xFE. Some of these pairs have no character, which the next test filters out.
        const QString c = gbk(quint16(random.bounded(0x81, 0xFF) << 8 | random.bounded(0x40, 0xFF)));
        if (c.size() == 1 && c[0] != QChar(codepage::Replacement))
            text += c;
    }
    return text;
}

TEST(qxString, UnEncryptReadsBackWhatEncryptWrote)
{
    auto s = make();
    // A fixed seed gives the same texts on each run. The keys drawn inside Encrypt are not
    // governed by it.
    QRandomGenerator random(20061227);
    for (int i = 0; i < 2000; ++i) {
        const QString text = randomGbkText(random);
        const QString scrambled = s->Encrypt(text);
        // Two characters come out for each GBK byte, not for each character of the text.
        ASSERT_EQ(scrambled.size(), 2 * codepage::ansiLength(text)) << text.toStdString();
        for (QChar c : scrambled)
            ASSERT_TRUE(QStringView(kAlphabet).contains(c)) << scrambled.toStdString();
        ASSERT_EQ(s->UnEncrypt(scrambled), text) << scrambled.toStdString();
    }
    EXPECT_EQ(s->Encrypt(""), "");
    EXPECT_EQ(s->UnEncrypt(""), "");
    // Each call draws new keys: a long text practically never scrambles the same twice.
    const QString long_ = QStringLiteral("图纸目录 drawing list 2006-12-27");
    EXPECT_NE(s->Encrypt(long_), s->Encrypt(long_));
}

TEST(qxString, ALoneLastCharacterPairsWithPositionZero)
{
    auto s = make();
    // "DI" is 3 + 62 * 1 = 65, the letter A. The last "A" has no partner and is read with value 0,
    // which gives the byte 0; the result has length 2.
    EXPECT_EQ(s->UnEncrypt("DIA"), QString::fromUtf16(u"A\0", 2));
}

TEST(qxString, UnreadableTextGivesEmptyAndAReport)
{
    // Both texts begin with the valid pair "DI", so an empty answer also shows that no partial
    // result is returned.
    struct Case { const char *text; qint32 number; const char *description; };
    // "!" is outside the alphabet; "zb" would be 61 + 62 * (37 div 8) = 309, past a byte.
    const Case cases[] = {
        {"DI!C", 5, "Invalid procedure call or argument: \"!\" is not a scrambled character"},
        {"DIzb", 6, "Overflow"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TestDir dir;
        com::ComPtr<brantel::Log> log(new brantel::Log());
        log->setPath(dir.path().chopped(1));
        // The object reports into the log given here. The title is left at its default, hence the
        // file name BrantelLib.log.
        com::ComPtr<qxString> s(new qxString(log));
        EXPECT_EQ(s->UnEncrypt(c.text), "");
        const QString written = codepage::fromAnsi(readAll(dir.path("BrantelLib.log")));
        // The last two values are filled in by one arg call, so a percent sign inside them would
        // not be taken for a place marker.
        const QString report = QStringLiteral("\r\n错误发生在BrantelLib.qxstring.UnEncrypt\r\n错误号：%1\r\n错误信息：%2"
                                              "\r\n要解密的字符串为:%3\r\n\r\n")
                                   .arg(c.number)
                                   .arg(QLatin1String(c.description), QLatin1String(c.text));
        // Only the end is compared because the record starts with the current time.
        EXPECT_TRUE(written.endsWith(report)) << written.toStdString();
    }
}

} // namespace
