// SPDX-License-Identifier: MIT
// MD5: RFC 1321 digests of texts in their GBK bytes and of files read in place.

#include "utility/extras/md5.h"
#include "utility/extras/md5digest.h"

#include "platform/filenames/filenames.h"

#include "rawnames.h"
#include "testenv.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using brantel::MD5;
using brantel::Md5Digest;
using sketra::test::TestDir;

// One text and the digest expected of it. The digest is a literal of 32 upper-case hex digits, so
// the check doesn't lean on the code it tests.
struct TextCase {
    QString text;
    const char *digest;
};

TEST(MD5Test, FromStringGivesTheRfcDigestsInUpperCase)
{
    // One byte in GBK, so a.repeated(n) is a message of n bytes. Padding takes at least 9 bytes (a
    // marker and an 8-byte length): 119 + 9 = 128 fills two blocks exactly, and 120 spills into a
    // third.
    const QString a(QStringLiteral("a"));
    // clang-format off
    const TextCase cases[] = {
        // The test suite of RFC 1321.
        {"",                                   "D41D8CD98F00B204E9800998ECF8427E"},
        {"a",                                  "0CC175B9C0F1B6A831C399E269772661"},
        {"abc",                                "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest",                     "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz",         "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890", "57EDF4A22BE3C955AC49DA2E2107B67A"},
        // Around the padding's edges: 55 bytes fit one block, 56 need a second.
        {a.repeated(55),                       "EF1772B6DFF9A122358552954AD0DF65"},
        {a.repeated(56),                       "3B0C8AC703F828B04C6C197006D17218"},
        {a.repeated(57),                       "652B906D60AF96844EBD21B674F35E93"},
        {a.repeated(63),                       "B06521F39153D618550606BE297466D5"},
        {a.repeated(64),                       "014842D480B571495A4A0363793F7367"},
        {a.repeated(65),                       "C743A45E0D2E6A95CB859ADAE0248435"},
        {a.repeated(119),                      "8A7BD0732ED6A28CE75F6DABC90E1613"},
        {a.repeated(120),                      "5F61C0CCAD4CAC44C75FF505E1F1E537"},
        // Two bytes a Chinese character, in GBK.
        {"中文",                               "BCCE109775E8E1972E9F5FCDA3E12895"},
        {"图纸A图纸A",                         "D2305E1BF1A1E36974414D075B0C6161"},
    };
    // clang-format on
    com::ComPtr<MD5> md5(new MD5());
    // The size printed on failure counts UTF-16 units, not the bytes digested: 中文 reports 2 but is
    // 4 bytes in GBK.
    for (const TextCase &c : cases)
        EXPECT_EQ(md5->FromString(c.text), QString::fromLatin1(c.digest)) << c.text.size() << " characters";
}

TEST(MD5Test, ADigestFedInPiecesEqualsTheWholeOne)
{
    QByteArray message;
    // 7 is odd, so 256 bytes in a row are all different, and a piece dropped or taken twice shows
    // in the digest.
    for (int i = 0; i < 300; ++i)
        message.append(char(i * 7 + 3));
    const QString whole = Md5Digest::of(message);
    // Steps of 13 leave a different remainder in the 64-byte block nearly every time; 0 makes the
    // first piece empty. With first = 13 and second = 65, the second piece completes a block with
    // 51 bytes and leaves 14 over.
    for (int first = 0; first <= message.size(); first += 13) {
        for (int second : {1, 63, 64, 65, 200}) {
            Md5Digest d;
            d.add(QByteArrayView(message).first(first));
            // Keeps the slices inside the message: first = 299 and second = 200 give mid = 300, a
            // second piece of one byte and an empty last one.
            const int mid = std::min<int>(message.size(), first + second);
            d.add(QByteArrayView(message).sliced(first, mid - first));
            d.add(QByteArrayView(message).sliced(mid));
            ASSERT_EQ(Md5Digest::upperHex(d.finish()), whole) << first << "+" << second;
        }
    }
}

// An outside opinion on a file's digest. The path is an argument of its own, with no shell
// between, so spaces in it are harmless. A failure returns a text that equals neither a digest nor
// the empty text FromFile gives for an unreadable file.
QString md5sumOf(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("md5sum"), {path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("md5sum failed");
    // The digest is the first 32 characters of the output, before the file's name, and md5sum
    // writes it in lower case.
    return QString::fromLatin1(p.readAllStandardOutput().left(32)).toUpper();
}

QStringList tempFolderEntries()
{
    // Hidden and System bring in dot files, fifos and sockets, which a plain listing leaves out.
    return QDir(QDir::tempPath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(MD5Test, FromFileEqualsMd5sumAndLeavesNoTemporaryFile)
{
    TestDir dir;
    // 700001 bytes are 10937 blocks and 33 bytes. The shifted term makes neighbouring runs of 256
    // bytes differ.
    QByteArray bytes;
    // Several read chunks long, and not a whole number of blocks.
    for (int i = 0; i < 700001; ++i)
        bytes.append(char((i * 31) ^ (i >> 8)));
    const QStringList files{dir.write("big.bin", bytes), dir.write("empty.bin"), dir.write("图纸 一.dwg", "AC1015")};
    // Taken after the test's own files exist, so that only what the digesting leaves behind can
    // change the list.
    const QStringList before = tempFolderEntries();
    com::ComPtr<MD5> md5(new MD5());
    for (const QString &f : files)
        EXPECT_EQ(md5->FromFile(f), md5sumOf(f)) << f.toStdString();
    // An empty file has a digest; the empty text is kept for what cannot be read.
    EXPECT_EQ(md5->FromFile(files[1]), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(tempFolderEntries(), before);
}

TEST(MD5Test, FilesOfEqualContentsHaveEqualDigests)
{
    TestDir dir;
    com::ComPtr<MD5> md5(new MD5());
    const QString one = md5->FromFile(dir.write("a/one.dwg", "same bytes"));
    EXPECT_EQ(md5->FromFile(dir.write("b/two.dwg", "same bytes")), one);
    // Also ten bytes long, so only the content tells it apart.
    EXPECT_NE(md5->FromFile(dir.write("c/three.dwg", "same byte!")), one);
}

TEST(MD5Test, WhatIsNoReadableFileGivesAnEmptyText)
{
    TestDir dir;
    const QString fifo = dir.path("pipe.dwg");
    // Nothing ever opens the writing end, so an ordinary blocking open for reading would hang
    // here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString file = dir.write("plain.dwg", "x");
    const QStringList before = tempFolderEntries();
    com::ComPtr<MD5> md5(new MD5());
    // A missing file, an empty name, a folder, a fifo (which must not block),
    // a file named as a folder.
    for (const QString &name : {dir.path("missing.dwg"), QString(), dir.path(), fifo, file + "/"})
        EXPECT_EQ(md5->FromFile(name), QString()) << name.toStdString();
    EXPECT_EQ(tempFolderEntries(), before);
}

// A name of GBK bytes beside the decoy whose name is the U+FFFD spelling of
// them: the digest is the named file's, and never the decoy's when the named
// file is gone.
TEST(MD5Test, AGbkNameIsDigestedAndNeverItsDecoy)
{
    TestDir dir;
    // Joined as bytes, because these are not valid UTF-8 and Qt's name encoding would turn them
    // into the decoy's name.
    const QByteArray named = QFile::encodeName(dir.path()) + sketra::test::kGbkTest + ".dwg";
    const QByteArray decoy = sketra::test::decoyOf(named);
    // Were the two names equal, the second write would replace the first and the test would prove
    // nothing.
    ASSERT_NE(named, decoy);
    sketra::test::writeBytes(named, "named file");
    sketra::test::writeBytes(decoy, "decoy");
    com::ComPtr<MD5> md5(new MD5());
    const QString name = filenames::toText(named);
    EXPECT_EQ(md5->FromFile(name), Md5Digest::of("named file"));
    // The decoy stays, so falling back to it would give its digest instead of the empty text.
    ASSERT_EQ(::unlink(named.constData()), 0);
    EXPECT_EQ(md5->FromFile(name), QString());
}

} // namespace
