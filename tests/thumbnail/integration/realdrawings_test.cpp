// SPDX-License-Identifier: MIT
// The previews of drawings written by CAD programs (../shared/fixtures/dwg).

#include "thumbnail/pipeline/thumbnailer.h"
#include "thumbnail/readers/dwgpreview/dwgpreview.h"

#include "pictures.h"
#include "testenv.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using namespace thumbnail;
using sketra::test::TestDir;
namespace pic = sketra::test::pictures;

// Runs real drawings through the preview reader and then the whole thumbnail path. The first test
// checks each preview's kind, pixel format and width, and the second checks where chosen previews
// land in an 80 × 80 frame. Both skip when the fixture folder is not available, which an empty
// path signals; otherwise the path ends in a slash so that file names can be appended directly.
QString drawings()
{
    const QString root = sketra::test::fixturesDir();
    return root.isEmpty() || !QDir(root + "/dwg").exists() ? QString() : root + "/dwg/";
}

TEST(RealDrawings, EveryPreviewIsAnEightBitPicture)
{
    const QString folder = drawings();
    if (folder.isEmpty())
        GTEST_SKIP() << "no fixture drawings";
    const QStringList names = QDir(folder).entryList({"*.dwg"}, QDir::Files);
    // An empty folder must fail here, or the loop would run zero times and the test would pass
    // without checking a drawing.
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const auto file = FileSource::openRegular(folder + name);
        ASSERT_TRUE(file);
        const auto preview = dwgpreview::readDwgPreview(*file);
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->kind, dwgpreview::Preview::Kind::Bitmap);
        EXPECT_EQ(preview->image.format(), QImage::Format_Indexed8);
        EXPECT_EQ(preview->image.width(), 184);
    }
}

// An 80 × 80 thumbnail: the preview at full width, centred, the rest the
// background.
TEST(RealDrawings, ThumbnailsAreFittedPreviews)
{
    const QString folder = drawings();
    if (folder.isEmpty())
        GTEST_SKIP() << "no fixture drawings";
    struct Case {
        const char *name;
        int top, height; // of the preview in the frame
    };
    // Height is 80 × h ÷ 184 rounded down, and top is half of what remains. For 184 × 78 that is
    // 33 rows, leaving 47, so the preview starts at row 23.
    const std::vector<Case> cases = {
        {"ACAD_r2000_libereco.dwg", 23, 33}, // 184 × 78
        {"r2000_1arc.dwg", 21, 38},          // 184 × 88
        {"r2000_4solids.dwg", 19, 42},       // 184 × 97
        {"ACAD_r2004_sample.dwg", 23, 33},
    };
    LastError last;
    Thumbnailer thumbnailer(last);
    // Green marks the background, so the test relies on the previews having no pure green at the
    // sampled points.
    const QColor green(0, 255, 0);
    thumbnailer.setGround(green);
    TestDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.path(QString::fromLatin1(c.name) + ".bmp");
        ASSERT_TRUE(thumbnailer.getThumbNail(folder + c.name, out, 80, 80, 0));
        const QImage image = pic::readBmp(out);
        ASSERT_EQ(image.size(), QSize(80, 80));
        for (int y = 0; y < 80; ++y) {
            const bool inside = y >= c.top && y < c.top + c.height;
            // Columns 0 and 79 show that the preview spans the full width; rows outside it must be
            // green at all three points.
            for (int x : {0, 40, 79})
                ASSERT_EQ(image.pixel(x, y) != green.rgb(), inside) << x << "," << y;
        }
    }
}

} // namespace
