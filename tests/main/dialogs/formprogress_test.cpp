// The progress window of a file operation: hidden while the operation is
// quick, shown once it runs long, the file under way with its folders, and
// the stop that takes effect between two files.

#include "main/dialogs/formprogress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

namespace sketra {
namespace {

TEST(FormProgress, StaysHiddenWhileTheOperationIsQuick)
{
    FormProgress progress(nullptr, 60000);
    progress.begin(fileops::Work::Copy, 3);
    for (int i = 0; i < 3; ++i) {
        QThread::msleep(50);
        progress.file(i, QStringLiteral("/a/src/f%1.dwg").arg(i), "/a/dst/");
        progress.bytes(10, 10);
    }
    EXPECT_FALSE(progress.isVisible());
    progress.end();
}

TEST(FormProgress, ShowsTheFileUnderWayOnceTheOperationRunsLong)
{
    struct Case {
        fileops::Work work;
        const char *caption;
        const char *folder;
        const char *folders;
    };
    const Case cases[] = {
        {fileops::Work::Copy, "正在复制...", "/a/目标/", "从 “源” 到 “目标”"},
        {fileops::Work::Move, "正在移动...", "/a/目标/", "从 “源” 到 “目标”"},
        {fileops::Work::Delete, "正在删除...", "", "从 “源”"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        FormProgress progress(nullptr, 0);
        progress.begin(c.work, 4);
        QThread::msleep(50);
        progress.file(1, "/a/源/图纸.dwg", QString::fromUtf8(c.folder));
        progress.bytes(50, 100);
        EXPECT_TRUE(progress.isVisible());
        EXPECT_EQ(progress.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(progress.fileLabel()->text(), "图纸.dwg");
        EXPECT_EQ(progress.foldersLabel()->text(), QString::fromUtf8(c.folders));
        // A file and a half of four.
        EXPECT_EQ(progress.bar()->value(), 375);
        progress.end();
        EXPECT_FALSE(progress.isVisible());
    }
}

TEST(FormProgress, CancelStopsBeforeTheNextFile)
{
    FormProgress progress(nullptr, 0);
    progress.begin(fileops::Work::Copy, 2);
    QThread::msleep(50);
    progress.file(0, "/a/src/f.dwg", "/a/dst/");
    EXPECT_FALSE(progress.cancelled());
    progress.cancelButton()->click();
    EXPECT_TRUE(progress.cancelled());
    // The window stays until the file under way is done.
    EXPECT_TRUE(progress.isVisible());
    progress.close();
    EXPECT_TRUE(progress.isVisible());
    progress.end();
    EXPECT_FALSE(progress.isVisible());
}

} // namespace
} // namespace sketra
