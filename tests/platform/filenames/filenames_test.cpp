// File names between the kernel's bytes and text, without loss.

#include "platform/filenames/filenames.h"

#include "testenv.h"

#include <gtest/gtest.h>

namespace {

using filenames::holdsRawBytes;
using filenames::toBytes;
using filenames::toText;

QString u(const char16_t *s) { return QString::fromUtf16(s); }

// "中国" in GBK: what an archive from Chinese Windows leaves as a name.
const QByteArray kGbkName("\xD6\xD0\xB9\xFA.dwg");

TEST(KernelNames, ValidUtf8IsPlainText)
{
    const QString texts[] = {u(u""), u(u"plain.dwg"), u(u"图纸 1.DWG"), u(u"a\U0001F600b"), u(u"é€\uFFFD")};
    for (const QString &t : texts) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(toText(t.toUtf8()), t);
        EXPECT_EQ(toBytes(t), t.toUtf8());
        EXPECT_FALSE(holdsRawBytes(t));
    }
}

TEST(KernelNames, BytesThatAreNotUtf8AreKeptAsLoneSurrogates)
{
    struct Case {
        QByteArray bytes;
        QString text;
    };
    const Case cases[] = {
        {kGbkName, u(u"\xDCD6\x0439\xDCFA.dwg")},           // D0 B9 happens to be valid UTF-8
        {"\xFF", u(u"\xDCFF")},
        {"a\x80", u(u"a\xDC80")},
        {"\xE4\xB8", u(u"\xDCE4\xDCB8")},                 // a sequence cut short
        {"\xE4\xB8" "A", u(u"\xDCE4\xDCB8" "A")},
        {"\xC0\xAF", u(u"\xDCC0\xDCAF")},                 // an overlong "/"
        {"\xED\xB2\x80", u(u"\xDCED\xDCB2\xDC80")},       // U+DC80 itself is no UTF-8
        {"\xF4\x90\x80\x80", u(u"\xDCF4\xDC90\xDC80\xDC80")}, // past U+10FFFF
        {"\xE4\xB8\xAD\xFF", u(u"中\xDCFF")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(toText(c.bytes), c.text);
        EXPECT_EQ(toBytes(c.text), c.bytes);
        EXPECT_TRUE(holdsRawBytes(c.text));
    }
}

TEST(KernelNames, EveryByteStringRoundTrips)
{
    // Every one- and two-byte name, and a run of three-byte ones.
    for (int a = 1; a < 256; ++a) {
        const QByteArray one(1, char(a));
        ASSERT_EQ(toBytes(toText(one)), one) << a;
        for (int b = 1; b < 256; ++b) {
            const QByteArray two = one + char(b);
            ASSERT_EQ(toBytes(toText(two)), two) << a << ' ' << b;
        }
    }
    for (int b = 0x80; b < 0x100; ++b)
        for (int c = 0x80; c < 0x100; c += 7) {
            const QByteArray three = QByteArray("\xE4") + char(b) + char(c);
            ASSERT_EQ(toBytes(toText(three)), three) << b << ' ' << c;
        }
}

TEST(KernelNames, TextsThatCannotNameAFileGiveNothing)
{
    const QString bad[] = {
        QString(QChar(0)),
        QStringLiteral("a.dwg") + QChar(0) + QStringLiteral("x"), // would act on "a.dwg"
        QString(QChar(char16_t(0xD800))),                            // a lone high surrogate
        QString(QChar(char16_t(0xDC00))),                            // below the kept range
        QString(QChar(char16_t(0xDD00))),
    };
    for (const QString &t : bad)
        EXPECT_FALSE(toBytes(t).has_value()) << t.toStdString();
}

} // namespace
