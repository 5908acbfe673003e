// SPDX-License-Identifier: MIT
// File-type icons from the MIME database and the icon theme.

#include "thumbnail/readers/icon/fileicon.h"

#include "testenv.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace thumbnail;
using namespace thumbnail::icon;
using sketra::test::TestDir;

// Checks how a file's type becomes an icon: first the list of icon names to try, then the drawn
// image, then the size chosen for a frame. Types come from the name, from the bytes when the name
// says nothing, or from the kind of file for folders and pipes. The path need not exist for a name
// to be found.
TEST(FileIcon, TheTypeNamesTheIcon)
{
    TestDir dir;
    // Opening a pipe for reading waits until a writer comes, so a probe that opened this one would
    // hang the test.
    const QString fifo = dir.path("pipe.dwg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        const char *first; // the first name tried
    };
    const std::vector<Case> cases = {
        {dir.write("a.txt", "hello"), "text-plain"},
        {dir.write("A.TXT", "hello"), "text-plain"},
        {dir.write("noextension", "plain words\n"), "text-plain"},       // by its bytes
        {dir.write("pic", QByteArray("\x89PNG\r\n\x1a\n", 8)), "image-png"},
        {dir.mkdir("folder"), "inode-directory"},
        {fifo, "inode-fifo"},                                             // never opened
        {dir.path("gone.txt"), "text-plain"},                             // by its name alone
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const QStringList names = iconNames(Probe::of(c.path));
        ASSERT_FALSE(names.isEmpty());
        EXPECT_EQ(names.front(), c.first);
        // Something is always there to fall back on.
        EXPECT_TRUE(names.contains("unknown") && names.contains("text-x-generic"));
    }
}

TEST(FileIcon, DrawnOnWhiteAtTheAskedSize)
{
    TestDir dir;
    const Probe text = Probe::of(dir.write("a.txt", "hello"));
    for (int size : {32, 16}) {
        SCOPED_TRACE(size);
        const IconImage icon = fileIcon(text, size);
        ASSERT_EQ(icon.status, IconImage::Status::Drawn);
        ASSERT_EQ(icon.image.size(), QSize(size, size));
        EXPECT_FALSE(icon.image.hasAlphaChannel());
        bool white = false, drawn = false;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                (icon.image.pixel(x, y) == qRgb(255, 255, 255) ? white : drawn) = true;
        EXPECT_TRUE(white && drawn);
    }
    EXPECT_NE(fileIcon(Probe::of(dir.mkdir("f")), 32).image, fileIcon(text, 32).image);
}

TEST(FileIcon, TheFramesSizeChoosesLargeOrSmall)
{
    TestDir dir;
    const Probe text = Probe::of(dir.write("a.txt", "hello"));
    struct Case {
        int w, h, size;
    };
    // Both sides must be over 32 pixels for the large icon: 33 × 33 gets 32, but 32 × 80 gets 16
    // despite its height. The icon is not enlarged to fill a 200 × 200 frame.
    for (const Case &c : std::vector<Case>{{80, 80, 32}, {33, 33, 32}, {32, 80, 16}, {30, 100, 16}, {200, 200, 32}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const ReadResult r = readThumbnail(ReadRequest{text, c.w, c.h});
        ASSERT_TRUE(r.rendered);
        EXPECT_EQ(r.image.size(), QSize(c.size, c.size));
    }
}

} // namespace
