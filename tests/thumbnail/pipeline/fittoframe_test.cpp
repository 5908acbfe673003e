// SPDX-License-Identifier: MIT
// Fitting an image into the frame: shrunk to fit, never enlarged, centred.

#include "thumbnail/pipeline/areascale.h"
#include "thumbnail/pipeline/fittoframe.h"

#include "dwgfixture.h"

#include <QPainter>

#include <string>

#include <gtest/gtest.h>

namespace {

using namespace thumbnail;

TEST(FitToFrame, Placement)
{
    struct Case {
        QSize image;
        QSize frame;
        QRect expected;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {{300, 200}, {80, 80},  {0, 13, 80, 53}},   // 300 ÷ 200 = 1 ≥ 80 ÷ 80 = 1: full width
        {{150, 200}, {80, 80},  {10, 0, 60, 80}},   // full height
        {{40, 30},   {80, 80},  {20, 25, 40, 30}},  // not enlarged
        {{80, 80},   {80, 80},  {0, 0, 80, 80}},
        {{100, 100}, {80, 80},  {0, 0, 80, 80}},    // square frame: full width exactly when w ≥ h
        {{99, 100},  {80, 80},  {0, 0, 79, 80}},    //   (99 ÷ 100 = 0 < 1: full height)
        {{150, 100}, {100, 60}, {0, -3, 100, 66}},  // truncated quotients: cut at top and bottom
        {{32, 32},   {80, 80},  {24, 24, 32, 32}},  // an icon
        {{16, 16},   {30, 100}, {7, 42, 16, 16}},
        {{184, 78},  {80, 80},  {0, 23, 80, 33}},   // a drawing's preview
        {{184, 97},  {200, 200}, {8, 51, 184, 97}}, // the preview pane
        {{1, 5000},  {80, 80},  {40, 0, 0, 80}},    // a sliver: nothing left of it
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.image.width() << "x" << c.image.height() << " in " << c.frame.width()
                                        << "x" << c.frame.height());
        EXPECT_EQ(placement(c.image, c.frame.width(), c.frame.height()), c.expected);
    }
}

TEST(FitToFrame, TheRestOfTheFrameIsTheBackground)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    const QColor ground(0, 128, 0);
    const QImage frame = fitToFrame(image, 80, 80, ground);
    ASSERT_EQ(frame.size(), QSize(80, 80));
    const QRect place(20, 25, 40, 30);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(frame.pixel(x, y), place.contains(x, y) ? qRgb(255, 0, 0) : ground.rgb()) << x << "," << y;
}

TEST(FitToFrame, AnEmptyImageGivesAPlainFrame)
{
    const QImage frame = fitToFrame(QImage(), 30, 20, QColor(1, 2, 3));
    ASSERT_EQ(frame.size(), QSize(30, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(frame.pixel(x, y), qRgb(1, 2, 3));
}

TEST(FitToFrame, ShrunkPicturesKeepTheirColours)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 255));
    const QImage frame = fitToFrame(image, 80, 80, Qt::white);
    EXPECT_EQ(frame.pixel(40, 12), qRgb(255, 255, 255));
    EXPECT_EQ(frame.pixel(40, 40), qRgb(0, 0, 255));
    EXPECT_EQ(frame.pixel(40, 66), qRgb(255, 255, 255));
}

// Pictures to shrink: a drawing's preview (a ground and lines on it); the
// same with lines through its first pixel, so that the first pixel is no
// ground; and grain of every index, which has no ground at all.
enum class Kind { Drawing, DrawnCorner, Grain };

QImage pictureOf(Kind kind, QSize size)
{
    QImage picture = sketra::test::dwg::drawingPreview(size);
    if (kind == Kind::DrawnCorner) {
        for (int x = 0; x < size.width() / 2; ++x)
            picture.setPixel(x, 0, 5);
        for (int y = 0; y < size.height(); ++y)
            picture.setPixel(0, y, 9);
    } else if (kind == Kind::Grain) {
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, uint((x * 7 + y * 13 + x * y) % 256));
    }
    return picture;
}

// The worst difference of any colour of any pixel.
int worstDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

// `picture` smoothly scaled into `place` over a frame of `ground`, by the
// toolkit.
QImage smoothScaleOf(const QImage &picture, QSize frame, const QRect &place, QRgb ground)
{
    QImage expected(frame, QImage::Format_RGB32);
    expected.fill(ground);
    QPainter painter(&expected);
    painter.drawImage(place.topLeft(), picture.convertToFormat(QImage::Format_RGB32)
                                           .scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return expected;
}

// A picture to fit into a frame, and how it is told in a failure.
struct Case {
    QSize image;
    QSize frame;
    QImage::Format format = QImage::Format_Indexed8;
    Kind kind = Kind::Drawing;
};

std::string nameOf(const Case &c)
{
    return (QStringLiteral("%1x%2 in %3x%4 format %5 kind %6")
                .arg(c.image.width()).arg(c.image.height()).arg(c.frame.width()).arg(c.frame.height())
                .arg(int(c.format)).arg(int(c.kind)))
        .toStdString();
}

// The preview goes straight from its colour table into the frame (and a
// full-colour picture straight from its pixels); it looks as the smooth
// scale of the same picture in full colour does (the two averages differ
// only in their rounding), whether it has a ground or not.
TEST(FitToFrame, EightBitPreviewsLookAsASmoothScaleOfThem)
{
    for (const Case &c : {Case{{184, 97}, {80, 80}}, Case{{184, 97}, {40, 40}}, Case{{150, 100}, {100, 60}},
                          Case{{97, 184}, {130, 130}}, Case{{40, 30}, {80, 80}}, Case{{90, 70}, {100, 60}},
                          Case{{512, 512}, {80, 80}}, Case{{9000, 30}, {80, 80}},
                          // rows narrower than sixteen pixels, and rows whose last sixteen cross a word
                          Case{{12, 40}, {10, 20}}, Case{{71, 50}, {40, 40}}, Case{{130, 60}, {50, 50}},
                          Case{{71, 50}, {40, 40}, QImage::Format_Indexed8, Kind::DrawnCorner},
                          Case{{184, 97}, {80, 80}, QImage::Format_RGB32}, Case{{9000, 30}, {80, 80}, QImage::Format_RGB32},
                          Case{{184, 97}, {80, 80}, QImage::Format_Indexed8, Kind::DrawnCorner},
                          Case{{184, 97}, {80, 80}, QImage::Format_RGB32, Kind::DrawnCorner},
                          Case{{184, 97}, {80, 80}, QImage::Format_Indexed8, Kind::Grain},
                          Case{{184, 97}, {80, 80}, QImage::Format_RGB32, Kind::Grain}}) {
        SCOPED_TRACE(nameOf(c));
        const QImage picture = pictureOf(c.kind, c.image).convertToFormat(c.format);
        const QRect place = placement(c.image, c.frame.width(), c.frame.height());
        const QImage frame = fitToFrame(picture, c.frame.width(), c.frame.height(), QColor(0, 128, 0));
        ASSERT_EQ(frame.size(), c.frame);
        EXPECT_LE(worstDifference(frame, smoothScaleOf(picture, c.frame, place, qRgb(0, 128, 0))), 2);
    }
}

// A picture whose rows come bottom row first (as a bitmap stores them, and
// as a drawing's preview is read without a copy) gives the very frame the
// same picture the right way up gives, whichever way it is drawn: shrunk on
// its ground or in general, unscaled, stretched, over the background.
TEST(FitToFrame, RowsStoredBottomUpGiveTheSameFrame)
{
    for (const Case &c : {Case{{184, 97}, {80, 80}}, Case{{184, 97}, {80, 80}, QImage::Format_Indexed8, Kind::DrawnCorner},
                          Case{{184, 97}, {80, 80}, QImage::Format_Indexed8, Kind::Grain},
                          Case{{184, 97}, {80, 80}, QImage::Format_RGB32}, Case{{40, 30}, {80, 80}},
                          Case{{90, 70}, {100, 60}}, Case{{184, 97}, {80, 80}, QImage::Format_ARGB32}}) {
        SCOPED_TRACE(nameOf(c));
        QImage picture = pictureOf(c.kind, c.image).convertToFormat(c.format);
        if (c.format == QImage::Format_ARGB32)
            picture.setPixel(3, 3, qRgba(255, 0, 0, 128));
        const QImage upright = fitToFrame(picture, c.frame.width(), c.frame.height(), QColor(0, 128, 0));
        const QImage stored = picture.mirrored();
        EXPECT_EQ(fitToFrame(stored, c.frame.width(), c.frame.height(), QColor(0, 128, 0), true), upright);
    }
}

// A place reaching beyond the frame on any side: what falls inside is the
// smooth scale's, the rest of the frame is left as it was; twice in a row,
// as a page's frames are made one after another.
TEST(ShrinkInto, APlaceBeyondTheFrameIsCutAtItsEdges)
{
    for (const Kind kind : {Kind::Drawing, Kind::DrawnCorner, Kind::Grain}) {
        for (const QRect &place : {QRect(-20, -5, 80, 42), QRect(10, 8, 80, 42), QRect(-30, 3, 120, 20)}) {
            SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " place " << place.x() << "," << place.y());
            const QImage picture = pictureOf(kind, QSize(184, 97));
            for (int time = 0; time < 2; ++time) {
                QImage frame(50, 30, QImage::Format_BGR888);
                frame.fill(qRgb(0, 128, 0));
                ASSERT_TRUE(shrinkInto(frame, picture, place));
                EXPECT_LE(worstDifference(frame, smoothScaleOf(picture, frame.size(), place, qRgb(0, 128, 0))), 2);
            }
        }
    }
}

} // namespace

namespace {

TEST(FitToFrame, TransparencyShowsTheBackground)
{
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            image.setPixel(x, y, qRgba(255, 0, 0, 255));
    const QImage frame = thumbnail::fitToFrame(image, 80, 80, QColor(0, 0, 255));
    EXPECT_EQ(frame.pixel(20, 40), qRgb(255, 0, 0));
    EXPECT_EQ(frame.pixel(60, 40), qRgb(0, 0, 255)); // the transparent half
    EXPECT_EQ(frame.pixel(40, 5), qRgb(0, 0, 255));  // outside the picture
}

} // namespace
