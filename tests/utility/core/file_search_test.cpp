// SPDX-License-Identifier: MIT
// File: finding files and folders, sizes, times, attributes and size texts.

#include "utility/core/file.h"
#include "utility/core/sizetext.h"
#include "utility/core/wildcard.h"

#include "rawnames.h"
#include "testenv.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using sketra::test::kGbkChina;
using brantel::File;
using brantel::FileAttribConstants;
using brantel::FindFileConstants;
using brantel::TimeTypeConstants;
using sketra::test::TestDir;

// Each call makes a new File, so calls written as file()->... share no object; tests that need one
// object across calls keep it in f.
com::ComPtr<File> file() { return com::ComPtr<File>(new File()); }

// POSIX calls such as symlink, mkfifo and open take bytes, so a path built as QString has to be
// encoded the way Qt encodes file names.
QByteArray enc(const QString &s) { return QFile::encodeName(s); }

// Runs one search into a fresh collection and returns its texts in the order found, so a test can
// compare content and order in one step.
QStringList findFiles(const QString &folder, const QString &pattern, FindFileConstants model)
{
    auto found = com::newCollection();
    file()->FindFiles(folder, found, model, pattern, false);
    return com::texts(found.get());
}

// Runs each pattern through both overloads of matches, since a name may arrive as raw bytes or as
// text and the answer must not depend on which.
TEST(Wildcard, MatchesWithoutLetterCase)
{
    struct Case {
        const char *pattern, *name;
        bool match;
    };
    // clang-format off
    const Case cases[] = {
        {"*.dwg",   "A.DWG",        true},
        {"*.dwg",   "a.dwg.bak",    false},
        {"*.dwg",   "dwg",          false},
        {"*.*",     "readme",       true},   // ".*" also takes names without an extension
        {"*.*",     ".profile",     true},
        {"a*.*",    "abc",          true},
        {"*",       "任何 名字",     true},
        {"?.txt",   "图.txt",        true},   // "?" is one character, not one byte
        {"??.txt",  "图.txt",        false},
        {"图*.DWG", "图纸 1.dwg",     true},
        {"*图*",    "总图.dwg",      true},
        {"*a*b*c",  "xaxbxcx",      false},
        {"*a*b*c",  "xaxbxc",       true},
        {"",        "anything",     false},
        {"É*.txt",  "été.TXT",      true},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        const brantel::Wildcard w(QString::fromUtf8(c.pattern));
        // The byte overload has to decode the name itself: "图" is three bytes in UTF-8, so a
        // matcher stepping byte by byte would fail "?.txt" here while the text overload still
        // passed.
        EXPECT_EQ(w.matches(QByteArray(c.name)), c.match);
        EXPECT_EQ(w.matches(QString::fromUtf8(c.name)), c.match);
    }
}

// Expects a folder's own matches before those of its subfolders, with names ordered without regard
// to case: "alpha" comes before "Zeta", although by byte value "Z" sorts before "a".
TEST(FindFiles, ListsOwnFilesFirstThenEachSubfolderInNameOrder)
{
    TestDir dir;
    dir.write("b.dwg");
    dir.write("A.DWG");
    dir.write("c.txt");
    dir.write("Zeta/z.dwg");
    // Nested two levels, with blanks, Chinese characters and a mixed-case extension, so recursion,
    // name decoding and case-blind matching are all needed to find it.
    dir.write("alpha/deep er/图 纸.Dwg");
    dir.write("alpha/x.dwg");
    dir.mkdir("empty.dwg"); // a folder is never a file, whatever its name
    const QString p = dir.path();

    // alpha/x.dwg precedes alpha/deep er/... because the files of alpha are listed before the
    // search goes down into its subfolder, though "deep er" sorts before "x".
    EXPECT_EQ(findFiles(p, "*.dwg", FindFileConstants::IncludeSubDir),
              QStringList({p + "A.DWG", p + "b.dwg", p + "alpha/x.dwg", p + "alpha/deep er/图 纸.Dwg",
                           p + "Zeta/z.dwg"}));
    // chopped(1) drops the slash at the end of the path. The names found must still be joined with
    // exactly one slash.
    EXPECT_EQ(findFiles(p.chopped(1), "*.dwg", FindFileConstants::OnlyCurrentDir),
              QStringList({p + "A.DWG", p + "b.dwg"}));
    EXPECT_EQ(findFiles(p, "*.*", FindFileConstants::OnlyCurrentDir),
              QStringList({p + "A.DWG", p + "b.dwg", p + "c.txt"}));
    // A folder that does not exist, and a plain file given as the folder, both give an empty
    // result and no exception.
    EXPECT_TRUE(findFiles(dir.path("missing"), "*.*", FindFileConstants::IncludeSubDir).isEmpty());
    EXPECT_TRUE(findFiles(dir.path("c.txt"), "*.*", FindFileConstants::IncludeSubDir).isEmpty());
}

// FindFiles never clears the collection it is given and does not drop duplicates, so a caller can
// gather several searches in one collection.
TEST(FindFiles, AppendsToWhatTheCollectionHolds)
{
    TestDir dir;
    const QString a = dir.write("a.dwg");
    auto found = com::newCollection({"earlier"});
    auto f = file();
    f->FindFiles(dir.path(), found, FindFileConstants::OnlyCurrentDir, "*.dwg", false);
    // The last argument is true here and false in the call before; both calls add the same single
    // path, which is why a is expected twice after "earlier".
    f->FindFiles(dir.path(), found, FindFileConstants::OnlyCurrentDir, "*.dwg", true);
    EXPECT_EQ(com::texts(found.get()), QStringList({"earlier", a, a}));
}

// Builds a tree with each kind of link that could mislead a search: one leading back up, one
// leading out of the tree, one to a file and one to nothing.
TEST(FindFiles, NeverFollowsLinksToFolders)
{
    TestDir outside;
    outside.write("far.dwg");
    TestDir dir;
    const QString p = dir.path();
    const QString real = dir.write("sub/real.dwg");
    dir.write("target.dwg", "t");
    // The target is resolved from the folder holding the link, so sub/loop leads back to the root
    // of the tree. A search that followed it would find sub again below itself.
    ASSERT_EQ(::symlink("..", enc(dir.path("sub/loop")).constData()), 0);
    // far.dwg matches the pattern, so it would show up in the result if the search went through
    // this link.
    ASSERT_EQ(::symlink(enc(outside.path()).constData(), enc(dir.path("out")).constData()), 0);
    ASSERT_EQ(::symlink("target.dwg", enc(dir.path("link.dwg")).constData()), 0);
    ASSERT_EQ(::symlink("gone.dwg", enc(dir.path("dangling.dwg")).constData()), 0);
    // A FIFO counts as a file for the listing, as the expected result shows. Its type can be read
    // without opening it, which matters because opening a FIFO for reading can block.
    ASSERT_EQ(::mkfifo(enc(dir.path("pipe.dwg")).constData(), 0644), 0);

    // Ends on the loop; a link to a file is that file; a dangling one is nothing.
    EXPECT_EQ(findFiles(p, "*.dwg", FindFileConstants::IncludeSubDir),
              QStringList({p + "link.dwg", p + "pipe.dwg", p + "target.dwg", real}));

    // FindDirs leaves out links to folders as well: "out" points to a real folder, yet only "sub"
    // is listed.
    auto dirs = com::newCollection();
    file()->FindDirs(p, dirs);
    EXPECT_EQ(com::texts(dirs.get()), QStringList({p + "sub"}));
}

// Covers FindDirs alone: plain files are left out, names starting with a dot are kept, and a path
// without its final slash is accepted.
TEST(FindDirs, ListsFoldersInNameOrderHiddenOnesToo)
{
    TestDir dir;
    dir.mkdir("b");
    dir.mkdir(".hidden");
    dir.mkdir("A 文件夹");
    dir.write("file");
    auto dirs = com::newCollection();
    file()->FindDirs(dir.path().chopped(1), dirs);
    EXPECT_EQ(com::texts(dirs.get()), QStringList({dir.path(".hidden"), dir.path("A 文件夹"), dir.path("b")}));
    // A pointer that holds no collection must raise com::Error in both methods, so the caller gets
    // an error it can catch instead of a null dereference.
    com::ComPtr<com::ICollection> none;
    EXPECT_THROW(file()->FindDirs(dir.path(), none), com::Error);
    EXPECT_THROW(file()->FindFiles(dir.path(), none, FindFileConstants::OnlyCurrentDir, "*.*", false), com::Error);
}

// Sizes are compared exactly, so a link that was followed, or counted by its own length, would
// change the total.
TEST(FileSize, CountsFilesAndTreesWithoutFollowingLinks)
{
    TestDir outside;
    // These 100000 bytes lie behind the link t/out and must not appear in the size of t.
    outside.write("big", QByteArray(100000, 'x'));
    TestDir dir;
    dir.write("t/a", QByteArray(1000, 'a'));
    dir.write("t/s/b", QByteArray(234, 'b'));
    ASSERT_EQ(::symlink("..", enc(dir.path("t/s/loop")).constData()), 0);
    ASSERT_EQ(::symlink(enc(outside.path()).constData(), enc(dir.path("t/out")).constData()), 0);

    // A sparse file of 5 GiB: its full size, past every 32-bit half.
    const QString sparse = dir.path("t/s/sparse.dwg");
    {
        const int fd = ::open(enc(sparse).constData(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // ftruncate extends the file without writing data, so the test needs hardly any disk
        // space. 5LL << 30 is 5368709120, above the unsigned 32-bit limit of 4294967295; a size
        // cut to 32 bits would read 1073741824.
        ASSERT_EQ(::ftruncate(fd, 5LL << 30), 0);
        ::close(fd);
    }
    auto f = file();
    EXPECT_EQ(f->Size(sparse).units(), 5LL << 30);
    EXPECT_EQ(f->Size(dir.path("t/a")).units(), 1000);
    // The tree's total is 1000 + 234 + 5368709120 = 5368710354 bytes, added up over two folder
    // levels.
    EXPECT_EQ(f->Size(dir.path("t")).units(), 1000 + 234 + (5LL << 30));
    EXPECT_EQ(f->Size(dir.path("t/")).units(), 1000 + 234 + (5LL << 30));
    // A missing path and an empty one both give 0, the same value as an empty file, so Size alone
    // cannot tell these cases apart.
    EXPECT_EQ(f->Size(dir.path("missing")).units(), 0);
    EXPECT_EQ(f->Size("").units(), 0);
}

// Sets one time stamp at a time and checks that the other one stays, for a file and for a folder,
// with and without a final slash.
TEST(FileTime, ReadsAndSetsToTheSecond)
{
    TestDir dir;
    const QString name = dir.write("t.txt", "x");
    const QString folder = dir.mkdir("folder");
    auto f = file();
    const QDateTime when(QDate(2006, 12, 27), QTime(9, 30, 15));
    // The date carries 678 ms more than the value expected back. The fraction must be cut, not
    // rounded: rounding would give 9:30:16 instead of 9:30:15.
    const com::Date date = com::Date::fromDateTime(when.addMSecs(678));

    for (const QString &target : {name, folder.chopped(1)}) {
        SCOPED_TRACE(target.toStdString());
        // Read before the write time is set, to compare with afterwards. The system call that sets
        // file times takes both together, so the one not asked for has to be kept on purpose.
        const com::Date access = f->GetTime(target, TimeTypeConstants::LastAccessTime);
        ASSERT_TRUE(f->SetTime(target, TimeTypeConstants::LastWriteTime, date));
        EXPECT_EQ(f->GetTime(target, TimeTypeConstants::LastWriteTime).toDateTime(), when);
        // The kernel refuses a plain file's path that ends in a slash, so this passes for t.txt
        // only if GetTime copes with the slash itself.
        EXPECT_EQ(f->GetTime(target + "/", TimeTypeConstants::LastWriteTime).toDateTime(), when);
        EXPECT_EQ(f->GetTime(target, TimeTypeConstants::LastAccessTime), access); // left alone
        // Reads the stamp past File through Qt, which shows that the milliseconds were dropped
        // when the time was stored and not merely when it was read back.
        EXPECT_EQ(QFileInfo(target).lastModified(), when);
    }
    ASSERT_TRUE(f->SetTime(name, TimeTypeConstants::LastAccessTime, date));
    EXPECT_EQ(f->GetTime(name, TimeTypeConstants::LastAccessTime).toDateTime(), when);
    // The write time is still the one set in the loop, so setting the access time left it alone.
    EXPECT_EQ(f->GetTime(name, TimeTypeConstants::LastWriteTime).toDateTime(), when);

    // The birth time is the kernel's: it is read, never set.
    EXPECT_FALSE(f->SetTime(name, TimeTypeConstants::CreationTime, date));
    // A time that cannot be read comes back as day 0, as the missing file below shows, so a large
    // day count proves that a real birth time was found.
    EXPECT_GT(f->GetTime(name, TimeTypeConstants::CreationTime).days, 40000);
    EXPECT_FALSE(f->SetTime(dir.path("missing"), TimeTypeConstants::LastWriteTime, date));
    EXPECT_EQ(f->GetTime(dir.path("missing"), TimeTypeConstants::LastWriteTime).days, 0);
}

// A date the file system cannot hold is not stored as another one: either
// the file keeps the date asked for, or the call is False and nothing changed.
TEST(FileTime, ADateTheFileSystemCannotHoldChangesNothing)
{
    TestDir dir;
    const QString name = dir.write("a.dwg", "x");
    auto f = file();
    const QDateTime start(QDate(2006, 12, 27), QTime(9, 30, 15));
    ASSERT_TRUE(f->SetTime(name, TimeTypeConstants::LastWriteTime, com::Date::fromDateTime(start)));
    // One day far in the future and two long before 1970. File systems differ in the range they
    // can store, so either outcome is accepted as long as result and file agree.
    for (const QDate day : {QDate(9999, 12, 31), QDate(1601, 1, 1), QDate(100, 1, 1)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        const QDateTime asked(day, QTime(12, 0));
        // The result is kept, not asserted, because it decides which date the file must show: the
        // one asked for after True, the starting one after False.
        const bool stored = f->SetTime(name, TimeTypeConstants::LastWriteTime, com::Date::fromDateTime(asked));
        const QDateTime now = f->GetTime(name, TimeTypeConstants::LastWriteTime).toDateTime();
        if (stored) {
            EXPECT_EQ(now, asked);
        } else {
            EXPECT_EQ(now, start);
        }
        // Puts the starting date back, since a date that was stored would otherwise break the
        // "nothing changed" check of the next round.
        ASSERT_TRUE(f->SetTime(name, TimeTypeConstants::LastWriteTime, com::Date::fromDateTime(start)));
    }
}

// Names of files unpacked from archives made on Chinese Windows: GBK bytes,
// which are not UTF-8. What the listing gives names the real entries.
TEST(FindFiles, NamesThatAreNotUtf8ComeBackToTheirEntries)
{
    TestDir dir;
    // The paths are put together as bytes from here on, because a QString cannot carry raw GBK
    // bytes through the usual encoding.
    const QByteArray root = enc(dir.path());
    const QByteArray gbkFolder("\xD7\xDC\xCD\xBC");         // "总图"
    const QByteArray gbkFile(kGbkChina + ".dwg");      // "中国.dwg"
    ASSERT_EQ(::mkdir((root + gbkFolder).constData(), 0755), 0);
    // The same file name is used at the top and inside the GBK folder, so a folder name and a file
    // name in one path both have to survive the round trip.
    for (const QByteArray &name : {root + gbkFile, root + gbkFolder + '/' + gbkFile}) {
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "12345", 5), 5);
        ::close(fd);
    }
    auto f = file();
    const QStringList files = findFiles(dir.path(), "*.dwg", FindFileConstants::IncludeSubDir);
    ASSERT_EQ(files.size(), 2);
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        // U+FFFD is what a decoder puts in place of bytes it cannot read. Once it is in a name the
        // original bytes are lost and the entry cannot be reached again.
        EXPECT_FALSE(name.contains(QChar(0xFFFD)));
        EXPECT_TRUE(f->IsFile(name));
        EXPECT_EQ(f->Size(name).units(), 5);
        EXPECT_GT(f->GetTime(name, TimeTypeConstants::LastWriteTime).days, 40000);
        // Has to come before SetAttrib, which replaces the attributes with ReadOnly.
        EXPECT_EQ(qint32(f->GetAttrib(name)), qint32(FileAttribConstants::Archive));
        EXPECT_TRUE(f->SetAttrib(name, FileAttribConstants::ReadOnly));
    }
    auto dirs = com::newCollection();
    f->FindDirs(dir.path(), dirs);
    ASSERT_EQ(dirs->Count(), 1);
    // Items are counted from 1, so this is the only entry.
    const QString folder = dirs->Item(1).toText();
    EXPECT_TRUE(f->IsFolder(folder));
    // The folder holds one file of five bytes, so finding it through its listed name gives exactly
    // 5.
    EXPECT_EQ(f->Size(folder).units(), 5);

    auto sourceFiles = com::newCollection(), sourceDirs = com::newCollection();
    auto targetFiles = com::newCollection(), targetDirs = com::newCollection();
    // NewNames lists the source tree and gives each entry its name below the target. "/t" comes
    // without a final slash, and the expected targets are "/t/" plus the part of the path after
    // the source folder.
    f->NewNames(dir.path(), "/t", sourceFiles, sourceDirs, targetFiles, targetDirs);
    EXPECT_EQ(com::texts(sourceDirs.get()), QStringList({folder}));
    // Files come back with the same names and in the same order as from FindFiles, so source and
    // target can be matched by position.
    EXPECT_EQ(com::texts(sourceFiles.get()), files);
    QStringList targets;
    for (const QString &name : files)
        targets << "/t/" + name.mid(dir.path().size());
    EXPECT_EQ(com::texts(targetFiles.get()), targets);

    // Each listed name is one the kernel knows by its own bytes.
    struct stat st{};
    EXPECT_EQ(::stat((root + gbkFolder + '/' + gbkFile).constData(), &st), 0);
    // No write bit is left for owner, group or others, so SetAttrib reached this very entry and
    // not one with a similar name.
    EXPECT_EQ(st.st_mode & 0222, 0u); // made read-only through its listed name
}

// Checks the type description, not a call: code that calls by name depends on it to pass the
// caller's own collection.
TEST(FileCollections, AreTakenByReference)
{
    const com::InterfaceInfo &info = brantel::_File::typeInfo();
    // Pairs of member and parameter position, counted from 0: in FindDirs and FindFiles the
    // collection follows the folder, in NewNames four of them follow the two paths.
    const std::pair<const char *, int> collections[] = {
        {"FindDirs", 1}, {"FindFiles", 1}, {"NewNames", 2}, {"NewNames", 3}, {"NewNames", 4}, {"NewNames", 5},
    };
    for (const auto &[member, index] : collections) {
        SCOPED_TRACE(member);
        const com::MemberInfo *m = info.findByName(QString::fromLatin1(member));
        // Stops the test on an unknown member, because m is dereferenced right after.
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->params.at(size_t(index)).type, com::VarType::Collection);
        EXPECT_TRUE(m->params.at(size_t(index)).byRef);
    }
}

// Follows the attributes that come from the file itself: ReadOnly from the write permissions,
// Hidden from a leading dot and Directory from the kind of entry.
TEST(FileAttrib, ReadOnlyHiddenAndDirectoryComeFromTheFile)
{
    TestDir dir;
    auto f = file();
    const QString plain = dir.write("plain.txt");
    const QString hidden = dir.write(".hidden");
    const QString folder = dir.mkdir("folder").chopped(1);
    using A = FileAttribConstants;
    // Compares as plain integers, because a result may combine several flags or be -1, the answer
    // for a missing file.
    auto bits = [&](const QString &n) { return qint32(f->GetAttrib(n)); };

    EXPECT_EQ(bits(plain), qint32(A::Archive));
    EXPECT_EQ(bits(hidden), qint32(A::Archive) | qint32(A::Hidden));
    EXPECT_EQ(bits(folder), qint32(A::Directory));
    EXPECT_EQ(bits(dir.path("missing")), -1);

    ASSERT_TRUE(f->SetAttrib(plain, A::ReadOnly));
    // SetAttrib replaces the whole set instead of adding to it: Archive, reported a moment ago, is
    // gone.
    EXPECT_EQ(bits(plain), qint32(A::ReadOnly));
    EXPECT_EQ(QFileInfo(plain).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther), 0);
    ASSERT_TRUE(f->SetAttrib(plain, A::Normal)); // clears read-only
    EXPECT_EQ(bits(plain), qint32(A::Normal));
    EXPECT_TRUE(QFileInfo(plain).permissions() & QFile::WriteOwner);

    // A name decides "hidden": asking otherwise changes nothing.
    EXPECT_FALSE(f->SetAttrib(plain, A::Hidden));
    // The dot makes this name hidden, so a set without Hidden cannot be met and the call is False.
    // The next call includes Hidden and succeeds.
    EXPECT_FALSE(f->SetAttrib(hidden, A::Normal));
    EXPECT_TRUE(f->SetAttrib(hidden, FileAttribConstants(qint32(A::Hidden) | qint32(A::ReadOnly))));
    EXPECT_EQ(bits(hidden), qint32(A::Hidden) | qint32(A::ReadOnly));
    EXPECT_FALSE(f->SetAttrib(dir.path("missing"), A::Normal));
}

TEST(FileAttrib, OtherBitsRoundTripWhereTheFileSystemKeepsThem)
{
    TestDir dir;
    const QString name = dir.write("x.dwg");
    // Tries a throwaway extended attribute first and skips the test where the file system takes
    // none, since bits such as System have no place in Unix permissions.
    if (::setxattr(enc(name).constData(), "user.probe", "1", 1, 0) != 0)
        GTEST_SKIP() << "no extended attributes on this file system";
    ::removexattr(enc(name).constData(), "user.probe");
    auto f = file();
    using A = FileAttribConstants;
    const qint32 all = qint32(A::System) | qint32(A::Archive) | qint32(A::TEMPORARY) | qint32(A::Compressed)
                     | qint32(A::ReadOnly);
    ASSERT_TRUE(f->SetAttrib(name, FileAttribConstants(all)));
    EXPECT_EQ(qint32(f->GetAttrib(name)), all);
    // Setting System alone must clear the other four bits, ReadOnly included, so nothing of the
    // earlier set may linger.
    ASSERT_TRUE(f->SetAttrib(name, A::System));
    EXPECT_EQ(qint32(f->GetAttrib(name)), qint32(A::System));
}

// Without the KB flag the unit moves up at half of the next one: 511 stays in bytes, while 512 /
// 1024 gives 0.5 KB. With the flag the unit stays KB and part of a KB counts as a whole one: 1
// byte gives 1 KB, and 1000000 / 1024 = 976.6 gives 977 KB.
TEST(FileSize2String, ChoosesTheUnitBySize)
{
    struct Case {
        double bytes;
        bool kb;
        const char *text;
    };
    // clang-format off
    const Case cases[] = {
        {0,          false, "0 B"},
        {100,        false, "100 B"},
        {511,        false, "511 B"},
        {512,        false, "0.5 KB"},
        {1536,       false, "1.5 KB"},
        {1024,       false, "1 KB"},
        {1048576,    false, "1 MB"},
        {1572864,    false, "1.5 MB"},
        {1610612736, false, "1.5 GB"},
        {5368709120, false, "5 GB"},
        {0,          true,  "0 KB"},
        {1,          true,  "1 KB"},
        {2047,       true,  "2 KB"},
        {1000000,    true,  "977 KB"},
        {10000000,   true,  "9,766 KB"},
    };
    // clang-format on
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The locale is passed in, so the expected separators do not depend on the settings of the
        // machine running the test.
        EXPECT_EQ(brantel::fileSizeText(c.bytes, c.kb, english), QString::fromUtf8(c.text));
    }
    // Decimal point and grouping follow the user's number settings.
    const QLocale german(QLocale::German, QLocale::Germany);
    EXPECT_EQ(brantel::fileSizeText(1536, false, german), "1,5 KB");
    EXPECT_EQ(brantel::fileSizeText(10000000, true, german), "9.766 KB");

    bool useKB = false;
    // The same text through the File method, which takes the size as Currency. "100 B" has no
    // decimal point or grouping, so the user's separators cannot alter it.
    EXPECT_EQ(file()->FileSize2String(com::Currency::fromUnits(100), useKB), "100 B");
}

} // namespace
