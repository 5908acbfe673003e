// SPDX-License-Identifier: MIT
// The folder list's file list: which entries a folder read lists, in which
// order, and when the folder is read again (counted through the reader).

#include "main/browser/filelist.h"
#include "platform/filenames/filenames.h"

#include "pagebuilds.h"
#include "testenv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace sketra {
namespace {

using test::CountingReader;
using test::settle;

// Letters compare as lower case: "_" (0x5F) comes before "a" (0x61), but would come after "A"
// (0x41). Names equal but for case are ordered by their bytes, so "A.dwg" precedes "a.DWG", which
// precedes "a.dwg". The GBK name starts with 0xB2 and so comes before the UTF-8 one, which starts
// with 0xE5.
TEST(NameOrder, LettersWithoutCaseThenBytes)
{
    FolderNames names;
    for (const char *n : {"b.dwg", "\xb2\xe2.dwg", "A.dwg", "a.dwg", "图.dwg", "a.DWG", "ab.dwg", "_x.dwg"})
        names.add(n);
    names.sort();
    EXPECT_EQ(names.texts(), QStringList({"_x.dwg", "A.dwg", "a.DWG", "a.dwg", "ab.dwg", "b.dwg",
                                          filenames::toText("\xb2\xe2.dwg"), "图.dwg"}));
}

// Every entry made in the folder matches "*.dwg", so the pattern cannot be what leaves out the
// subfolder, the broken link and the pipe; their kind is.
TEST(FolderRead, ListsRegularFilesAndLinksToThemOnly)
{
    test::TestDir dir;
    const QString folder = dir.mkdir("f");
    dir.write("f/a.dwg");
    dir.write("f/.hidden.dwg");
    dir.mkdir("f/sub.dwg");
    dir.write("elsewhere.dwg");
    ASSERT_EQ(::symlink(QFile::encodeName(dir.path("elsewhere.dwg")).constData(),
                        QFile::encodeName(folder + "link.dwg").constData()), 0);
    ASSERT_EQ(::symlink("nowhere.dwg", QFile::encodeName(folder + "broken.dwg").constData()), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "pipe.dwg").constData(), 0600), 0);
    // "设计.dwg" in GBK, which is not UTF-8, and the name Qt would make of
    // those bytes (U+FFFD for each): two files, each listed by its own bytes.
    const QByteArray gbk("\xc9\xe8\xbc\xc6.dwg");
    const QByteArray decoy("\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd.dwg");
    for (const QByteArray &name : {gbk, decoy})
        dir.write("f/" + filenames::toText(name));

    FolderNames names;
    // A successful read replaces what the list held, so this name must be gone afterwards.
    names.add("left from before");
    ASSERT_TRUE(readFolder(folder, "*.dwg", names));
    names.sort();
    EXPECT_EQ(names.texts(), QStringList({".hidden.dwg", "a.dwg", "link.dwg", filenames::toText(gbk),
                                          filenames::toText(decoy)}));
    // Index 3 follows ".hidden.dwg", "a.dwg" and "link.dwg". The original bytes must come back,
    // since the file can only be opened by them.
    EXPECT_EQ(names.bytes(3), gbk);

    names.clear();
    names.add("kept");
    // A read that fails must leave the names alone, whether the folder is missing, is really a
    // file or has an empty path.
    EXPECT_FALSE(readFolder(dir.path("missing/"), "*.*", names));
    EXPECT_FALSE(readFolder(dir.path("elsewhere.dwg/"), "*.*", names));
    EXPECT_FALSE(readFolder(QString(), "*.*", names));
    EXPECT_EQ(names.texts(), QStringList{"kept"});
}

class FileListReads : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = dir.mkdir("drawings");
        for (const char *name : {"b.dwg", "A.dwg", "c.png", "a.dwg"})
            dir.write(QString("drawings/") + name);
        // A folder changed a moment ago is read again at each refresh. Settling it after the
        // writes makes the read counts below exact.
        settle(folder);
        files.setPattern("*.dwg");
    }

    test::TestDir dir;
    QString folder;
    // The counter must be declared before files, whose initialiser takes the reader from it.
    CountingReader counter;
    FileList files{counter.reader()};
};

TEST_F(FileListReads, AFolderIsReadOnceUntilItChangesOrIsAskedAgain)
{
    ASSERT_TRUE(files.setFolder(folder));
    EXPECT_EQ(files.names(), QStringList({"A.dwg", "a.dwg", "b.dwg"}));
    EXPECT_EQ(counter.reads, 1);

    // Listing it again, a page at a time, reads nothing.
    files.refresh();
    EXPECT_TRUE(files.setFolder(folder));
    files.refresh();
    EXPECT_EQ(counter.reads, 1);

    struct Step {
        const char *what;
        std::function<void()> change;
        QStringList names;
    };
    // The steps build on one another: "*.png" stays set and d.png stays in the folder, so their
    // order matters.
    const Step steps[] = {
        {"asked again", [&] { files.readAgain(); }, {"A.dwg", "a.dwg", "b.dwg"}},
        {"another pattern", [&] { files.setPattern("*.png"); }, {"c.png"}},
        {"the same pattern as read", [&] { files.setPattern("*.png"); }, {"c.png"}},
        {"a file added", [&] { dir.write("drawings/d.png"); settle(folder); }, {"c.png", "d.png"}},
        {"a file removed", [&] { QFile::remove(folder + "c.png"); settle(folder); }, {"d.png"}},
    };
    int reads = counter.reads;
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        files.refresh();
        const bool sameAsRead = std::string(s.what) == "the same pattern as read";
        EXPECT_EQ(counter.reads, reads + (sameAsRead ? 0 : 1));
        EXPECT_EQ(files.names(), s.names);
        reads = counter.reads;
    }
}

TEST_F(FileListReads, AFolderChangedJustNowIsReadAgainUntilItsTimeIsPast)
{
    ASSERT_TRUE(files.setFolder(folder));
    dir.write("drawings/e.dwg");  // its time is now
    files.refresh();
    files.refresh();
    // One read is from setFolder and one from each refresh, as the folder's time is still too
    // recent to rely on.
    EXPECT_EQ(counter.reads, 3) << "a change within the same tick of the clock would not show";
    EXPECT_TRUE(files.names().contains("e.dwg"));
    settle(folder);
    files.refresh();
    files.refresh();
    // The first refresh after settling reads once more, from 3 to 4; the second finds nothing new
    // and reads nothing.
    EXPECT_EQ(counter.reads, 4);
}

TEST_F(FileListReads, AFolderThatCannotBeReadLeavesTheListWhereItWas)
{
    ASSERT_TRUE(files.setFolder(folder));
    // The failed attempt must not switch the list over: it keeps the old folder and its three
    // names.
    EXPECT_FALSE(files.setFolder(dir.path("missing/")));
    EXPECT_EQ(files.folder(), folder);
    EXPECT_EQ(files.count(), 3);

    // The folder itself gone: the list empties, and is read again next time.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    files.refresh();
    EXPECT_EQ(files.count(), 0);
    // This count already includes the failed read. A failure is not remembered as a finished read,
    // so the next refresh tries again.
    const int reads = counter.reads;
    files.refresh();
    EXPECT_EQ(counter.reads, reads + 1);
}

} // namespace
} // namespace sketra
