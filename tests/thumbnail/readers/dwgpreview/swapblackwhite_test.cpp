// SPDX-License-Identifier: MIT
// Black and white exchanged for a black ground.

#include "thumbnail/readers/dwgpreview/swapblackwhite.h"

#include "dwgfixture.h"

#include <gtest/gtest.h>

namespace {

using thumbnail::dwgpreview::swapBlackWhite;
namespace fx = sketra::test::dwg;

// Passes small previews through swapBlackWhite and compares pixels before and after. In a picture
// with a colour table black and white trade places and other colours stay, but white is kept when
// the table has no black to trade with. Pictures of other depths come back with the same colours.
// Both constants are opaque, to match what QImage::pixel returns for opaque colours.
constexpr QRgb white = 0xFFFFFFFF, black = 0xFF000000;

TEST(SwapBlackWhite, BlackLinesOnWhiteBecomeWhiteLinesOnBlack)
{
    const QImage preview = fx::linesOnWhite(40, 30);
    // A deep copy, so that a change made in place to the preview's pixels or table shows in the
    // last check instead of altering both.
    const QImage before = preview.copy();
    const QImage drawn = swapBlackWhite(preview);
    ASSERT_EQ(drawn.size(), preview.size());
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) {
            const QRgb was = preview.pixel(x, y);
            const QRgb now = drawn.pixel(x, y);
            if (was == white)
                ASSERT_EQ(now, black) << x << "," << y;
            else if (was == black)
                ASSERT_EQ(now, white) << x << "," << y;
            else
                ASSERT_EQ(now, was) << x << "," << y; // red and grey keep theirs
        }
    EXPECT_EQ(preview, before);
}

TEST(SwapBlackWhite, WithoutABlackEntryWhiteStays)
{
    QImage preview(4, 1, QImage::Format_Indexed8);
    preview.setColorTable({qRgb(255, 255, 255), qRgb(255, 0, 0)});
    preview.fill(0);
    preview.setPixel(1, 0, 1);
    const QImage drawn = swapBlackWhite(preview);
    EXPECT_EQ(drawn.pixel(0, 0), white);
    EXPECT_EQ(drawn.pixel(1, 0), 0xFFFF0000u);
}

TEST(SwapBlackWhite, TheFourthByteOfAnEntryDoesNotCount)
{
    QImage preview(2, 1, QImage::Format_Indexed8);
    // The alpha values differ from each other and from opaque, so a comparison of whole entries
    // would find neither black nor white.
    preview.setColorTable({qRgba(0, 0, 0, 0x12), qRgba(255, 255, 255, 0x34)});
    preview.setPixel(0, 0, 0);
    preview.setPixel(1, 0, 1);
    const QImage drawn = swapBlackWhite(preview);
    // qRgb rebuilds the colour as opaque, which leaves the alpha of the result out of the check.
    EXPECT_EQ(qRgb(qRed(drawn.pixel(0, 0)), qGreen(drawn.pixel(0, 0)), qBlue(drawn.pixel(0, 0))), white);
    EXPECT_EQ(qRgb(qRed(drawn.pixel(1, 0)), qGreen(drawn.pixel(1, 0)), qBlue(drawn.pixel(1, 0))), black);
}

// A preview without a colour table is drawn as it is, not as a black square.
TEST(SwapBlackWhite, OtherDepthsAreDrawnUnchanged)
{
    QImage preview(3, 2, QImage::Format_RGB32);
    preview.fill(white);
    preview.setPixel(1, 1, black);
    const QImage drawn = swapBlackWhite(preview);
    // Converted first because QImage compares formats as well, and the result may come in another
    // one.
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32), preview);
}

} // namespace
