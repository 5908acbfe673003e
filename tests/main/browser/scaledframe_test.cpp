// SPDX-License-Identifier: MIT
// The scaled frame "skbk.tmp" made from "skbk.bmp" for the thumbnail side.

#include "main/browser/scaledframe.h"

#include "platform/filenames/filenames.h"
#include "rawnames.h"
#include "testenv.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sketra {
namespace {

using sketra::test::TestDir;
using sketra::test::readAll;

// A 100 × 100 frame of our own: a dark border around a light middle.
QImage frame100()
{
    QImage f(100, 100, QImage::Format_RGB32);
    f.fill(QColor(240, 240, 240));
    for (int i = 0; i < 100; ++i)
        for (int e : {0, 1, 98, 99}) {
            f.setPixel(i, e, qRgb(20, 40, 60));
            f.setPixel(e, i, qRgb(20, 40, 60));
        }
    return f;
}

QByteArray bmp24(const QImage &image)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&b, "BMP");
    return bytes;
}

// Also in a program folder named in GBK (程序), whose files are reached by
// the folder's bytes: never in the folder of its U+FFFD spelling.
TEST(ScaledFrame, EachSideGetsItsSquare)
{
    struct Case {
        int thumbWidth;
        int side;
        bool gbkFolder = false;
    };
    for (const Case c : {Case{40, 60}, Case{80, 100}, Case{130, 150}, Case{90, 110}, Case{40, 60, true},
                         Case{80, 100, true}}) {
        SCOPED_TRACE(c.thumbWidth);
        SCOPED_TRACE(c.gbkFolder ? "GBK folder" : "");
        TestDir dir;
        const QString folder = c.gbkFolder ? dir.mkdir(test::textOf(test::kGbkProgram)) : dir.path();
        const QByteArray decoy = QFile::encodeName(dir.path()) + test::decoyOf(test::kGbkProgram);
        if (c.gbkFolder)
            ASSERT_EQ(::mkdir(decoy.constData(), 0755), 0);
        const QByteArray frame = bmp24(frame100());
        dir.write(folder.mid(dir.path().size()) + "skbk.bmp", frame);
        ASSERT_EQ(makeScaledFrame(folder, c.thumbWidth), FrameResult::Made);
        const QByteArray made = test::contentOf(filenames::encodeName(folder) + "skbk.tmp");
        if (c.gbkFolder)
            EXPECT_FALSE(test::there(decoy + "/skbk.tmp"));
        ASSERT_GE(made.size(), 54);
        EXPECT_EQ(made.left(2), "BM");
        EXPECT_EQ(qFromLittleEndian<quint32>(made.constData() + 14), 40u); // header size
        EXPECT_EQ(qFromLittleEndian<quint16>(made.constData() + 28), 24u); // bits per pixel
        const QImage image = QImage::fromData(made);
        EXPECT_EQ(image.size(), QSize(c.side, c.side));
        // The border stays a border at every side, the middle stays light.
        EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(20, 40, 60));
        EXPECT_EQ(QColor(image.pixel(c.side - 1, c.side / 2)), QColor(20, 40, 60));
        EXPECT_EQ(QColor(image.pixel(c.side / 2, c.side / 2)), QColor(240, 240, 240));
        if (c.thumbWidth == 80) {
            EXPECT_EQ(made, frame);
        }
    }
}

TEST(ScaledFrame, TheSide80IsAByteCopyOfAnyFrame)
{
    TestDir dir;
    // Whatever the shipped file holds, the 100-pixel frame is that file.
    const QByteArray odd = bmp24(frame100().scaled(64, 64));
    dir.write("skbk.bmp", odd);
    ASSERT_EQ(makeScaledFrame(dir.path(), 80), FrameResult::Made);
    EXPECT_EQ(readAll(dir.path("skbk.tmp")), odd);
    // Any other side reads it as 100 × 100 first.
    ASSERT_EQ(makeScaledFrame(dir.path(), 40), FrameResult::Made);
    EXPECT_EQ(QImage::fromData(readAll(dir.path("skbk.tmp"))).size(), QSize(60, 60));
}

// A later start finds the frame as it should be and leaves that file as it
// is; a new side, or a frame not as it should be, is made again.
TEST(ScaledFrame, AFrameAlreadyAsItShouldBeIsLeftAsItIs)
{
    TestDir dir;
    dir.write("skbk.bmp", bmp24(frame100()));
    const auto inode = [&] {
        struct stat st{};
        return ::stat(QFile::encodeName(dir.path("skbk.tmp")).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    for (const int width : {40, 80}) {
        SCOPED_TRACE(width);
        ASSERT_EQ(makeScaledFrame(dir.path(), width), FrameResult::Made);
        const QByteArray made = readAll(dir.path("skbk.tmp"));
        const ino_t first = inode();
        ASSERT_EQ(makeScaledFrame(dir.path(), width), FrameResult::Made);
        EXPECT_EQ(inode(), first);
        // Damaged meanwhile, or cut short: made again.
        QByteArray damaged = made;
        damaged[made.size() / 2] = char(~damaged[made.size() / 2]);
        for (const QByteArray &bad : {damaged, made.left(made.size() - 1)}) {
            dir.write("skbk.tmp", bad);
            ASSERT_EQ(makeScaledFrame(dir.path(), width), FrameResult::Made);
            EXPECT_EQ(readAll(dir.path("skbk.tmp")), made);
        }
    }
}

TEST(ScaledFrame, WithoutTheFrameNothingIsMade)
{
    TestDir dir;
    EXPECT_EQ(makeScaledFrame(dir.path(), 80), FrameResult::NoFrame);
    EXPECT_EQ(makeScaledFrame(dir.path(), 40), FrameResult::NoFrame);
    EXPECT_FALSE(QFile::exists(dir.path("skbk.tmp")));
}

TEST(ScaledFrame, BadFramesAndFoldersFailWithoutAHalfFile)
{
    {
        // A pipe under the frame's name is never opened: it would block.
        TestDir dir;
        ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path("skbk.bmp")).constData(), 0600), 0);
        EXPECT_EQ(makeScaledFrame(dir.path(), 80), FrameResult::Failed);
        EXPECT_FALSE(QFile::exists(dir.path("skbk.tmp")));
    }
    {
        // Not a picture: nothing to stretch, and the old frame stays.
        TestDir dir;
        dir.write("skbk.bmp", "BM not really");
        dir.write("skbk.tmp", "old");
        EXPECT_EQ(makeScaledFrame(dir.path(), 40), FrameResult::Failed);
        EXPECT_EQ(readAll(dir.path("skbk.tmp")), "old");
    }
    {
        // A folder that cannot hold the file.
        TestDir dir;
        const QString file = dir.write("file");
        EXPECT_EQ(makeScaledFrame(file + "/sub/", 80), FrameResult::NoFrame);
        dir.write("app/skbk.bmp", bmp24(frame100()));
        dir.mkdir("app/skbk.tmp"); // a folder in the way of the file
        EXPECT_EQ(makeScaledFrame(dir.path("app/"), 40), FrameResult::Failed);
    }
}

} // namespace
} // namespace sketra
