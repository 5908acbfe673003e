// File names between the kernel's bytes and text, without loss.

#include "platform/filenames/filenames.h"

#include "testenv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using filenames::fromQtName;
using filenames::holdsRawBytes;
using filenames::toBytes;
using filenames::toText;
using sketra::test::TestDir;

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

TEST(KernelNames, QtNamesFindTheEntryTheyStandFor)
{
    TestDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    ASSERT_EQ(::mkdir((folder + kGbkName.left(4)).constData(), 0755), 0); // "中国" folder in GBK
    const QByteArray inner = folder + kGbkName.left(4) + '/' + kGbkName;
    const int fd = ::open(inner.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);

    // What Qt's classes show for it, and what it really is.
    const QString shown = QFile::decodeName(inner);
    ASSERT_NE(toBytes(shown), inner);
    EXPECT_EQ(toBytes(fromQtName(shown)), inner);

    // A name that exists, and one that nothing matches, stay as they are.
    EXPECT_EQ(fromQtName(dir.path()), dir.path());
    EXPECT_EQ(fromQtName(dir.path("missing\uFFFD.dwg")), dir.path("missing\uFFFD.dwg"));

    // Two entries that look alike: neither is taken.
    for (const char *raw : {"\xB0\xA1.dwg", "\xB0\xA2.dwg"}) {
        const int f = ::open((folder + raw).constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(f, 0);
        ::close(f);
    }
    const QString alike = QFile::decodeName(folder + "\xB0\xA1.dwg");
    ASSERT_EQ(alike, QFile::decodeName(folder + "\xB0\xA2.dwg"));
    EXPECT_EQ(fromQtName(alike), alike);
}

} // namespace
