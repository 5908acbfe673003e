// SPDX-License-Identifier: MIT
// Re-encoding the control's BMP in the other output formats.

#include "thumbnail/converter/convert.h"
#include "thumbnail/output/bmpfile.h"
#include "thumbnail/pipeline/formatname.h"
#include "thumbnail/readers/raster/raster.h"

#include "pictures.h"
#include "testenv.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using namespace thumbnail;
using namespace thumbnail::converter;
using sketra::test::TestDir;
using sketra::test::readAll;
namespace pic = sketra::test::pictures;

// Writes an 80 × 80 picture with the control's own BMP encoder, converts that file to each
// numbered format and judges the result by its leading bytes. Targa has no such bytes and is
// decoded again instead. The remaining tests cover the output's folders and inputs that cannot be
// read, telling a folder failure apart from a conversion failure.
QString bmpFile(const TestDir &dir)
{
    return dir.write("in.bmp", encodeBmp24(pic::quartered(80, 80)));
}

TEST(Convert, EachFormatIsWrittenInItsOwnKind)
{
    struct Case {
        qint32 format;
        QByteArray leading; // what the written file begins with
    };
    // The expected bytes hold no zero, because a QByteArray made from a plain literal stops at the
    // first one; for TIFF that leaves "II*" without the zero that follows it.
    const std::vector<Case> cases = {
        {1, "BM"}, // DIB: a whole bitmap file, its file header first
        {2, "GIF8"},
        {3, "\xFF\xD8\xFF"},
        {4, "\xFF\xD8\xFF"},
        {5, "\x0A"},
        {6, "\x89PNG"},
        {7, "P6"},
        {8, "8BPS"},
        {10, "II*"},
        {11, "II*"},
    };
    TestDir dir;
    const QString in = bmpFile(dir);
    for (const Case &c : cases) {
        SCOPED_TRACE(formatName(c.format).toStdString());
        // The name has no extension, so the format can only come from the name passed to the
        // converter.
        const QString out = dir.path("out" + QString::number(c.format));
        ASSERT_EQ(convertBmpToFormat(in, out, formatName(c.format)), ConvertStatus::Written);
        EXPECT_TRUE(readAll(out).startsWith(c.leading));
    }
    // Targa carries no signature: it reads back as the picture.
    const QString tga = dir.path("out.tga");
    ASSERT_EQ(convertBmpToFormat(in, tga, formatName(9)), ConvertStatus::Written);
    // The decoder is told the format by name. The 100 × 100 limit is larger than the picture, so
    // 80 × 80 also shows that it is not enlarged.
    EXPECT_EQ(raster::decodeScaled(readAll(tga), "TGA", {100, 100}).size(), QSize(80, 80));
}

TEST(Convert, MakesTheOutputsFolders)
{
    TestDir dir;
    const QString out = dir.path("a/b/c/out.png");
    ASSERT_EQ(convertBmpToFormat(bmpFile(dir), out, "PNG"), ConvertStatus::Written);
    EXPECT_TRUE(QFileInfo(out).isFile());
}

TEST(Convert, AFolderThatCannotBeMadeIsSaidSo)
{
    TestDir dir;
    const QString blocker = dir.write("file", "x");
    // A regular file stands where a parent folder is needed, so the path cannot be created.
    EXPECT_EQ(convertBmpToFormat(bmpFile(dir), blocker + "/sub/out.png", "PNG"), ConvertStatus::FolderFailed);
}

TEST(Convert, AnInputThatIsNoBmpWritesNothing)
{
    TestDir dir;
    const QString in = dir.write("in.bmp", "not a bitmap");
    EXPECT_EQ(convertBmpToFormat(in, dir.path("out.png"), "PNG"), ConvertStatus::Failed);
    EXPECT_EQ(convertBmpToFormat(dir.path("none.bmp"), dir.path("out.png"), "PNG"), ConvertStatus::Failed);
    // Both failed conversions aimed at this one path, so a single check covers the two.
    EXPECT_FALSE(QFileInfo::exists(dir.path("out.png")));
}

} // namespace
