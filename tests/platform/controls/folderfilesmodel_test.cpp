// SPDX-License-Identifier: MIT
// A folder's file list for the file dialogs: which entries each type lists,
// in which order, shown as the user reads them and kept as their bytes.

#include "platform/controls/folderfilesmodel.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using controls::FolderFilesModel;
using sketra::test::decoyOf;
using sketra::test::kGbkTest;
using sketra::test::TestDir;
using sketra::test::writeBytes;

// 暖通 in GBK: bytes that happen to be UTF-8 as well (ů and a combining mark).
const QByteArray kGbkHvac("\xC5\xAF\xCD\xA8");

struct Listed {
    QStringList shown;
    QList<QByteArray> bytes;
};

Listed listed(const FolderFilesModel &model)
{
    Listed out;
    for (int row = 0; row < model.rowCount(); ++row) {
        out.shown << model.index(row).data().toString();
        out.bytes << filenames::encodeName(model.index(row).data(FolderFilesModel::NameRole).toString());
    }
    return out;
}

TEST(FolderFilesModel, EachTypeListsItsFilesByTheirBytes)
{
    TestDir dir;
    const QByteArray folder = filenames::encodeName(dir.path("in"));
    dir.mkdir("in/sub.dwg");  // a folder is never a file of the list
    for (const char *name : {"plan.dwg", "B.DWG", "notes.txt", ".hidden.dwg"})
        writeBytes(folder + '/' + name, "x");
    writeBytes(folder + '/' + kGbkTest + ".dwg", "x");
    writeBytes(folder + '/' + kGbkHvac + ".dwg", "x");
    writeBytes(folder + '/' + decoyOf(kGbkTest) + ".dwg", "x");
    writeBytes(folder + "/run", "#!/bin/sh\n", 0755);
    writeBytes(folder + "/run.sh", "#!/bin/sh\n", 0755);
    ASSERT_EQ(::symlink("plan.dwg", (folder + "/link.dwg").constData()), 0);
    ASSERT_EQ(::symlink("gone", (folder + "/dangling.dwg").constData()), 0);

    const QString decoyShown = QString(4, QChar(QChar::ReplacementCharacter)) + ".dwg";
    struct Case {
        const char *what;
        QStringList masks;
        bool programs;
        QStringList shown;
        QList<QByteArray> bytes;
    };
    const Case cases[] = {
        {"drawings",
         {"*.dwg"},
         false,
         {"B.DWG", "link.dwg", "plan.dwg", "测试.dwg", "暖通.dwg", decoyShown},
         {"B.DWG", "link.dwg", "plan.dwg", kGbkTest + ".dwg", kGbkHvac + ".dwg", decoyOf(kGbkTest) + ".dwg"}},
        {"two masks in one", {"*.txt;*.sh"}, false, {"notes.txt", "run.sh"}, {"notes.txt", "run.sh"}},
        {"programs", {"*"}, true, {"run", "run.sh"}, {"run", "run.sh"}},
        {"nothing of the type", {"*.dxf"}, false, {}, {}},
    };
    FolderFilesModel model;
    model.setFolder(filenames::toText(folder));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        model.setFilter(c.masks, c.programs);
        const Listed l = listed(model);
        EXPECT_EQ(l.shown, c.shown);
        EXPECT_EQ(l.bytes, c.bytes);
    }
    // No type: every file but the hidden ones.
    model.setFilter({}, false);
    EXPECT_EQ(model.rowCount(), 9);

    // A row found by its name or by what it shows.
    model.setFilter({"*.dwg"}, false);
    const QString gbk = filenames::toText(kGbkTest + ".dwg");
    EXPECT_EQ(model.rowOf(gbk), 3);
    EXPECT_EQ(model.rowShowing("测试.dwg"), 3);
    EXPECT_EQ(model.rowOf("测试.dwg"), -1);
    EXPECT_EQ(model.nameAt(3), gbk);
    EXPECT_EQ(model.nameAt(99), QString());

    // A subfolder found by what it shows.
    ASSERT_EQ(::mkdir((folder + '/' + kGbkTest).constData(), 0755), 0);
    EXPECT_EQ(filenames::encodeName(model.subfolderShowing("测试")), kGbkTest);
    EXPECT_EQ(model.subfolderShowing("sub.dwg"), "sub.dwg");
    EXPECT_EQ(model.subfolderShowing("plan.dwg"), QString()); // a file
    EXPECT_EQ(model.subfolderShowing("中国"), QString());
}

TEST(FolderFilesModel, AFolderThatCannotBeReadListsNothing)
{
    TestDir dir;
    const QString file = dir.write("file.dwg", "x");
    FolderFilesModel model;
    for (const QString &folder : {dir.path("missing"), file, QString()}) {
        SCOPED_TRACE(folder.toStdString());
        model.setFolder(folder);
        EXPECT_EQ(model.rowCount(), 0);
    }
    // Read again, the folder shows what it holds now.
    model.setFolder(dir.path());
    EXPECT_EQ(model.rowCount(), 1);
    dir.write("second.dwg", "x");
    EXPECT_EQ(model.rowCount(), 1);
    model.refresh();
    EXPECT_EQ(model.rowCount(), 2);
}

} // namespace
