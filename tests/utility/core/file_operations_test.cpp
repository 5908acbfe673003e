// SPDX-License-Identifier: MIT
// File: appending, creating, comparing, deleting, copying, renaming and whole
// files as text.

#include "utility/core/file.h"

#include "platform/codepage/codepage.h"
#include "rawnames.h"
#include "testenv.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using sketra::test::kGbkChina;
using brantel::File;
using brantel::RebootOptionConstants;
using sketra::test::readAll;
using sketra::test::TestDir;

// The tests below pin how these differ: AllowReboot acts at once, just as NotReboot does, while
// MustReboot makes Copy and the Delete of an existing file fail, yet lets Rename go ahead
// immediately.
constexpr auto NotReboot = RebootOptionConstants::NotReboot;
constexpr auto AllowReboot = RebootOptionConstants::AllowReboot;
constexpr auto MustReboot = RebootOptionConstants::MustReboot;

com::ComPtr<File> file() { return com::ComPtr<File>(new File()); }

// System calls take bytes, so the tests pass names to them through Qt's own file name encoding.
// The result is a temporary that lives to the end of the full expression, which is why constData()
// is only used inside the call itself.
QByteArray enc(const QString &s) { return QFile::encodeName(s); }

// Uses lstat, so a symbolic link counts as an entry whether or not its target is there. With stat
// a dangling link would look absent before its deletion too, and the checks on deleted links would
// prove nothing.
bool exists(const QString &name)
{
    struct stat st{};
    return ::lstat(enc(name).constData(), &st) == 0;
}

// Follows links, and gives 0 when the name cannot be reached. Two missing names would therefore
// compare equal, so make sure by other means that at least one of them exists.
ino_t inode(const QString &name)
{
    struct stat st{};
    return ::stat(enc(name).constData(), &st) == 0 ? st.st_ino : 0;
}

// A fatal assertion needs a function returning void, hence this helper. When it fails it leaves
// only the helper, and the calling test runs on.
void makeFifo(const QString &name) { ASSERT_EQ(::mkfifo(enc(name).constData(), 0644), 0); }

// Hidden brings in names starting with a dot, and System brings in FIFOs and dangling links, so a
// forgotten temporary file of such a kind still shows up. The order is QDir's default, by name and
// ignoring case, and the expected lists are written in that order.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(FileAppend, AddsEveryByteOfTheSecondFile)
{
    TestDir dir;
    // The explicit length 5 keeps the NUL as part of the content; taken as a C string it would be
    // four bytes. An append that treats content as text would lose that byte.
    const QString a = dir.write("图 a.bin", QByteArray("head\0", 5));
    const QString b = dir.write("b c.bin", QByteArray(200000, '\xAB'));
    auto f = file();
    EXPECT_TRUE(f->Append(a, b));
    EXPECT_EQ(readAll(a), QByteArray("head\0", 5) + QByteArray(200000, '\xAB'));
    EXPECT_EQ(readAll(b), QByteArray(200000, '\xAB'));

    // A missing second file is made empty and nothing is appended.
    const QString missing = dir.path("new.bin");
    EXPECT_TRUE(f->Append(a, missing));
    EXPECT_TRUE(QFileInfo(missing).isFile());
    // Still 5 + 200000 bytes, the size after the first append.
    EXPECT_EQ(QFileInfo(a).size(), 200005);
}

TEST(FileAppend, RefusesTheSameFileUnderAnyName)
{
    TestDir dir;
    const QString a = dir.write("a.txt", "abc");
    // The kernel walks through "sub" before it goes up again, so the folder has to exist. Without
    // it "sub/../a.txt" could not be opened, and Append would fail for the wrong reason.
    dir.mkdir("sub");
    ASSERT_EQ(::link(enc(a).constData(), enc(dir.path("hard.txt")).constData()), 0);
    ASSERT_EQ(::symlink("a.txt", enc(dir.path("soft.txt")).constData()), 0);
    auto f = file();
    // Comparing the texts would catch only the first of these names, and tidying the path only the
    // second as well. The hard and the symbolic link are recognised only by asking which file each
    // name leads to.
    for (const QString &other : {a, dir.path("sub/../a.txt"), dir.path("hard.txt"), dir.path("soft.txt")}) {
        SCOPED_TRACE(other.toStdString());
        EXPECT_FALSE(f->Append(a, other));
        // Read back each time because an append of a file to itself could return false and still
        // have grown or emptied it.
        EXPECT_EQ(readAll(a), "abc");
    }
    // Two names of one file that does not exist yet: nothing is left behind.
    EXPECT_FALSE(f->Append(dir.path("n.txt"), dir.path("sub/../n.txt")));
    EXPECT_FALSE(exists(dir.path("n.txt")));
}

TEST(FileAppend, FailsCleanlyOnFifosAndMissingFolders)
{
    TestDir dir;
    const QString a = dir.write("a.txt", "abc");
    makeFifo(dir.path("pipe.dwg"));
    auto f = file();
    EXPECT_FALSE(f->Append(a, dir.path("pipe.dwg"))); // never waits for a writer
    // As the target a pipe can block as well: a plain open for writing waits until somebody opens
    // it for reading, and the test would hang instead of failing.
    EXPECT_FALSE(f->Append(dir.path("pipe.dwg"), a));
    EXPECT_FALSE(f->Append(dir.path("no/such/x.txt"), a));
    EXPECT_FALSE(f->Append(dir.path("fresh.txt"), dir.path("no/such/y.txt")));
    EXPECT_FALSE(exists(dir.path("fresh.txt"))); // made for the call, taken back
    EXPECT_EQ(readAll(a), "abc");
}

TEST(FileCreate, MakesFoldersAndLeavesExistingFilesAlone)
{
    TestDir dir;
    auto f = file();
    // Neither "x" nor "x/图 y" exists yet, so Create has to make both levels first. Copy, Rename
    // and SetContent do not do this; they fail when the target's folder is missing.
    const QString deep = dir.path("x/图 y/z.txt");
    EXPECT_TRUE(f->Create(deep));
    EXPECT_TRUE(QFileInfo(deep).isFile());
    EXPECT_EQ(QFileInfo(deep).size(), 0);

    const QString full = dir.write("full.txt", "keep");
    EXPECT_TRUE(f->Create(full));
    EXPECT_EQ(readAll(full), "keep");

    EXPECT_FALSE(f->Create(dir.path("x"))); // a folder is not a file
    // "full.txt" is a file, so no folder of that name can be made to hold "sub.txt".
    EXPECT_FALSE(f->Create(full + "/sub.txt"));
}

TEST(FileCompare, ComparesBytes)
{
    TestDir dir;
    QByteArray big(300000, 'x');
    const QString a = dir.write("a", big);
    const QString b = dir.write("b", big);
    // Files a and b are already written, so the change reaches only c. It is the last of 300000
    // bytes, which means that a comparison looking at sizes or at the first block alone would call
    // a and c equal.
    big[299999] = 'y';
    const QString c = dir.write("c", big);
    const QString shorter = dir.write("d", big.left(10));
    const QString empty1 = dir.write("e1"), empty2 = dir.write("e2");
    makeFifo(dir.path("pipe"));

    struct Case {
        QString one, two;
        bool same;
    };
    // An empty file against a missing one is the pair to watch: code that turns a failed read into
    // an empty content would find them equal. The pipe compared with itself must also give false
    // without waiting for a writer.
    const std::vector<Case> cases = {
        {a, b, true},
        {a, a, true},
        {a, c, false},
        {a, shorter, false},
        {empty1, empty2, true},
        {dir.path("missing1"), dir.path("missing2"), false}, // unreadable is never equal
        {empty1, dir.path("missing"), false},
        {dir.path("pipe"), dir.path("pipe"), false},
        {dir.path(""), dir.path(""), false},                 // folders are not files
    };
    auto f = file();
    for (const Case &k : cases) {
        SCOPED_TRACE((k.one + " / " + k.two).toStdString());
        EXPECT_EQ(f->Compare(k.one, k.two), k.same);
    }
}

TEST(FileDelete, RemovesFilesButNotFolders)
{
    TestDir dir;
    auto f = file();
    const QString ro = dir.write("ro.txt", "x");
    ::chmod(enc(ro).constData(), 0444);
    // On Linux removing a name needs write permission on its folder, not on the file, so mode 0444
    // is no obstacle.
    EXPECT_TRUE(f->Delete(ro, NotReboot));
    EXPECT_FALSE(exists(ro));

    // A file that is not there counts as deleted, whatever the option.
    for (const RebootOptionConstants option : {NotReboot, AllowReboot, MustReboot})
        EXPECT_TRUE(f->Delete(dir.path("missing.txt"), option)) << int(option);
    EXPECT_TRUE(f->Delete(dir.path("no/such/folder/missing.txt"), NotReboot));
    // The empty name is refused although a missing file counts as deleted. A text with a NUL in it
    // is treated as missing instead, as ActOnTheNameGivenNeverOnAnother shows.
    EXPECT_FALSE(f->Delete("", NotReboot));
    EXPECT_FALSE(f->Delete(dir.mkdir("folder"), NotReboot));
    EXPECT_TRUE(QFileInfo(dir.path("folder")).isDir());

    ASSERT_EQ(::symlink("nowhere", enc(dir.path("dangling")).constData()), 0);
    // Presence has to be judged without following the link. Followed, "dangling" looks like a
    // missing file, and Delete would report success with the link still in place.
    EXPECT_TRUE(f->Delete(dir.path("dangling"), NotReboot));
    EXPECT_FALSE(exists(dir.path("dangling")));

    // A delayed deletion is never accepted; AllowReboot is the immediate one.
    const QString later = dir.write("later.txt", "x");
    EXPECT_FALSE(f->Delete(later, MustReboot));
    EXPECT_TRUE(exists(later));
    EXPECT_TRUE(f->Delete(later, AllowReboot));
    EXPECT_FALSE(exists(later));
    // The file exists here, so the refusal comes from the option's value, which is none of the
    // three known ones.
    EXPECT_FALSE(f->Delete(dir.write("odd.txt"), RebootOptionConstants(7)));
}

TEST(FileDelete, AFileWrittenAsAFolderIsNotDeleted)
{
    TestDir dir;
    const QString plain = dir.write("file", "keep");
    auto f = file();
    // The result is false, not the true that a missing file gets. Cutting off the separator to be
    // helpful would delete "file" itself, which the caller did not name as a file.
    EXPECT_FALSE(f->Delete(plain + "/", NotReboot));
    EXPECT_FALSE(f->Delete(plain + "\\", NotReboot));
    EXPECT_EQ(readAll(plain), "keep");
}

// A name is acted on exactly as given: on Linux "\" is a character of a name,
// so "dir\file.dwg" (one file beside the folder) and "dir/file.dwg" are two
// files, and neither operation ever touches the other.
TEST(FileOperations, ActOnTheNameGivenNeverOnAnother)
{
    TestDir dir;
    dir.mkdir("dir");
    const QString slash = dir.write("dir/file.dwg", "in the folder");
    const QString backslash = dir.write("dir\\file.dwg", "backslash in its name");
    auto f = file();

    // The two files differ in content so that the copy tells which one was read. Turning "\" into
    // "/" would also succeed here, but would bring "in the folder".
    ASSERT_TRUE(f->Copy(backslash, dir.path("copy.dwg"), NotReboot));
    EXPECT_EQ(readAll(dir.path("copy.dwg")), "backslash in its name");
    // The same for a target: the folder "dir" exists, so a converted name could be written without
    // any error, and only the two checks that follow tell the cases apart.
    ASSERT_TRUE(f->Copy(dir.path("copy.dwg"), dir.path("dir\\copy.dwg"), NotReboot));
    EXPECT_TRUE(exists(dir.path("dir\\copy.dwg")));
    EXPECT_FALSE(exists(dir.path("dir/copy.dwg")));

    ASSERT_TRUE(f->Rename(backslash, dir.path("renamed.dwg"), NotReboot));
    EXPECT_EQ(readAll(dir.path("renamed.dwg")), "backslash in its name");
    EXPECT_EQ(readAll(slash), "in the folder");
    // Moved back under its old name so that the deletions below start again with both files in
    // place.
    ASSERT_TRUE(f->Rename(dir.path("renamed.dwg"), backslash, NotReboot));

    EXPECT_TRUE(f->Delete(backslash, NotReboot));
    EXPECT_FALSE(exists(backslash));
    EXPECT_EQ(readAll(slash), "in the folder");
    EXPECT_TRUE(f->Delete(backslash, NotReboot)); // gone: still deleted, and nothing else is
    EXPECT_EQ(readAll(slash), "in the folder");

    // A text that cannot name a file names none (so none is there to
    // delete): never the file before its NUL.
    const QString nul = slash + QChar(0) + "x";
    EXPECT_TRUE(f->Delete(nul, NotReboot));
    EXPECT_FALSE(f->Copy(nul, dir.path("x"), NotReboot));
    EXPECT_FALSE(f->Rename(nul, dir.path("x"), NotReboot));
    EXPECT_FALSE(f->Copy(slash, dir.path("y") + QChar(0), NotReboot));
    EXPECT_EQ(readAll(slash), "in the folder");
    // Left are the first copy, the folder and the copy with "\" in its name. Neither "x" nor "y"
    // appears, so the refused calls made nothing.
    EXPECT_EQ(entriesOf(dir.path()), QStringList({"copy.dwg", "dir", "dir\\copy.dwg"}));
}

// Names of files unpacked from archives made on Chinese Windows: GBK bytes,
// which are not UTF-8. Listed, they come back to the same file.
TEST(FileOperations, NamesThatAreNotUtf8ReachTheirFiles)
{
    TestDir dir;
    const QByteArray folder = enc(dir.path());
    const QByteArray gbk(kGbkChina + ".dwg"); // "中国.dwg"
    // Made with plain system calls, so that the bytes of the name do not depend on the conversion
    // being tested. The folder's path already ends in "/", so the name is simply added to it.
    const int fd = ::open((folder + gbk).constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "GBK", 3), 3);
    ::close(fd);

    auto f = file();
    auto found = com::newCollection();
    f->FindFiles(dir.path(), found, brantel::FindFileConstants::OnlyCurrentDir, "*.dwg", false);
    ASSERT_EQ(found->Count(), 1);
    // The text comes from the listing and is not typed in, so each call below tests the whole way
    // from bytes to text and back to the same bytes.
    const QString name = found->Item(1).toText();

    EXPECT_TRUE(f->Exist(name));
    EXPECT_TRUE(f->IsFile(name));
    EXPECT_EQ(f->Size(name).units(), 3);
    EXPECT_EQ(f->GetContent(name), "GBK");
    EXPECT_TRUE(f->Compare(name, name));
    ASSERT_TRUE(f->Copy(name, name + ".bak", NotReboot));
    struct stat st{};
    // Checked by the raw bytes and not through File: if Copy wrote a wrongly spelled name, Exist
    // could make the same mistake and agree with it.
    EXPECT_EQ(::stat((folder + gbk + ".bak").constData(), &st), 0);
    ASSERT_TRUE(f->Rename(name + ".bak", name + ".old", NotReboot));
    EXPECT_EQ(::stat((folder + gbk + ".old").constData(), &st), 0);
    EXPECT_TRUE(f->SetContent(name + ".old", "new"));
    EXPECT_TRUE(f->Delete(name + ".old", NotReboot));
    EXPECT_NE(::stat((folder + gbk + ".old").constData(), &st), 0);
    EXPECT_TRUE(f->Delete(name, NotReboot));
    EXPECT_NE(::stat((folder + gbk).constData(), &st), 0);
    // An empty folder shows that no step left a second file under another spelling.
    EXPECT_TRUE(entriesOf(dir.path()).isEmpty());
}

TEST(FileCreate, MakesTheNameGivenAndNothingElse)
{
    TestDir dir;
    auto f = file();
    // One file whose name holds a "\", never "c5" in a new folder "c4\".
    const QString odd = dir.path("c4\\c5");
    EXPECT_TRUE(f->Create(odd));
    EXPECT_TRUE(QFileInfo(odd).isFile());
    EXPECT_FALSE(f->Create(dir.path("d4/"))); // a folder's name is no file's
    // The list also shows that the refused "d4/" left no folder behind, although Create makes the
    // folders leading to a file.
    EXPECT_EQ(entriesOf(dir.path()), QStringList({"c4\\c5"}));
}

TEST(FileTempFileName, NeverRelativeWhenTheTemporaryFolderIsMissing)
{
    const QByteArray saved = qgetenv("TMPDIR");
    TestDir dir;
    auto f = file();
    // The variable belongs to the whole process, so it is put back straight after the one call,
    // before anything is checked. "gone" is never made, which is the case under test.
    qputenv("TMPDIR", enc(dir.path("gone")));
    const QString name = f->TempFileName();
    qputenv("TMPDIR", saved);
    EXPECT_TRUE(name.startsWith("/tmp/{")) << name.toStdString();
}

TEST(FileCopy, ReplacesTheTargetWithIdenticalBytes)
{
    TestDir dir;
    QByteArray content;
    // Multiples of 7 cut to a byte: 0, 7, 14 and so on to 252, then 259 becomes 3. As 7 and 256
    // share no factor, all 256 byte values occur, NUL, CR and LF among them, so any treatment as
    // text would show.
    for (int i = 0; i < 100000; ++i)
        content += char(i * 7);
    const QString source = dir.write("源 file.dwg", content);
    ::chmod(enc(source).constData(), 0640);
    const QString target = dir.write("target.dwg", "old content");
    auto f = file();
    ASSERT_TRUE(f->Copy(source, target, NotReboot));
    EXPECT_EQ(readAll(target), content);
    // Time and permissions come from the source, not from the replaced target. The source was set
    // to 0640 because a newly made file would usually have another mode.
    EXPECT_EQ(QFileInfo(target).lastModified(), QFileInfo(source).lastModified());
    EXPECT_EQ(QFileInfo(target).permissions(), QFileInfo(source).permissions());
    EXPECT_EQ(entriesOf(dir.path()).size(), 2); // no temporary file left

    const QString fresh = dir.path("sub dir/fresh.dwg");
    EXPECT_FALSE(f->Copy(source, fresh, NotReboot)); // its folder is missing
    dir.mkdir("sub dir");
    EXPECT_TRUE(f->Copy(source, fresh, AllowReboot));
    EXPECT_EQ(readAll(fresh), content);
}

TEST(FileCopy, RefusesWhatItCannotCopySafely)
{
    TestDir dir;
    const QString a = dir.write("a.txt", "precious");
    ASSERT_EQ(::link(enc(a).constData(), enc(dir.path("hard.txt")).constData()), 0);
    ASSERT_EQ(::symlink("a.txt", enc(dir.path("soft.txt")).constData()), 0);
    const QString ro = dir.write("ro.txt", "read only");
    ::chmod(enc(ro).constData(), 0444);
    makeFifo(dir.path("pipe.dwg"));
    dir.mkdir("folder");

    struct Case {
        QString source, target;
    };
    // The first five pairs are one file under two names. Opening the target for writing would
    // empty the source before it is read, so the content of "a.txt" is checked after the loop. The
    // other pairs have a target that may not be replaced or a source that is no readable file.
    const std::vector<Case> cases = {
        {a, a},
        {a, dir.path("./a.txt")},
        {a, dir.path("hard.txt")},
        {a, dir.path("soft.txt")},
        {dir.path("soft.txt"), a},
        {a, ro},
        {a, dir.path("folder")},
        {dir.path("pipe.dwg"), dir.path("copy.dwg")},
        {dir.path("missing.txt"), dir.path("copy.txt")},
        {dir.path("folder"), dir.path("copy")},
    };
    auto f = file();
    for (const Case &k : cases) {
        SCOPED_TRACE((k.source + " -> " + k.target).toStdString());
        EXPECT_FALSE(f->Copy(k.source, k.target, NotReboot));
    }
    EXPECT_EQ(readAll(a), "precious");
    // Copy respects a read-only target, whereas SetContent replaces one and Delete removes one.
    EXPECT_EQ(readAll(ro), "read only");
    EXPECT_FALSE(exists(dir.path("copy.dwg")));
    EXPECT_FALSE(exists(dir.path("copy.txt")));
    EXPECT_FALSE(exists(dir.path("copy")));

    // Nothing is ever copied at the next start.
    EXPECT_FALSE(f->Copy(a, dir.path("later.txt"), MustReboot));
    EXPECT_FALSE(exists(dir.path("later.txt")));
    // The six are a.txt, hard.txt, soft.txt, ro.txt, pipe.dwg and folder, all made above, so no
    // failed copy left a partial or temporary file.
    EXPECT_EQ(entriesOf(dir.path()).size(), 6);
}

TEST(FileRename, MovesAndReplaces)
{
    TestDir dir;
    auto f = file();
    const QString a = dir.write("a.txt", "A");
    const QString b = dir.write("b.txt", "B");
    // An existing target is replaced without asking, unlike a folder or a second link to the
    // source, which are refused further below.
    ASSERT_TRUE(f->Rename(a, b, NotReboot));
    EXPECT_FALSE(exists(a));
    EXPECT_EQ(readAll(b), "A");

    // Into another folder, with blanks and Chinese characters.
    dir.mkdir("新 文件夹");
    const QString moved = dir.path("新 文件夹/图 1.dwg");
    EXPECT_TRUE(f->Rename(b, moved, AllowReboot));
    EXPECT_EQ(readAll(moved), "A");

    // A change of letter case only.
    const QString lower = dir.write("case.dwg", "c");
    const QString upper = dir.path("CASE.DWG");
    EXPECT_TRUE(f->Rename(lower, upper, NotReboot));
    // "a.txt" became "b.txt" and then went into the folder, so only the folder and the file with
    // its new spelling remain. A copy under the new case would have left "case.dwg" as well.
    EXPECT_EQ(entriesOf(dir.path()), QStringList({"CASE.DWG", "新 文件夹"}));
    EXPECT_EQ(readAll(upper), "c");

    // A folder is renamed as a whole.
    EXPECT_TRUE(f->Rename(dir.path("新 文件夹"), dir.path("moved"), NotReboot));
    EXPECT_EQ(readAll(dir.path("moved/图 1.dwg")), "A");
}

TEST(FileRename, OntoItselfIsDoneAndMustRebootRenamesNow)
{
    TestDir dir;
    auto f = file();
    const QString a = dir.write("a.txt", "A");
    dir.mkdir("sub");
    // All three spellings lead to one and the same folder entry, so there is nothing to move and
    // the answer is true for each option. A second hard link is a different entry and is refused
    // in the next test.
    for (const RebootOptionConstants option : {NotReboot, AllowReboot, MustReboot}) {
        EXPECT_TRUE(f->Rename(a, a, option)) << int(option);
        EXPECT_TRUE(f->Rename(a, dir.path("./a.txt"), option)) << int(option);
        EXPECT_TRUE(f->Rename(a, dir.path("sub/../a.txt"), option)) << int(option);
    }
    EXPECT_EQ(readAll(a), "A");

    // No delayed attempt is made: MustReboot renames at once, a change of
    // letter case included.
    ASSERT_TRUE(f->Rename(a, dir.path("b.txt"), MustReboot));
    EXPECT_EQ(readAll(dir.path("b.txt")), "A");
    ASSERT_TRUE(f->Rename(dir.path("b.txt"), dir.path("B.TXT"), MustReboot));
    EXPECT_EQ(entriesOf(dir.path()), QStringList({"B.TXT", "sub"}));
}

TEST(FileRename, RefusesOntoFoldersOtherLinksAndNothing)
{
    TestDir dir;
    auto f = file();
    const QString a = dir.write("a.txt", "A");
    ASSERT_EQ(::link(enc(a).constData(), enc(dir.path("hard.txt")).constData()), 0);
    dir.mkdir("folder");
    struct Case {
        QString source, target;
        RebootOptionConstants option;
    };
    // POSIX rename() reports success and does nothing when both names are links to one file.
    // Passing that result on would tell the caller that "a.txt" had moved while it was still
    // there.
    const std::vector<Case> cases = {
        {a, dir.path("hard.txt"), NotReboot}, // would quietly keep both names
        {a, dir.path("folder"), NotReboot},
        {a, "", NotReboot},
        {dir.path("missing"), dir.path("x"), NotReboot},
        {a, dir.path("no/such/x.txt"), NotReboot},
        {a, dir.path("odd.txt"), RebootOptionConstants(3)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE((k.source + " -> " + k.target).toStdString());
        EXPECT_FALSE(f->Rename(k.source, k.target, k.option));
    }
    EXPECT_EQ(readAll(a), "A");
    // Both names still lead to one file, so neither was replaced by a copy. The content of "a.txt"
    // was read just before, so this is not two zeros from failed lookups.
    EXPECT_EQ(inode(a), inode(dir.path("hard.txt")));
    EXPECT_EQ(entriesOf(dir.path()), QStringList({"a.txt", "folder", "hard.txt"}));
}

TEST(FileDeleteTree, RemovesEverythingBelowButNothingOutside)
{
    // A second test folder, so that a link inside the tree can lead truly out of it.
    TestDir outside;
    const QString keep = outside.write("keep/precious.txt", "keep");
    TestDir dir;
    dir.write("cache/a.bmp", "a");
    dir.write("cache/.hidden", "h");
    dir.write("cache/sub/deeper/b.bmp", "b");
    const QString ro = dir.write("cache/sub/ro.bmp", "r");
    ::chmod(enc(ro).constData(), 0444);
    makeFifo(dir.path("cache/sub/pipe.dwg"));
    // Three links, each with its own trap. Going into "link" would delete the file outside; "loop"
    // leads from "cache/sub" back to "cache", so following it would never end; and "dangling"
    // looks absent when followed, which would leave "cache" not empty and impossible to remove.
    ASSERT_EQ(::symlink(enc(outside.path("keep")).constData(), enc(dir.path("cache/link")).constData()), 0);
    ASSERT_EQ(::symlink("..", enc(dir.path("cache/sub/loop")).constData()), 0);
    ASSERT_EQ(::symlink("gone", enc(dir.path("cache/dangling")).constData()), 0);

    auto f = file();
    EXPECT_TRUE(f->DeleteTree(dir.path("cache/")));
    EXPECT_FALSE(exists(dir.path("cache")));
    EXPECT_EQ(readAll(keep), "keep");

    EXPECT_TRUE(f->DeleteTree(dir.path("never was"))); // a tree that is not there is gone
    EXPECT_TRUE(f->DeleteTree(dir.path("never was/")));
    EXPECT_FALSE(f->DeleteTree(""));
    EXPECT_FALSE(f->DeleteTree(dir.write("file.txt", "f")));
    EXPECT_TRUE(exists(dir.path("file.txt")));

    // A link named as the tree goes as a link.
    ASSERT_EQ(::symlink(enc(outside.path("keep")).constData(), enc(dir.path("linked")).constData()), 0);
    // Without a trailing separator the name means the link itself, so only the link is removed and
    // the folder it leads to keeps its file.
    EXPECT_TRUE(f->DeleteTree(dir.path("linked")));
    EXPECT_FALSE(exists(dir.path("linked")));
    EXPECT_EQ(readAll(keep), "keep");
}

TEST(FileContent, SetWritesAnsiBytesAndGetReadsLines)
{
    TestDir dir;
    auto f = file();
    const QString name = dir.path("图纸 说明.txt");
    const QString text = QStringLiteral("第一行\r\n第二行 two\r\n\r\nlast");
    ASSERT_TRUE(f->SetContent(name, text));
    EXPECT_EQ(readAll(name), codepage::toAnsi(text));
    EXPECT_EQ(f->GetContent(name), text);

    struct Case {
        QByteArray bytes;
        const char *text;
    };
    // Lines end at CRLF, LF or CR and are joined again with CRLF. Blank lines at the start vanish,
    // and one line end at the close is dropped: "a\r\n\r\nb\r\n\r\n" is the lines "a", "", "b" and
    // "", which join to "a\r\n\r\nb\r\n". So content does not always come back as it was set.
    const std::vector<Case> cases = {
        {"", ""},
        {"one\r\n", "one"},
        {"\r\n\r\nafter blanks\r\n", "after blanks"},
        {"a\r\n\r\nb\r\n\r\n", "a\r\n\r\nb\r\n"},
        {"unix\nlines\n", "unix\r\nlines"},
        {"old\rmac", "old\r\nmac"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(f->GetContent(dir.write("case.txt", c.bytes)), QString::fromUtf8(c.text));
    }
}

TEST(FileContent, SetReplacesWholeOrNotAtAll)
{
    TestDir dir;
    auto f = file();
    const QString name = dir.write("keep.txt", "old");
    ::chmod(enc(name).constData(), 0444); // read-only is replaced too
    // Opening a file of mode 0444 for writing fails for an ordinary user, while replacing it needs
    // only write permission on the folder.
    EXPECT_TRUE(f->SetContent(name, "new"));
    EXPECT_EQ(readAll(name), "new");
    EXPECT_EQ(entriesOf(dir.path()), QStringList({"keep.txt"}));

    // A failing write leaves the old content.
    EXPECT_FALSE(f->SetContent(name + "/sub.txt", "x"));
    EXPECT_FALSE(f->SetContent(dir.path("no/such/x.txt"), "x"));
    // mkdir returns the name with its "/", which is cut off here so that the refusal is due to the
    // folder itself and not to the way its name is written.
    EXPECT_FALSE(f->SetContent(dir.mkdir("folder").chopped(1), "x"));
    EXPECT_FALSE(f->SetContent("", "x"));
    EXPECT_EQ(readAll(name), "new");
}

TEST(FileContent, GetFailsTheCallForWhatCannotBeRead)
{
    TestDir dir;
    makeFifo(dir.path("pipe.txt"));
    auto f = file();
    struct Case {
        QString name;
        qint32 number;
    };
    // What is not there gives 53, whether the file or its folder is missing. What is there but is
    // no regular file, the pipe and the folder, gives 75.
    const std::vector<Case> cases = {
        {dir.path("missing.txt"), 53},
        {dir.path("no/such/x.txt"), 53},
        {dir.path("pipe.txt"), 75},
        {dir.path(""), 75},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        try {
            f->GetContent(c.name);
            // Reached only if the call returned. Without it, a GetContent that raised no error
            // would let the test pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const com::Error &e) {
            EXPECT_EQ(e.number, c.number);
            EXPECT_EQ(e.source, "BrantelLib");
        }
    }
}

} // namespace
