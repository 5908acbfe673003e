// SPDX-License-Identifier: MIT
// The file side of the batch conversion: which folder texts are the same
// folder, which files a folder mode run converts, and a save that never
// writes onto its target until it is whole.

#include "main/dialogs/dwgconversion.h"

#include "main/dialogs/viewercontrol.h"
#include "recordingviewer.h"
#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sketra {
namespace {

using test::RecordingViewer;
using test::TestDir;

// Both argument orders are asserted for each pair, so the comparison has to be symmetric as well
// as correct.
TEST(DwgConversion, FoldersAreComparedAsTheFoldersTheyName)
{
    TestDir dir;
    const QString source = dir.mkdir("src");
    const QString other = dir.mkdir("other");
    // The link at "link" points to src, so its own path text shares no last component with the
    // folder it leads to.
    ASSERT_TRUE(QFile::link(dir.path("src"), dir.path("link")));
    QString bare = source;
    // mkdir returns the path with a trailing slash; chopping it gives a second spelling of the
    // same folder.
    bare.chop(1);
    struct Case {
        QString a;
        QString b;
        bool same;
    };
    // Equal texts are the easy rows. The others need "other/../src" and the link resolved to src,
    // while the missing folders cannot be resolved on disk: they still match across a trailing
    // slash, yet "missing" must not match "missing2" by prefix. Two empty texts are equal, but an
    // empty text is not a real folder.
    const Case cases[] = {
        {"", "", true},
        {source, source, true},
        {bare, source, true},
        {other + "../src", bare, true},
        {dir.path("link"), bare, true},
        {dir.path("link/"), source, true},
        {other, source, false},
        {"", source, false},
        {dir.path("missing"), dir.path("missing/"), true},
        {dir.path("missing"), dir.path("missing2"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.a + " | " + c.b).toStdString());
        EXPECT_EQ(sameFolder(c.a, c.b), c.same);
        EXPECT_EQ(sameFolder(c.b, c.a), c.same);
    }
}

TEST(DwgConversion, AFolderListsItsDrawingsHiddenOnesIncluded)
{
    TestDir dir;
    dir.write("src/b.dwg");
    dir.write("src/A.DWG");
    dir.write("src/.hidden.dwg");
    dir.write("src/c.dxf");
    // A directory whose name ends in .dwg must not be listed, nor the drawing inside it: the
    // listing takes files only and does not descend.
    dir.write("src/sub.dwg/inner.dwg");
    // A FIFO matches by name but is no regular file; opening one for reading can block until a
    // writer appears.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path("src/pipe.dwg")).constData(), 0600), 0);
    const std::optional<QStringList> names = dwgFilesIn(dir.path("src"));
    ASSERT_TRUE(names);
    // The comparison is order-sensitive: names come sorted by character code, "." before "A"
    // before "b". "A.DWG" shows that the suffix matches in either case.
    EXPECT_EQ(*names, QStringList({".hidden.dwg", "A.DWG", "b.dwg"}));
    // A folder that cannot be listed gives no value at all, which callers can tell from the empty
    // list of a folder without drawings.
    EXPECT_FALSE(dwgFilesIn(dir.path("missing")));
    EXPECT_FALSE(dwgFilesIn(QString()));
    ASSERT_TRUE(dwgFilesIn(dir.mkdir("empty")));
    EXPECT_TRUE(dwgFilesIn(dir.path("empty"))->isEmpty());
}

// The recorder and the control share one object: the control drives it as IDispatch, while tests
// set its failures and read its calls through the typed pointer.
class SaveWholeTest : public ::testing::Test {
protected:
    SaveWholeTest() : recorder(com::make<RecordingViewer>()), control(com::ComPtr<com::IDispatch>(recorder)) {}

    // Hidden files are included so that a leftover with a dot name would show up too.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    TestDir dir;
    // Must stay declared before control, whose initializer reads it; members are initialized in
    // declaration order.
    com::ComPtr<RecordingViewer> recorder;
    ViewerControl control;
    QString error;
};

// The control writes a file of its own beside the target; the target takes
// its name only once the save succeeded.
TEST_F(SaveWholeTest, TheTargetTakesTheSavedFileWhole)
{
    const QString target = dir.write("a.dwg", "the drawing being read");
    // Owner-only permissions are set so that the check below can tell whether the new content
    // keeps the old file's mode.
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(saveDwgWhole(control, target, 13, error)) << error.toStdString();
    ASSERT_EQ(recorder->calls.size(), 1);
    EXPECT_EQ(recorder->calls[0].id, 21);
    const QString written = recorder->calls[0].args[0].toText();
    EXPECT_NE(written, target);
    // Being in the target's folder keeps the written file on the same filesystem, where a rename
    // can replace the target in one step.
    EXPECT_EQ(QFileInfo(written).absolutePath(), QFileInfo(target).absolutePath());
    EXPECT_EQ(recorder->calls[0].args[1].toI4(), 13);
    EXPECT_EQ(test::readAll(target), recorder->saved);
    // Qt reports the User flags for whoever runs the test, here the owner, so they join the two
    // Owner flags that were set.
    EXPECT_EQ(QFile::permissions(target), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                              | QFileDevice::WriteUser);
    EXPECT_EQ(entries(), QStringList({"a.dwg"}));
}

TEST_F(SaveWholeTest, AFailedSaveLeavesTheTargetAndNoPartialFile)
{
    const QString target = dir.write("a.dwg", "the drawing being read");
    recorder->failing = {21};
    recorder->failure = "不能写出：%1";
    EXPECT_FALSE(saveDwgWhole(control, target, 16, error));
    // The message names the target, although the control is handed a different path to write.
    EXPECT_EQ(error, "不能写出：" + target);
    EXPECT_EQ(test::readAll(target), QByteArray("the drawing being read"));
    EXPECT_EQ(entries(), QStringList({"a.dwg"}));
    EXPECT_FALSE(saveDwgWhole(control, dir.path("none/b.dwg"), 16, error));
    EXPECT_EQ(entries(), QStringList({"a.dwg"}));
}

// A folder of drawings named in GBK bytes beside the files their U+FFFD
// spellings name: each is listed as itself, and a save onto a GBK name
// replaces that file, never the decoy.
TEST_F(SaveWholeTest, GbkNamedDrawingsAreListedAndSavedByTheirBytes)
{
    // toText carries the raw GBK bytes in a QString and encodeName gives them back, so the folder
    // can be used as bytes from here on.
    const QByteArray folder = filenames::encodeName(dir.mkdir(filenames::toText(test::kGbkChina + "/")));
    const QByteArray gbk = test::kGbkTest + ".dwg";
    test::writeBytes(folder + gbk, "gbk");
    test::writeBytes(folder + test::decoyOf(gbk), "decoy");
    const std::optional<QStringList> names = dwgFilesIn(filenames::toText(folder));
    ASSERT_TRUE(names);
    QList<QByteArray> listed;
    for (const QString &name : *names)
        listed << filenames::encodeName(name);
    // Both lists are sorted as bytes, so the check covers which names are listed and not their
    // order.
    std::sort(listed.begin(), listed.end());
    QList<QByteArray> expected{gbk, test::decoyOf(gbk)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);

    ASSERT_TRUE(saveDwgWhole(control, filenames::toText(folder + gbk), 13, error)) << error.toStdString();
    EXPECT_EQ(test::contentOf(folder + gbk), recorder->saved);
    // A save that went through the U+FFFD spelling would have put the saved content here.
    EXPECT_EQ(test::contentOf(folder + test::decoyOf(gbk)), "decoy");
    EXPECT_EQ(names->size(), dwgFilesIn(filenames::toText(folder))->size());  // no scratch left
}

} // namespace
} // namespace sketra
