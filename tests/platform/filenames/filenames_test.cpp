// SPDX-License-Identifier: MIT
// File names between the kernel's bytes and text, without loss.

#include "platform/filenames/filenames.h"

#include "platform/filenames/direntry.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/shownname.h"
#include "testenv.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

using filenames::byteLength;
using filenames::holdsRawBytes;
using filenames::prefixedName;
using filenames::shownText;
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

TEST(KernelNames, ByteLengthIsTheLengthOfTheBytes)
{
    for (const QByteArray &b : {QByteArray(), QByteArray("a.dwg"), kGbkName, QByteArray("\xE4\xB8\xAD\xFF"),
                                QByteArray("\xF0\x9F\x98\x80\xB2")})
        EXPECT_EQ(byteLength(toText(b)), b.size()) << b.toHex().toStdString();
}

// "测试.dwg" in GBK, and the name Qt's own decoding gives those bytes: four
// U+FFFD, a valid UTF-8 name of a different file.
const QByteArray kGbkTest("\xB2\xE2\xCA\xD4.dwg");
const QByteArray kDecoy("\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.dwg");

TEST(ShownNames, Utf8AsItIsElseGbkElseTheBytesEscaped)
{
    struct Case {
        QByteArray bytes;
        QString shown;
    };
    const Case cases[] = {
        {"plain.dwg", u(u"plain.dwg")},
        {"\xE6\xB5\x8B\xE8\xAF\x95.dwg", u(u"测试.dwg")},     // UTF-8
        {kGbkTest, u(u"测试.dwg")},                                 // GBK
        {kGbkName, u(u"中国.dwg")},                                 // GBK whose middle looks like UTF-8
        {kDecoy, u(u"\uFFFD\uFFFD\uFFFD\uFFFD.dwg")},              // its own text, not 测试
        {"\xFF\xFE.dwg", u(u"\\xFF\\xFE.dwg")},                        // neither: the bytes shown
        {"a\xB2", u(u"a\\xB2")},                                    // a lead byte cut short
        {"\xF0\x9F\x98\x80\xFF", u(u"\U0001F600\\xFF")},            // a pair kept whole
        // Each component of a path by itself: a GBK folder, a UTF-8 name.
        {"/home/\xB2\xE2\xCA\xD4/\xE5\x9B\xBE.dwg", u(u"/home/测试/图.dwg")},
        {"/x/\xFF/\xB2\xE2\xCA\xD4/", u(u"/x/\\xFF/测试/")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(shownText(toText(c.bytes)), c.shown);
        EXPECT_EQ(shownText(c.shown), c.shown);  // shown again: unchanged
    }
    EXPECT_NE(shownText(toText(kGbkTest)), shownText(toText(kDecoy)));
}

// Short GBK names are often valid UTF-8 too. Their UTF-8 reading is no
// name anyone wrote (a mark on an accented letter, two scripts side by
// side) while their GBK reading is Chinese: they read as that Chinese,
// alone and in a path, wherever shown. Names written in UTF-8 with accents,
// Greek or Cyrillic, and decomposed accents, stay as they are.
TEST(ShownNames, AGbkNameThatIsAlsoUtf8ReadsAsGbk)
{
    struct Case {
        QByteArray bytes;
        QString shown;
    };
    const Case cases[] = {
        {"\xC5\xAF\xCD\xA8", u(u"暖通")},                              // "ů" and a combining mark
        {"\xC5\xAF\xCD\xA8.dwg", u(u"暖通.dwg")},
        {"\xCD\xBC\xD6\xBD", u(u"图纸")},                              // a Greek letter, a Hebrew point
        {"/s/\xC5\xAF\xCD\xA8/\xC5\xAF\xCD\xA8\xC9\xE8\xBC\xC6.dwg", u(u"/s/暖通/暖通设计.dwg")},
        {"caf\xC3\xA9.dwg", u(u"café.dwg")},                           // UTF-8 accents
        {"e\xCC\x81.dwg", u(u"e\u0301.dwg")},                          // a decomposed accent
        {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1", u(u"Ελλάδα")},
        {"\xD1\x84\xD0\xB0\xD0\xB9\xD0\xBB", u(u"файл")},
        {"\xC5\xAF.dwg", u(u"\u016F.dwg")},                            // one letter: nothing odd about it
        {"\xE6\xB5\x8B\xE8\xAF\x95.dwg", u(u"测试.dwg")},             // Chinese in UTF-8
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString());
        EXPECT_EQ(shownText(toText(c.bytes)), c.shown);
        EXPECT_EQ(shownText(c.shown), c.shown);  // shown again: unchanged
    }
}

// A name the program makes from its own text and a file's name reads as
// one name: beside a GBK name the text goes in as GBK bytes (read whole as
// GBK, its UTF-8 bytes would show as other characters); beside a UTF-8
// name, or one that reads in no code page, it goes in as it is.
TEST(ShownNames, AProgramsTextBeforeANameReadsInTheNamesCodePage)
{
    struct Case {
        QByteArray name;
        QByteArray made;
        QString shown;
    };
    const Case cases[] = {
        {"a.dwg", "\xE5\xA4\x8D\xE4\xBB\xB6 a.dwg", u(u"复件 a.dwg")},
        {kGbkTest, "\xB8\xB4\xBC\xFE " + kGbkTest, u(u"复件 测试.dwg")},
        {"\xFF.dwg", "\xE5\xA4\x8D\xE4\xBB\xB6 \xFF.dwg", u(u"复件 \\xFF.dwg")},
        {kDecoy, "\xE5\xA4\x8D\xE4\xBB\xB6 " + kDecoy, u(u"复件 \uFFFD\uFFFD\uFFFD\uFFFD.dwg")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toHex().toStdString());
        const QString made = prefixedName(u"复件 ", toText(c.name));
        EXPECT_EQ(toBytes(made), c.made);
        EXPECT_EQ(shownText(made), c.shown);
    }
}

// Qt cannot write a name that is not UTF-8: the kernel is given its bytes.
void writeByName(const QString &name, const QByteArray &bytes)
{
    FILE *f = std::fopen(toBytes(name)->constData(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
    std::fclose(f);
}

TEST(KernelFiles, FactsAndReadingReachTheNamedFileNeverTheDecoy)
{
    sketra::test::TestDir dir;
    const QString folder = dir.mkdir("d");
    const QString gbk = folder + toText(kGbkTest);
    const QString decoy = folder + toText(kDecoy);
    const QString gbkFolder = folder + toText("\xB2\xE2\xCA\xD4");
    writeByName(gbk, "gbk");
    writeByName(decoy, "decoy");
    ASSERT_EQ(::mkdir(toBytes(gbkFolder)->constData(), 0755), 0);

    const std::optional<filenames::FileFacts> g = filenames::factsOf(gbk);
    ASSERT_TRUE(g.has_value());
    EXPECT_TRUE(g->isFile());
    EXPECT_EQ(g->size, 3);
    EXPECT_TRUE(g->modified.isValid());
    EXPECT_TRUE(g->created.isValid());
    EXPECT_EQ(filenames::factsOf(decoy)->size, 5);
    EXPECT_TRUE(filenames::isFolder(gbkFolder));
    EXPECT_FALSE(filenames::isFile(gbkFolder));
    EXPECT_FALSE(filenames::factsOf(folder + toText("\xB2\xE2.dwg")).has_value());
    EXPECT_FALSE(filenames::factsOf(QString()).has_value());

    QFile in;
    ASSERT_TRUE(filenames::openForReading(gbk, in));
    EXPECT_EQ(in.readAll(), "gbk");
    QFile folderIn;
    EXPECT_FALSE(filenames::openForReading(gbkFolder, folderIn));
}

TEST(KernelFiles, APipeIsNeverOpenedForReading)
{
    sketra::test::TestDir dir;
    const QString fifo = dir.path("p.dwg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile f;
    EXPECT_FALSE(filenames::openForReading(fifo, f));  // returns at once, no writer needed
    EXPECT_FALSE(filenames::isFile(fifo));
}

// One rule tells a program: a regular file, reached through links, that the
// kernel lets this process run. The mode's execute bits are not the rule: a
// file whose bits let only others run it is no program of its owner's.
TEST(KernelFiles, AProgramIsARegularFileTheKernelLetsUsRun)
{
    sketra::test::TestDir dir;
    const QByteArray folder = QFile::encodeName(dir.mkdir("d"));
    const auto make = [&](const QByteArray &name, mode_t mode) {
        writeByName(toText(folder + '/' + name), "#!/bin/sh\n");
        ASSERT_EQ(::chmod((folder + '/' + name).constData(), mode), 0);
    };
    make("run", 0755);
    make("doc", 0644);
    make("others", 0601);
    make(kGbkTest, 0755);
    ASSERT_EQ(::mkdir((folder + "/sub").constData(), 0755), 0);
    ASSERT_EQ(::mkfifo((folder + "/pipe").constData(), 0755), 0);
    ASSERT_EQ(::symlink("run", (folder + "/link").constData()), 0);
    ASSERT_EQ(::symlink("gone", (folder + "/dangling").constData()), 0);

    struct Case {
        QByteArray name;
        bool program;
    };
    std::vector<Case> cases = {
        {"run", true},       {"doc", false},   {"sub", false},    {"pipe", false},    {"link", true},
        {"dangling", false}, {kGbkTest, true}, {"missing", false},
    };
    // Root may run whatever has an execute bit for anyone.
    if (::geteuid() != 0)
        cases.push_back({"others", false});
    const int folderFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folderFd, 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(filenames::isProgramFile(toText(folder + '/' + c.name)), c.program);
        EXPECT_EQ(filenames::isProgramAt(folderFd, c.name.constData()), c.program);
    }
    ::close(folderFd);
    EXPECT_FALSE(filenames::isProgramFile(QString()));
}

// A folder that cannot be listed says why, as the kernel said it: the main
// window tells a drive without its medium from a folder that is not there.
TEST(KernelFiles, AFolderThatCannotBeListedSaysWhy)
{
    sketra::test::TestDir dir;
    const QString file = dir.write("a.dwg", "x");
    struct Case {
        QString folder;
        int error;
    };
    const Case cases[] = {{dir.path("missing"), ENOENT}, {file, ENOTDIR}, {QString(), ENOENT}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        errno = 0;
        EXPECT_FALSE(filenames::forEachEntry(c.folder, [](int, const dirent &) {}));
        EXPECT_EQ(errno, c.error);
    }
    EXPECT_TRUE(filenames::forEachEntry(dir.path(), [](int, const dirent &) { return false; }));
}

} // namespace
