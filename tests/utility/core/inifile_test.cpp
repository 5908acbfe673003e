// SPDX-License-Identifier: MIT
// INI files: reading and writing keys through File, line by line, in the
// ANSI code page with CR LF.

#include "utility/core/file.h"
#include "utility/core/inifile.h"

#include "platform/codepage/codepage.h"
#include "testenv.h"

#include <QDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using brantel::File;
using brantel::IniFile;
using sketra::test::readAll;
using sketra::test::TestDir;

com::ComPtr<File> file() { return com::ComPtr<File>(new File()); }

// The files hold ANSI bytes, so expected text is converted the same way before it is compared with
// what is on disk.
QByteArray ansi(const QString &s) { return codepage::toAnsi(s); }

// Serves as input and as the base of the expected results. It holds the awkward cases together: a
// key before any section, blanks around a value, a key twice in different case, and a section name
// that returns later.
const QString kSample = QStringLiteral("; 设置\r\n"
                                       "top=before any section\r\n"
                                       "[Paths]\r\n"
                                       "  Root = /图纸/项目 1  \r\n"
                                       "dup=first\r\n"
                                       "DUP=second\r\n"
                                       "quoted=\"  padded  \"\r\n"
                                       "\r\n"
                                       "[Other]\r\n"
                                       "dup=other section\r\n"
                                       "[paths]\r\n"
                                       "late=second section of the same name\r\n");

// Looks up sections and keys without regard to case; where a name occurs twice, the first one
// wins.
TEST(IniRead, FindsTheFirstKeyOfTheFirstSectionWithoutCase)
{
    TestDir dir;
    const QString ini = dir.write("设置 1.ini", ansi(kSample));
    auto f = file();
    struct Case {
        const char *section, *key, *value;
    };
    // clang-format off
    const Case cases[] = {
        {"Paths", "Root",   "/图纸/项目 1"},
        {"PATHS", "root",   "/图纸/项目 1"},
        {"Paths", "dup",    "first"},
        {"Other", "dup",    "other section"},
        {"Paths", "quoted", "padded"},       // quotes go, then the blanks inside them
        {"Paths", "late",   "0"},            // the first [paths] counts
        {"Paths", "none",   "0"},
        {"None",  "dup",    "0"},
        {"",      "top",    "0"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        // A key that is not found gives "0", not the "default" passed as the last argument.
        EXPECT_EQ(f->GetINISetting(ini, QString::fromUtf8(c.section), QString::fromUtf8(c.key), "default"),
                  QString::fromUtf8(c.value));
    }
    EXPECT_EQ(f->GetINISetting(dir.path("missing.ini"), "Paths", "Root", "default"), "0");
    // A folder in place of the file is answered like a missing file.
    EXPECT_EQ(f->GetINISetting(dir.path(""), "Paths", "Root", "default"), "0");
}

TEST(IniRead, CutsValuesTo49AnsiBytes)
{
    TestDir dir;
    const QString long60 = QString(60, u'x');
    const QString chinese = QString(30, u'图'); // 60 bytes; 24 characters fit
    const QString ini = dir.write("a.ini", ansi("[s]\r\na=" + long60 + "\r\nb=" + chinese + "\r\n"));
    auto f = file();
    EXPECT_EQ(f->GetINISetting(ini, "s", "a", ""), QString(49, u'x'));
    // Each of these characters takes two bytes, so 24 make 48. A 25th would need bytes 49 and 50
    // and is dropped whole instead of being cut in half.
    EXPECT_EQ(f->GetINISetting(ini, "s", "b", ""), QString(24, u'图'));
}

// Opening a FIFO for reading normally blocks until someone writes to it, so a plain open would
// hang here. Reading must give "0" and writing False at once.
TEST(IniRead, NeverWaitsOnAFifo)
{
    TestDir dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path("pipe.ini")).constData(), 0644), 0);
    bool add = false;
    EXPECT_EQ(file()->GetINISetting(dir.path("pipe.ini"), "s", "k", ""), "0");
    EXPECT_FALSE(file()->SetINISetting(dir.path("pipe.ini"), "s", "k", "v", add));
}

TEST(IniWrite, ReplacesAKeyAndKeepsEveryOtherLine)
{
    TestDir dir;
    const QString ini = dir.write("a.ini", ansi(kSample));
    bool add = false;
    auto f = file();
    // "paths" finds the first section, [Paths], and "DUP" finds its first match, dup=first; the
    // later DUP=second stays.
    ASSERT_TRUE(f->SetINISetting(ini, "paths", "DUP", "新值", add));
    QString expected = kSample;
    // The new line takes the key as the caller spelled it, so dup becomes DUP.
    expected.replace("dup=first\r\n", "DUP=新值\r\n");
    EXPECT_EQ(readAll(ini), ansi(expected));
    EXPECT_EQ(f->GetINISetting(ini, "Paths", "dup", ""), "新值");
}

// An added key goes directly below the last key of the first matching section, above the blank
// line, and not into the later [paths]. An unknown section is appended to the file together with
// its key.
TEST(IniWrite, AddsKeysAfterTheSectionsLastKeyAndNewSectionsAtTheEnd)
{
    TestDir dir;
    const QString ini = dir.write("a.ini", ansi(kSample));
    bool add = false;
    auto f = file();
    ASSERT_TRUE(f->SetINISetting(ini, "Paths", "new", "v", add));
    ASSERT_TRUE(f->SetINISetting(ini, "新节", "键", "值", add));
    QString expected = kSample;
    expected.replace("quoted=\"  padded  \"\r\n", "quoted=\"  padded  \"\r\nnew=v\r\n");
    expected += "[新节]\r\n键=值\r\n";
    EXPECT_EQ(readAll(ini), ansi(expected));
}

TEST(IniWrite, AddModeWritesAFurtherLineWithTheSameKey)
{
    TestDir dir;
    const QString ini = dir.path("sub/new.ini");
    bool add = true;
    auto f = file();
    // A missing file is created, but a missing folder is not: the call is False until mkpath has
    // made it.
    EXPECT_FALSE(f->SetINISetting(ini, "Rename", "NUL", "/a", add)); // its folder is missing
    QDir().mkpath(dir.path("sub"));
    ASSERT_TRUE(f->SetINISetting(ini, "Rename", "NUL", "/a", add));
    // With add set, the existing NUL line is kept and a second one follows it. Reading still gives
    // the first, "/a".
    ASSERT_TRUE(f->SetINISetting(ini, "Rename", "NUL", "/b", add));
    EXPECT_EQ(readAll(ini), "[Rename]\r\nNUL=/a\r\nNUL=/b\r\n");
    EXPECT_EQ(f->GetINISetting(ini, "Rename", "NUL", ""), "/a");
    EXPECT_EQ(add, true); // the by-reference flag comes back as it went
}

TEST(IniWrite, KeepsLineEndsAndPermissionsAndLeavesNoTemporaryFile)
{
    TestDir dir;
    const QString ini = dir.write("lf.ini", "[a]\nx=1\n[b]\ny=2");
    ::chmod(QFile::encodeName(ini).constData(), 0600);
    bool add = false;
    ASSERT_TRUE(file()->SetINISetting(ini, "b", "z", "3", add));
    // The old LF ends stay as they are. The last line had none, so it gets CR LF before the new
    // key, which ends in CR LF as well.
    EXPECT_EQ(readAll(ini), "[a]\nx=1\n[b]\ny=2\r\nz=3\r\n");
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(ini).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    // Hidden entries are included, so a leftover temporary file would show even if its name began
    // with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"lf.ini"}));

    // The path treats a file as a folder, so nothing can be created there. An empty section name
    // is refused as well.
    EXPECT_FALSE(file()->SetINISetting(ini + "/x.ini", "a", "b", "c", add));
    EXPECT_FALSE(file()->SetINISetting(ini, "", "b", "c", add));
}

// The platform refuses to write a read-only INI file; so does the library,
// whichever mode, and the file keeps every byte.
TEST(IniWrite, RefusesReadOnlyFiles)
{
    TestDir dir;
    const QString ini = dir.write("ro.ini", "[a]\r\nx=1\r\n");
    ::chmod(QFile::encodeName(ini).constData(), 0444);
    for (bool add : {false, true}) {
        // Replacing a file by renaming another over it needs write permission on the folder only,
        // so the file's own mode has to be respected separately.
        EXPECT_FALSE(file()->SetINISetting(ini, "a", "x", "2", add));
        EXPECT_EQ(readAll(ini), "[a]\r\nx=1\r\n");
    }
    EXPECT_EQ(file()->GetINISetting(ini, "a", "x", ""), "1");
}

// Uses IniFile directly, without File or a disk. The bytes FF FE would not survive a conversion to
// text and back, so lines that are not changed have to be kept as raw bytes; only the line of k
// may differ.
TEST(IniFileLines, UntouchedBytesSurviveEvenWhenNotAnsi)
{
    const QByteArray odd("[s]\r\nraw=\xFF\xFE\r\nk=v\r\n", 19);
    IniFile ini = IniFile::fromBytes(odd);
    ini.setValue("s", "k", "w");
    EXPECT_EQ(ini.bytes(), QByteArray("[s]\r\nraw=\xFF\xFE\r\nk=w\r\n", 19));
}

} // namespace
