// SPDX-License-Identifier: MIT
// comcall's command line: arguments by their bytes with their escapes, calls
// and their references, dates as people type them, results as bytes.

#include "tools/comcall/commandline.h"
#include "tools/comcall/datetext.h"
#include "tools/comcall/output.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"


#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using sketra::test::kGbkTest;
using comcall::Argument;
using comcall::Call;

// The expected text is what is left after unescaping: a backslash is consumed only in the listed
// escapes, so a path such as dir\file.dwg passes through unchanged.
TEST(ComcallArguments, BytesAreKeptAndEscapesResolved)
{
    const std::pair<QByteArray, QString> cases[] = {
        {"plain", "plain"},
        {"\\;", ";"},
        {"a\\;b", "a;b"},
        {"a\\0b", QStringLiteral("a") + QChar(0) + "b"},
        {"\\\\", "\\"},
        {"\\\\0", "\\0"},     // an escaped backslash, then a "0"
        {"\\-", "-"},
        {"\\@1", "@1"},
        {"dir\\file.dwg", "dir\\file.dwg"}, // any other backslash is a character
        {"dir\\", "dir\\"},
        {"图.dwg", "图.dwg"},
        {kGbkTest + ".dwg", filenames::toText(kGbkTest + ".dwg")},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(comcall::argumentText(bytes), text) << bytes.toStdString();
    // Every byte comes back: the argument reaches the member as its name.
    EXPECT_EQ(filenames::toBytes(comcall::argumentText(kGbkTest + ".dwg")), QByteArray(kGbkTest + ".dwg"));
}

TEST(ComcallCalls, SeparatorsReferencesAndNewObjects)
{
    // References count calls from one, while the vector counts from zero: "@3" in the fourth call
    // means the object made by "new" in calls[2].
    const std::vector<Call> calls = comcall::parseCalls(
        {"File.Title", "\\;", ";", "Log.Path=", "/tmp", ";", "new", "ADODB.Connection", ";", "@3.Open", "x", "@0",
         "@1", "-", "\\-", ";", "File.FindFiles"});
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].path, QStringList({"File", "Title"}));
    // The escaped semicolon stays an argument; the bare one after it ends the call.
    ASSERT_EQ(calls[0].args.size(), 1u);
    EXPECT_EQ(calls[0].args[0].text, ";");
    // The trailing "=" makes the call a Put and is dropped from the path.
    EXPECT_EQ(calls[1].kind, Call::Kind::Put);
    EXPECT_EQ(calls[1].path, QStringList({"Log", "Path"}));
    EXPECT_EQ(calls[2].kind, Call::Kind::New);
    // A class name stays one element, whereas the dot in "File.Title" splits the path.
    EXPECT_EQ(calls[2].path, QStringList({"ADODB.Connection"}));
    EXPECT_EQ(calls[3].on, 3);
    EXPECT_EQ(calls[3].path, QStringList({"Open"}));
    ASSERT_EQ(calls[3].args.size(), 5u);
    EXPECT_EQ(calls[3].args[1].kind, Argument::Kind::Result);
    EXPECT_EQ(calls[3].args[1].result, 0);
    EXPECT_EQ(calls[3].args[2].result, 1);
    // A bare "-" stands for a collection; the escaped one is the text "-".
    EXPECT_EQ(calls[3].args[3].kind, Argument::Kind::Collection);
    EXPECT_EQ(calls[3].args[4].kind, Argument::Kind::Text);
    EXPECT_EQ(calls[3].args[4].text, "-");
    // With no "@" prefix on the path, the call is on no earlier result, which reads as 0.
    EXPECT_EQ(calls[4].on, 0);

    // A reference to a call that has not run yet, or "new" without a class.
    EXPECT_THROW(comcall::parseCalls({"File.Title", "@1"}), std::invalid_argument);
    // The first call names the second, whose result does not exist yet.
    EXPECT_THROW(comcall::parseCalls({"@2.Title", ";", "x"}), std::invalid_argument);
    EXPECT_THROW(comcall::parseCalls({"new"}), std::invalid_argument);
    // Only "@" and digits refer; anything else is text.
    EXPECT_EQ(comcall::parseCalls({"File.Title", "@1x"})[0].args[0].text, "@1x");
}

// Counts days from 30 December 1899, with the time as a fraction of a day: noon on 1 January 1900
// is 2.5.
com::Date dateOf(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    const qint64 days = QDate(1899, 12, 30).daysTo(QDate(y, m, d));
    // The divisor is a double because integer division would drop the time of day.
    return com::Date{double(days) + QTime(h, min, s).msecsSinceStartOfDay() / 86400000.0};
}

TEST(ComcallDates, AsPeopleTypeThem)
{
    // A time alone has day 0, so 16:59 is 1019 minutes of 1440, about 0.7076.
    const std::pair<QString, com::Date> cases[] = {
        {"2006-8-24", dateOf(2006, 8, 24)},
        {"2006-08-24", dateOf(2006, 8, 24)},
        {"2006/8/24", dateOf(2006, 8, 24)},
        {"2006年8月24日", dateOf(2006, 8, 24)},
        {"2006年8月24", dateOf(2006, 8, 24)},
        {"2006-8-24 16:59", dateOf(2006, 8, 24, 16, 59)},
        {"2006/8/24 16:59:30", dateOf(2006, 8, 24, 16, 59, 30)},
        {"2006年8月24日 9:05", dateOf(2006, 8, 24, 9, 5)},
        {" 2006-12-27 17:00:00 ", dateOf(2006, 12, 27, 17)},
        {"16:59", com::Date{(16 * 60 + 59) / 1440.0}},
        {"0:00", com::Date{0}},
    };
    for (const auto &[text, date] : cases) {
        const std::optional<com::Date> read = comcall::dateFromText(text);
        // An assertion, since the next line dereferences the optional.
        ASSERT_TRUE(read) << text.toStdString();
        // The tolerance is under a tenth of a millisecond, so rounding passes but a wrong second
        // fails.
        EXPECT_NEAR(read->days, date.days, 1e-9) << text.toStdString();
    }
    // Refused are incomplete dates, mixed separators, days and times that don't exist, trailing
    // characters and bare day numbers.
    for (const char *notADate : {"", "2006", "2006-8", "2006-8/24", "2006-2-30", "25:00", "16:60", "x", "2006-8-24x",
                                 "38952"})
        EXPECT_FALSE(comcall::dateFromText(QString::fromUtf8(notADate))) << notADate;
}

TEST(ComcallOutput, TextsPrintAsTheBytesTheyStandFor)
{
    const QByteArray gbk(kGbkTest + ".dwg");
    EXPECT_EQ(comcall::outputBytes(filenames::toText(gbk)), gbk);
    EXPECT_EQ(comcall::outputBytes("图"), QByteArray("\xe5\x9b\xbe"));
    // The length is given because the literal would otherwise end at its NUL.
    EXPECT_EQ(comcall::outputBytes(QStringLiteral("a") + QChar(0) + "b"), QByteArray("a\0b", 3));
    // A lone surrogate has no UTF-8 form, so U+FFFD is written instead.
    EXPECT_EQ(comcall::outputBytes(QString(QChar(char16_t(0xD800)))), QByteArray("\xef\xbf\xbd"));
    EXPECT_EQ(comcall::outputBytes(QString::fromUcs4(U"\U0001F600")), QByteArray("\xf0\x9f\x98\x80"));

    // Bytes come out as one line, unconverted, NUL included.
    EXPECT_EQ(comcall::resultLines(com::Variant(QByteArray("\x00\xff", 2))), std::vector<QByteArray>({QByteArray("\x00\xff", 2)}));
    // True prints as -1, its value in COM automation.
    EXPECT_EQ(comcall::resultLines(com::Variant(true)), std::vector<QByteArray>({"-1"}));
}

} // namespace
