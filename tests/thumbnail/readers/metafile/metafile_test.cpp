// SPDX-License-Identifier: MIT
// Placeable metafiles played into an 8-bit picture of their proportions.

#include "thumbnail/readers/metafile/metafile.h"
#include "thumbnail/readers/metafile/player.h"

#include "dwgfixture.h"
#include "wmffixture.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace thumbnail;
using namespace thumbnail::metafile;
namespace fx = sketra::test::wmf;

QByteArray bitmapFile(const QByteArray &file, int W = 80, int H = 80)
{
    return wmfToBitmapFile(W, H, MemorySource(file));
}

// The picture of a BMP file image.
QImage pictureOf(const QByteArray &bmp)
{
    QImage image;
    image.loadFromData(bmp, "BMP");
    return image;
}

QImage played(const QByteArray &file, int W = 80, int H = 80) { return pictureOf(bitmapFile(file, W, H)); }

int count(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

TEST(Metafile, ThePictureTakesTheBoxsProportions)
{
    struct Case {
        QRect box;
        QSize frame;
        QSize expected;
    };
    const std::vector<Case> cases = {
        {{0, 0, 2000, 1000}, {80, 80}, {80, 40}}, {{0, 0, 1000, 2000}, {80, 80}, {40, 80}},
        {{0, 0, 500, 500}, {80, 80}, {80, 80}},   {{-300, -100, 300, 200}, {80, 80}, {80, 53}},
        {{0, 0, 3000, 1000}, {100, 50}, {100, 33}}, {{0, 0, 500, 500}, {30, 100}, {100, 100}},
    };
    for (const Case &c : cases) {
        const Bounds b{qint16(c.box.left()), qint16(c.box.top()), qint16(c.box.left() + c.box.width()),
                       qint16(c.box.top() + c.box.height())};
        EXPECT_EQ(pictureSize(b, c.frame.width(), c.frame.height()), c.expected) << c.box.width() << "x" << c.box.height();
    }
}

// Boxes with no inside: a zero side, and (mended) a right edge left of the
// left one or a bottom above the top, which would otherwise give a
// negative size.
TEST(Metafile, BoxesWithoutAnInsideAreRefused)
{
    const std::vector<Bounds> boxes = {
        {0, 0, 0, 100}, {0, 0, 100, 0}, {100, 0, 0, 100}, {0, 100, 100, 0}, {0, 0, 0, 0},
        {32767, 0, -32768, 100}, {0, 0, 2000, 1}, // 80 × 0: nothing to draw
    };
    for (const Bounds &b : boxes) {
        SCOPED_TRACE(testing::Message() << b.left << "," << b.top << "," << b.right << "," << b.bottom);
        EXPECT_TRUE(pictureSize(b, 80, 80).isEmpty());
        fx::File file;
        file.bounds = QRect(QPoint(b.left, b.top), QPoint(b.right - 1, b.bottom - 1));
        EXPECT_TRUE(bitmapFile(fx::filled(Qt::red, file)).isEmpty());
    }
}

TEST(Metafile, TheBitmapFileImageIsEightBitsWithAFullTable)
{
    const QByteArray bmp = bitmapFile(fx::filled(Qt::red));
    ASSERT_EQ(bmp.size(), 1078 + 80 * 40);
    auto u16 = [&](int at) { return qFromLittleEndian<quint16>(bmp.constData() + at); };
    auto u32 = [&](int at) { return qFromLittleEndian<quint32>(bmp.constData() + at); };
    EXPECT_EQ(bmp.left(2), "BM");
    EXPECT_EQ(u32(2), quint32(bmp.size()));
    EXPECT_EQ(u32(6), 0u);
    EXPECT_EQ(u32(10), 1078u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 80u);
    EXPECT_EQ(u32(22), 40u);
    EXPECT_EQ(u16(26), 1);
    EXPECT_EQ(u16(28), 8);
    EXPECT_EQ(u32(30), 0u);
    EXPECT_EQ(u32(34), 80u * 40u);
    EXPECT_EQ(u32(46), 256u);
    const QImage image = pictureOf(bmp);
    EXPECT_EQ(count(image, qRgb(255, 0, 0)), 80 * 40);

    // Rows are padded to whole words: 2000 × 1000 at 30 × 30 is 30 × 15.
    EXPECT_EQ(bitmapFile(fx::filled(Qt::red), 30, 30).size(), 1078 + 32 * 15);
}

// The window the records set is stretched over the whole picture; the
// ground is white.
TEST(Metafile, RecordsAreDrawnThroughTheWindow)
{
    const QByteArray leftHalf = fx::metafile(fx::window(0, 0, 2000, 1000) + fx::solidBrush(Qt::blue) + fx::select(0)
                                             + fx::pen(Qt::blue) + fx::select(1) + fx::rectangle(0, 0, 1000, 1000));
    const QImage image = played(leftHalf);
    ASSERT_EQ(image.size(), QSize(80, 40));
    EXPECT_EQ(image.pixel(10, 20) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(image.pixel(70, 20) & 0xFFFFFF, 0xFFFFFFu);

    // A window elsewhere, upside down: the same picture.
    const QByteArray flipped = fx::metafile(fx::window(-1000, 500, 2000, -1000) + fx::solidBrush(Qt::blue)
                                            + fx::select(0) + fx::pen(Qt::blue) + fx::select(1)
                                            + fx::rectangle(-1000, 500, 0, -500));
    EXPECT_EQ(played(flipped), image);
}

TEST(Metafile, ShapesLinesAndText)
{
    const QByteArray records =
        fx::window(0, 0, 2000, 1000) + fx::pen(Qt::black, 0) + fx::select(0) + fx::solidBrush(Qt::red) + fx::select(1)
        + fx::ellipse(0, 0, 500, 500) + fx::polygon({{1000, 0}, {1500, 0}, {1500, 500}}) + fx::nullBrush()
        + fx::select(2) + fx::rectangle(600, 600, 900, 900) + fx::moveTo(0, 990) + fx::lineTo(1990, 990)
        + fx::polyline({{1990, 0}, {1990, 990}}) + fx::textOut(1100, 600, "AB");
    const QImage image = played(fx::metafile(records));
    ASSERT_EQ(image.size(), QSize(80, 40));
    EXPECT_EQ(image.pixel(10, 10) & 0xFFFFFF, 0xFF0000u);  // inside the ellipse
    EXPECT_EQ(image.pixel(58, 5) & 0xFFFFFF, 0xFF0000u);   // inside the triangle
    EXPECT_EQ(image.pixel(30, 30) & 0xFFFFFF, 0xFFFFFFu);  // the rectangle is not filled
    EXPECT_EQ(image.pixel(24, 30) & 0xFFFFFF, 0u);         // but outlined
    EXPECT_EQ(image.pixel(40, 39) & 0xFFFFFF, 0u);         // the line along the bottom
    EXPECT_EQ(image.pixel(79, 20) & 0xFFFFFF, 0u);         // and the right edge
    int text = 0;                                          // "AB" in black
    for (int y = 24; y < 40; ++y)
        for (int x = 44; x < 70; ++x)
            text += (image.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(text, 4);
}

// Text on a transparent background leaves the ground around its letters
// as it was, also after a shape filled on an opaque one; on an opaque
// background the text's cell takes the background colour.
TEST(Metafile, TextBackgrounds)
{
    const QByteArray ground = fx::window(0, 0, 2000, 1000) + fx::solidBrush(Qt::red) + fx::select(0)
                            + fx::pen(Qt::red) + fx::select(1) + fx::rectangle(0, 0, 2000, 1000)
                            + fx::record(0x02FB, {-400, 0, 0, 0, 700, 0, 0, 0, 0}, "Sans") + fx::select(2);
    const QByteArray text = fx::textOut(200, 200, "HHHH");
    const QImage transparent = played(fx::metafile(ground + fx::record(0x0201, {0x00FF, 0x00FF}) + fx::record(0x0102, {1}) + text));
    const QImage opaque = played(fx::metafile(ground + fx::record(0x0201, {0x00FF, 0x00FF}) + fx::record(0x0102, {2}) + text));
    EXPECT_EQ(count(transparent, qRgb(255, 0, 0)) + count(transparent, qRgb(0, 0, 0)), 80 * 40); // no cell behind the letters
    EXPECT_GT(count(transparent, qRgb(0, 0, 0)), 4);
    EXPECT_GT(count(opaque, qRgb(255, 0, 255)), 4); // the cell, in the background colour
}

TEST(Metafile, BitmapsAreStretchedIntoPlace)
{
    QImage square(2, 2, QImage::Format_RGB32);
    square.fill(qRgb(0, 255, 0));
    const QByteArray packed = sketra::test::dwg::packedDib(square, 24);
    const QImage image = played(fx::metafile(fx::window(0, 0, 2000, 1000)
                                             + fx::stretchDib(QRect(1000, 0, 1000, 1000), packed, {2, 2})));
    EXPECT_EQ(image.pixel(60, 20) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(image.pixel(20, 20) & 0xFFFFFF, 0xFFFFFFu);
}

// Bitmaps stretched over sizes far beyond the picture, mirrored by the
// mapping or by the record, and clipped, are drawn where they show.
TEST(Metafile, BitmapsStretchedFarBeyondThePicture)
{
    QImage square(2, 2, QImage::Format_RGB32);
    square.fill(qRgb(0, 255, 0));
    const QByteArray packed = sketra::test::dwg::packedDib(square, 24);
    auto bitBlt = [&](int x, int y, int width, int height) {
        return fx::record(0x0940, {0x0020, 0x00CC, 0, 0, qint16(height), qint16(width), qint16(y), qint16(x)}, packed);
    };
    struct Case {
        const char *name;
        QByteArray records;
        int green; // pixels
    };
    const std::vector<Case> cases = {
        // Less than a pixel high, upside down: once drawn outside the picture.
        {"wide, flat, flipped", fx::window(-100, 100, 200, -136) + bitBlt(0, 0, 8194, 2), -1},
        {"wide, flipped, isotropic, clipped",
         fx::window(-100, 100, 200, -136) + fx::record(0x0103, {7}) + fx::record(0x020E, {50, 50})
             + fx::record(0x0416, {50, 50, -50, -50}) + bitBlt(0, 0, 8194, 2),
         -1},
        {"the whole window", fx::window(0, 0, 2000, 1000) + fx::stretchDib(QRect(0, 0, 2000, 1000), packed, {2, 2}),
         80 * 40},
        {"mirrored by the record", fx::window(0, 0, 2000, 1000) + fx::stretchDib(QRect(2000, 1000, -2000, -1000), packed, {2, 2}),
         80 * 40},
        {"far out", fx::window(0, 0, 2000, 1000) + fx::stretchDib(QRect(-32000, -32000, 32000, 32000), packed, {2, 2}), 0},
        {"huge scale", fx::window(0, 0, 1, 1) + bitBlt(-30000, -30000, 32000, 32000), 80 * 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = played(fx::metafile(c.records));
        ASSERT_EQ(image.size(), QSize(80, 40));
        if (c.green >= 0) {
            EXPECT_EQ(count(image, qRgb(0, 255, 0)), c.green);
        }
    }
}

// The object table has the header's number of entries: a full table makes
// no more objects, a deleted entry selects nothing.
TEST(Metafile, TheObjectTableKeepsItsSize)
{
    fx::File one;
    one.objects = 1;
    const QByteArray noSecond = fx::metafile(fx::window(0, 0, 2000, 1000) + fx::solidBrush(Qt::red)
                                                 + fx::solidBrush(Qt::blue) + fx::select(1) + fx::select(0)
                                                 + fx::rectangle(0, 0, 2000, 1000),
                                             one);
    EXPECT_EQ(count(played(noSecond), qRgb(255, 0, 0)), 78 * 38); // inside the black outline
    const QByteArray deleted = fx::metafile(fx::window(0, 0, 2000, 1000) + fx::solidBrush(Qt::red) + fx::remove(0)
                                            + fx::select(0) + fx::rectangle(0, 0, 2000, 1000));
    EXPECT_EQ(count(played(deleted), qRgb(255, 0, 0)), 0);
}

TEST(Metafile, FilesThatAreNotMetafilesWeDraw)
{
    QByteArray wrongType = fx::filled(Qt::red);
    qToLittleEndian<quint16>(3, wrongType.data() + 22);
    fx::File noPlaceable;
    noPlaceable.bounds.reset();
    struct Case {
        const char *name;
        QByteArray file;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"three bytes", "\xD7\xCD\xC6"},
        {"placeable header alone", fx::filled(Qt::red).left(22)},
        {"metafile header cut", fx::filled(Qt::red).left(30)},
        {"metafile of type 3", wrongType},
        {"no placeable header", fx::filled(Qt::red, noPlaceable)},
        {"cut before its last record", fx::filled(Qt::red).chopped(2)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(bitmapFile(c.file).isEmpty());
    }
    // Without a placeable header the metafile loads, but has no box to draw in.
    const auto loaded = loadPlaceableWmf(MemorySource(fx::filled(Qt::red, noPlaceable)));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->bounds.right, 0);
}

// (Mended) the size a metafile claims is held against the file before a
// byte is reserved for it.
TEST(Metafile, AClaimedSizeBeyondTheFileIsRefused)
{
    for (quint32 words : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000000u, 5u, 8u}) {
        SCOPED_TRACE(words);
        fx::File lying;
        lying.claimedWords = words;
        EXPECT_FALSE(loadPlaceableWmf(MemorySource(fx::filled(Qt::red, lying))));
    }
}

// Records that lie about their size end the playing; what was drawn before
// them stays.
TEST(Metafile, LyingRecordsStopThePlaying)
{
    const QByteArray before = fx::window(0, 0, 2000, 1000) + fx::solidBrush(Qt::red) + fx::select(0)
                            + fx::pen(Qt::red) + fx::select(1) + fx::rectangle(0, 0, 1000, 1000);
    const QByteArray after = fx::rectangle(1000, 0, 2000, 1000);
    QByteArray zero = fx::record(0x041B, {1000, 2000, 0, 1000});
    qToLittleEndian<quint32>(0, zero.data());
    QByteArray huge = zero;
    qToLittleEndian<quint32>(0x7FFFFFFF, huge.data());
    const QByteArray polygonBeyond = fx::record(0x0324, {30000, 0, 0, 10, 10});
    const QByteArray polyPolygonBeyond = fx::record(0x0538, {2, 3, 30000, 0, 0, 5, 5, 9, 9});
    const QByteArray textBeyond = fx::record(0x0521, {3000, 0x4141, 10, 10});
    const QByteArray extTextBeyond = fx::record(0x0A32, {10, 10, 3000, 0, 0x4141});
    const QByteArray restoreNothing = fx::record(0x0127, {-5}) + fx::record(0x0127, {7});
    const QByteArray badSelect = fx::select(9999) + fx::remove(-1);
    struct Case {
        const char *name;
        QByteArray middle;
        int red; // pixels of the right half that are red
    };
    const std::vector<Case> cases = {
        {"size 0", zero, 0},
        {"size past the end", huge, 0},
        {"polygon of more points than the record", polygonBeyond, 1600},
        {"poly-polygon of more points than the record", polyPolygonBeyond, 1600},
        {"text longer than the record", textBeyond, 1600},
        {"ext text longer than the record", extTextBeyond, 1600},
        {"restoring states never saved", restoreNothing, 1600},
        {"objects that are not there", badSelect, 1600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = played(fx::metafile(before + c.middle + after));
        ASSERT_EQ(image.size(), QSize(80, 40));
        EXPECT_EQ(count(image.copy(0, 0, 40, 40), qRgb(255, 0, 0)), 1600);
        EXPECT_EQ(count(image.copy(40, 0, 40, 40), qRgb(255, 0, 0)), c.red);
    }
}

// A file that asks for more text than a thumbnail could show is drawn as far
// as the player's allowance goes, and no further.
TEST(Metafile, TextBeyondTheAllowanceIsNotDrawn)
{
    QByteArray records = fx::window(0, 0, 2000, 1000)
                       + fx::record(0x02FB, {-400, 0, 0, 0, 700, 0, 0, 0, 0}, "Sans") + fx::select(0);
    const QByteArray line(1024, 'H'); // the allowance is spent to the last character
    for (qint64 drawn = 0; drawn < maxCharacters; drawn += line.size())
        records += fx::textOut(0, 0, line); // all in the top left corner
    const QByteArray last = fx::textOut(1000, 600, "HHHH");
    const QImage within = played(fx::metafile(fx::window(0, 0, 2000, 1000)
                                              + fx::record(0x02FB, {-400, 0, 0, 0, 700, 0, 0, 0, 0}, "Sans")
                                              + fx::select(0) + last));
    const QImage beyond = played(fx::metafile(records + last));
    EXPECT_GT(count(within.copy(40, 20, 40, 20), qRgb(0, 0, 0)), 4);
    EXPECT_EQ(count(beyond.copy(40, 20, 40, 20), qRgb(0, 0, 0)), 0);
    EXPECT_GT(count(beyond.copy(0, 0, 40, 20), qRgb(0, 0, 0)), 4);
}

TEST(Metafile, SavedStatesAreCapped)
{
    QByteArray records = fx::window(0, 0, 2000, 1000);
    for (int i = 0; i < maxSavedStates + 50; ++i)
        records += fx::record(0x001E, {});
    records += fx::solidBrush(Qt::red) + fx::select(0) + fx::record(0x0127, {-1}) + fx::rectangle(0, 0, 2000, 1000);
    // The brush selected after the saves is undone by the restore.
    EXPECT_EQ(count(played(fx::metafile(records)), qRgb(255, 0, 0)), 0);
}

} // namespace
