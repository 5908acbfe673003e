// SPDX-License-Identifier: MIT
// File: every member that reaches a file reaches the one whose GBK bytes the
// caller named, never the decoy beside it whose name is the U+FFFD spelling
// of those bytes.

#include "utility/core/file.h"

#include "platform/filenames/filenames.h"

#include "rawnames.h"
#include "testenv.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using brantel::File;
using brantel::FileAttribConstants;
using brantel::RebootOptionConstants;
using brantel::TimeTypeConstants;
using sketra::test::contentOf;
using sketra::test::decoyOf;
using sketra::test::kGbkChina;
using sketra::test::kGbkTest;
using sketra::test::TestDir;
using sketra::test::there;
using sketra::test::writeBytes;

constexpr auto NotReboot = RebootOptionConstants::NotReboot;
constexpr auto LastWrite = TimeTypeConstants::LastWriteTime;

// Noon leaves twelve hours on either side, so a small shift in converting the time cannot change
// the date that the tests compare.
com::Date dateOf(int y, int m, int d) { return com::Date::fromDateTime(QDateTime(QDate(y, m, d), QTime(12, 0))); }

// Sets access and modification time alike. It works on the read-only decoy too, since the owner of
// a file may set its times whatever its mode.
void setModified(const QByteArray &path, int year)
{
    const timespec when{QDateTime(QDate(year, 6, 1), QTime(12, 0)).toSecsSinceEpoch(), 0};
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// When lstat fails the structure stays zeroed, so a missing file is seen as mode 0 and fails the
// S_ISREG check in expectDecoyUntouched.
struct stat statOf(const QByteArray &path)
{
    struct stat st{};
    ::lstat(path.constData(), &st);
    return st;
}

// Calls to File get names in this text form, while the checks use the raw bytes. That keeps the
// conversion under test out of the checks.
QString text(const QByteArray &bytes) { return filenames::toText(bytes); }

// A folder holding 测试.dwg in GBK bytes ("named file", writable, last
// written 2001) and its decoy ("decoy", read-only, 1999).
class RawNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If both spellings were the same bytes there would be only one file, and the tests would
        // pass without showing anything.
        ASSERT_NE(named, decoy);
        writeBytes(named, "named file");
        writeBytes(decoy, "decoy", 0444);
        // The times are set after the contents, because writing would move them to the present.
        setModified(named, 2001);
        setModified(decoy, 1999);
    }

    // Whatever was done, the decoy is as it was made.
    void expectDecoyUntouched(const QByteArray &path)
    {
        SCOPED_TRACE(path.toStdString());
        const struct stat st = statOf(path);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_EQ(contentOf(path), "decoy");
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).date().year(), 1999);
        char buf[64];
        // The call has to fail, which shows that no attributes were stored on the decoy. It fails
        // as well where the file system keeps no such attributes.
        EXPECT_LT(::getxattr(path.constData(), "user.brantel.attributes", buf, sizeof buf), 0);
    }

    // Members are initialised in the order they are declared, and each of the next four is built
    // from an earlier one: folder from dir, named from folder, decoy and name from named. Moving
    // one up would read a member that is not yet set. GoogleTest makes a new fixture for each
    // test, so each starts with fresh files.
    TestDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray named = folder + kGbkTest + ".dwg";
    const QByteArray decoy = decoyOf(named);
    const QString name = text(named);
    com::ComPtr<File> f{new File()};
};

TEST_F(RawNames, ReadingMembersAnswerForTheNamedFile)
{
    EXPECT_TRUE(f->Exist(name));
    EXPECT_TRUE(f->IsFile(name));
    EXPECT_FALSE(f->IsFolder(name));
    // "named file" has 10 bytes and "decoy" has 5, so the size alone tells which file answered.
    // Content, the read-only flag and the year differ for the same purpose.
    EXPECT_EQ(f->Size(name).units(), 10);
    EXPECT_EQ(f->GetContent(name), "named file");
    EXPECT_FALSE(qint32(f->GetAttrib(name)) & qint32(FileAttribConstants::ReadOnly));
    EXPECT_EQ(f->GetTime(name, LastWrite).toDateTime().date().year(), 2001);
    const QString same = dir.write("same.dwg", "named file");
    EXPECT_TRUE(f->Compare(name, same));
    EXPECT_TRUE(f->Compare(same, name));

    // Listed, the two names stay two, and the listed text is the caller's.
    auto found = com::newCollection();
    f->FindFiles(dir.path(), found, brantel::FindFileConstants::OnlyCurrentDir, "*.dwg", false);
    const QStringList listed = com::texts(found.get());
    // The named file, its decoy and "same.dwg". The count alone would not show that the two
    // spellings stayed apart, hence the two checks for their texts.
    EXPECT_EQ(listed.size(), 3);
    EXPECT_TRUE(listed.contains(name));
    EXPECT_TRUE(listed.contains(text(decoy)));

    // With the named file gone, the decoy answers for nothing.
    ASSERT_EQ(::unlink(named.constData()), 0);
    EXPECT_FALSE(f->Exist(name));
    EXPECT_FALSE(f->IsFile(name));
    EXPECT_EQ(f->Size(name).units(), 0);
    EXPECT_EQ(qint32(f->GetAttrib(name)), -1);
    EXPECT_EQ(f->GetTime(name, LastWrite).days, 0.0);
    // "five.dwg" has exactly the decoy's content, so the comparison would be true if the decoy
    // were read in place of the missing file.
    EXPECT_FALSE(f->Compare(name, dir.write("five.dwg", "decoy")));
    try {
        f->GetContent(name);
        ADD_FAILURE() << "a missing file was read";
    } catch (const com::Error &e) {
        EXPECT_EQ(e.number, 53);
    }
    expectDecoyUntouched(decoy);
}

TEST_F(RawNames, ChangingMembersChangeOnlyTheNamedFile)
{
    EXPECT_TRUE(f->SetAttrib(name, FileAttribConstants::Normal));
    EXPECT_TRUE(f->SetAttrib(name, FileAttribConstants(qint32(FileAttribConstants::ReadOnly)
                                                       | qint32(FileAttribConstants::System))));
    // The mask 0222 covers the write bits of owner, group and others; ReadOnly has to clear all
    // three.
    EXPECT_EQ(statOf(named).st_mode & 0222, 0u);
    EXPECT_TRUE(f->SetAttrib(name, FileAttribConstants::Normal));
    EXPECT_TRUE(f->SetTime(name, LastWrite, dateOf(2010, 3, 4)));
    EXPECT_EQ(f->GetTime(name, LastWrite).toDateTime().date(), QDate(2010, 3, 4));

    EXPECT_TRUE(f->SetContent(name, "new"));
    const QString tail = dir.write("tail.bin", "+tail");
    EXPECT_TRUE(f->Append(name, tail));
    EXPECT_EQ(contentOf(named), "new+tail");
    EXPECT_TRUE(f->Append(tail, name));
    // The named file holds "new" and "+tail" by now, so "+tail" followed by "new+tail" is
    // expected. The appends go both ways to test the name as first and as second argument.
    EXPECT_EQ(contentOf(QFile::encodeName(tail)), "+tailnew+tail");

    const QString copy = dir.path("copy.dwg");
    EXPECT_TRUE(f->Copy(name, copy, NotReboot));
    EXPECT_EQ(contentOf(QFile::encodeName(copy)), "new+tail");
    EXPECT_TRUE(f->Copy(dir.write("over.dwg", "copied over"), name, NotReboot));
    EXPECT_EQ(contentOf(named), "copied over");

    const QString moved = dir.path("moved.dwg");
    EXPECT_TRUE(f->Rename(name, moved, NotReboot));
    EXPECT_FALSE(there(named));
    // Renamed away and back, so the name is used once as the source and once as the target, with
    // the decoy present both times.
    EXPECT_TRUE(f->Rename(moved, name, NotReboot));
    EXPECT_EQ(contentOf(named), "copied over");

    EXPECT_TRUE(f->Delete(name, NotReboot));
    EXPECT_FALSE(there(named));
    // Gone, it counts as deleted; the decoy of its name is no stand-in.
    EXPECT_TRUE(f->Delete(name, NotReboot));
    EXPECT_FALSE(f->Copy(name, dir.path("none.dwg"), NotReboot));
    EXPECT_FALSE(f->Rename(name, dir.path("none.dwg"), NotReboot));

    // A file is made under its own name even where the decoy of that name is.
    EXPECT_TRUE(f->Create(name));
    EXPECT_TRUE(there(named));
    EXPECT_EQ(contentOf(named), "");
    expectDecoyUntouched(decoy);
}

TEST_F(RawNames, IniFilesAreReadAndWrittenUnderTheirOwnNames)
{
    const QByteArray ini = folder + kGbkChina + ".ini";
    const QByteArray decoyIni = decoyOf(ini);
    ASSERT_NE(ini, decoyIni);
    writeBytes(ini, "[s]\r\nk=named\r\n");
    writeBytes(decoyIni, "[s]\r\nk=decoy\r\n", 0444);
    EXPECT_EQ(f->GetINISetting(text(ini), "s", "k", ""), "named");
    bool add = false;
    EXPECT_TRUE(f->SetINISetting(text(ini), "s", "k", "changed", add));
    EXPECT_EQ(f->GetINISetting(text(ini), "s", "k", ""), "changed");
    // Compared directly, because expectDecoyUntouched looks for the fixture's own content, mode
    // and year.
    EXPECT_EQ(contentOf(decoyIni), "[s]\r\nk=decoy\r\n");
}

TEST_F(RawNames, FoldersAreMadeListedAndRemovedUnderTheirOwnNames)
{
    const QByteArray tree = folder + kGbkChina;
    const QByteArray decoyTree = decoyOf(tree);
    ASSERT_NE(tree, decoyTree);
    // Only the decoy folder is made beforehand. MakeDir below therefore has to make both levels
    // itself, and a lossy name would put the new folder into the decoy, where the check looks for
    // it.
    ASSERT_EQ(::mkdir(decoyTree.constData(), 0755), 0);
    writeBytes(decoyTree + "/keep.dwg", "decoy's");

    EXPECT_TRUE(f->MakeDir(text(tree + "/" + kGbkTest)));
    EXPECT_TRUE(f->IsFolder(text(tree + "/" + kGbkTest + "/")));
    EXPECT_FALSE(there(decoyTree + "/" + kGbkTest));
    writeBytes(tree + "/" + kGbkTest + "/a.dwg", "a");

    auto dirs = com::newCollection();
    f->FindDirs(text(tree), dirs);
    EXPECT_EQ(com::texts(dirs.get()), QStringList({text(tree + "/" + kGbkTest)}));
    auto sourceFiles = com::newCollection(), sourceFolders = com::newCollection();
    auto targetFiles = com::newCollection(), targetFolders = com::newCollection();
    f->NewNames(text(tree), "/target", sourceFiles, sourceFolders, targetFiles, targetFolders);
    EXPECT_EQ(com::texts(sourceFiles.get()), QStringList({text(tree + "/" + kGbkTest + "/a.dwg")}));
    EXPECT_EQ(com::texts(targetFiles.get()), QStringList({text("/target/" + kGbkTest + "/a.dwg")}));
    // The tree holds a single file of one byte. The decoy folder's file has seven, so measuring
    // the wrong folder would show.
    EXPECT_EQ(f->Size(text(tree)).units(), 1);
    // The tree lies on the same file system as the test folder, so the answer for the latter,
    // whose name has no GBK part added, serves as the expected value.
    EXPECT_EQ(f->DiskType(text(tree)), f->DiskType(dir.path()));
    EXPECT_EQ(f->DiskSpace(text(tree)).units(), f->DiskSpace(dir.path()).units());

    EXPECT_FALSE(f->RemoveDir(text(tree + "/" + kGbkTest))); // not empty
    EXPECT_TRUE(f->DeleteTree(text(tree)));
    EXPECT_FALSE(there(tree));
    EXPECT_EQ(contentOf(decoyTree + "/keep.dwg"), "decoy's");
    // The name is free again after DeleteTree, although the decoy folder is still there, so both
    // calls have to act on the named folder alone.
    EXPECT_TRUE(f->MakeDir(text(tree)));
    EXPECT_TRUE(f->RemoveDir(text(tree)));
    EXPECT_FALSE(there(tree));
    EXPECT_TRUE(there(decoyTree));
}

// Names are built on the current folder as the kernel has it: in a folder
// whose name is not UTF-8, a relative name is made whole without loss.
TEST_F(RawNames, FullNamesBuildOnTheCurrentFolderByItsBytes)
{
    const QByteArray tree = folder + kGbkChina;
    ASSERT_EQ(::mkdir(tree.constData(), 0755), 0);
    // The decoy folder stays empty, so "x.dwg" cannot be read through the wrong spelling.
    ASSERT_EQ(::mkdir(decoyOf(tree).constData(), 0755), 0);
    writeBytes(tree + "/x.dwg", "in the named folder");
    // With a null buffer, getcwd allocates one of the right size, which is released with free
    // below. The path is kept as bytes so that the way back does not pass through the conversion
    // being tested.
    char *before = ::getcwd(nullptr, 0);
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(::chdir(tree.constData()), 0);
    const QString full = f->FullName("x.dwg", "");
    // FullName with two empty texts gives the current folder, which serves as the base here. The
    // ".." then removes the folder's own GBK name, leaving the test folder with the named file in
    // it, which is the text in name.
    const QString up = f->FullName("../" + text(kGbkTest) + ".dwg", f->FullName("", ""));
    // The current folder belongs to the whole process, so it is restored before the checks and
    // before the test folder is taken down.
    ASSERT_EQ(::chdir(before), 0);
    std::free(before);

    EXPECT_EQ(full, text(tree + "/x.dwg"));
    EXPECT_EQ(f->GetContent(full), "in the named folder");
    EXPECT_EQ(up, name);
}

// Taking a name apart or building one keeps every byte of it.
TEST_F(RawNames, TextMembersKeepTheBytes)
{
    const QString leaf = text(kGbkTest + ".dwg");
    EXPECT_EQ(f->Title(name), leaf);
    // The path keeps its trailing "/", as dir.path() does, so title and path put together give the
    // whole name again.
    EXPECT_EQ(f->Path(name), dir.path());
    EXPECT_EQ(f->BaseName(name), text(kGbkTest));
    EXPECT_EQ(f->ExtendName(name), "dwg");
    EXPECT_EQ(f->RightPath(text(folder + kGbkChina)), text(folder + kGbkChina + "/"));
    EXPECT_EQ(f->RelativityName(name, dir.path()), leaf);
    EXPECT_EQ(f->ShortName(name), name);
    EXPECT_TRUE(f->TitleValidate(leaf));
}

} // namespace
