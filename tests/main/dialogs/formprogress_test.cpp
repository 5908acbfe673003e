// SPDX-License-Identifier: MIT
// The progress window of a file operation: hidden while the operation is
// quick, shown once it runs long, the file under way with its folders, and
// its 取消, which stops the file under way and every later one.

#include "main/dialogs/formprogress.h"

#include "main/fileops/transfer.h"
#include "platform/filenames/filenames.h"
#include "programfolder.h"
#include "rawnames.h"
#include "testenv.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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

// A file and folders named in GBK bytes read as everywhere else: decoded,
// never as the kept bytes (which no font shows).
TEST(FormProgress, ShowsGbkNamesAsEveryListShowsThem)
{
    FormProgress progress(nullptr, 0);
    progress.begin(fileops::Work::Copy, 2);
    QThread::msleep(50);
    const QString gbkTest = filenames::toText(test::kGbkTest);
    const QString gbkChina = filenames::toText(test::kGbkChina);
    progress.file(0, "/a/" + gbkChina + "/" + gbkTest + ".dwg", "/a/" + gbkTest + "/");
    progress.bytes(50, 100);
    EXPECT_EQ(progress.fileLabel()->text(), QStringLiteral("测试.dwg"));
    EXPECT_EQ(progress.foldersLabel()->text(), QStringLiteral("从 “中国” 到 “测试”"));
    progress.end();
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

// The progress of a copy, shown by the window, whose 取消 the user presses
// while the first file's bytes are on their way.
class PressingCancel final : public fileops::Progress {
public:
    explicit PressingCancel(FormProgress &window) : m_window(window) {}
    void begin(fileops::Work work, int files) override { m_window.begin(work, files); }
    void file(int index, const QString &path, const QString &folder) override { m_window.file(index, path, folder); }
    void bytes(qint64 done, qint64 total) override
    {
        m_window.bytes(done, total);
        if (++m_calls == 1)
            m_window.cancelButton()->click();
    }
    bool cancelled() override { return m_window.cancelled(); }
    void end() override { m_window.end(); }

private:
    FormProgress &m_window;
    int m_calls = 0;
};

TEST(FormProgress, CancelStopsTheFileUnderWayAndLeavesItsTargetAsItWas)
{
    test::TestDir dir;
    // 3 GB with data at its start and end, replacing an older file.
    const qint64 size = qint64(3) << 30;
    const QString big = dir.path("src/big.dwg");
    QDir().mkpath(dir.path("src"));
    {
        QFile f(big);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.resize(size));
        ASSERT_TRUE(f.write("AC1018") == 6 && f.seek(size - 6) && f.write("AC1018") == 6);
    }
    const QString dst = dir.mkdir("dst");
    dir.write("dst/big.dwg", "old");
    const QString next = dir.write("src/next.dwg", "next");

    AppState state;
    state.ConnectionString = test::catalogueCopy(dir.path());
    FormProgress window(nullptr, 0);
    PressingCancel progress(window);
    const QList<fileops::FileOutcome> out = fileops::runTransfer(
        state, fileops::Transfer::PasteCopy, {{big, dst + "big.dwg", true}, {next, dst + "next.dwg", false}}, progress);
    ASSERT_EQ(out.size(), 2);
    EXPECT_TRUE(out[0].stopped());
    EXPECT_FALSE(out[1].started);
    EXPECT_FALSE(window.cancelButton()->isEnabled());
    EXPECT_EQ(test::readAll(dst + "big.dwg"), "old");
    EXPECT_EQ(QDir(dst).entryList(QDir::Files | QDir::Hidden), QStringList{"big.dwg"});
}

} // namespace
} // namespace sketra
