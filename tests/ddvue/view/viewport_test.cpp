// SPDX-License-Identifier: MIT
// The viewport's arithmetic: the centre pixel reads back the centre, fit
// shows all of the extents, zoom and window keep what they promise.

#include "ddvue/view/viewport.h"

#include <gtest/gtest.h>

namespace {

using ddvue::Viewport;

TEST(Viewport, FittedExtentsSitInTheViewWithTheirCentreAtTheCentrePixel)
{
    struct Case {
        QSize size;
        QRectF extents;
    };
    // The tighter axis sets the scale. The first case is 760 units each way in 800 by 600 pixels,
    // so height decides, at no more than 600/760 pixels a unit.
    const Case cases[] = {
        {{800, 600}, QRectF(QPointF(-90, -330), QPointF(670, 430))},
        {{800, 600}, QRectF(QPointF(0, 0), QPointF(1e6, 10))},   // wide and flat
        {{1600, 1000}, QRectF(QPointF(5, 5), QPointF(5.001, 9))}, // tall and narrow
        {{801, 599}, QRectF(QPointF(-1, -1), QPointF(1, 1))},    // odd sizes
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size.width());
        Viewport v(c.size, {}, 1);
        v.fit(c.extents);
        const QPointF centre = v.toDrawing(QPointF(c.size.width() / 2.0, c.size.height() / 2.0));
        // The centre may be off by one pixel, which is 1 / scale units. In the flat case the scale
        // is at most 0.0008, so that is 1250 units or more.
        EXPECT_NEAR(centre.x(), c.extents.center().x(), 1 / v.scale());
        EXPECT_NEAR(centre.y(), c.extents.center().y(), 1 / v.scale());
        const QRectF visible = v.visible();
        EXPECT_TRUE(visible.contains(c.extents)) << visible.width() << " " << c.extents.width();
    }
}

TEST(Viewport, DrawingYRunsUpAndPixelsMapBack)
{
    Viewport v(QSize(200, 100), QPointF(10, 20), 2);
    EXPECT_EQ(v.toPixel(QPointF(10, 20)), QPointF(100, 50));
    EXPECT_EQ(v.toPixel(QPointF(10, 21)), QPointF(100, 48));
    EXPECT_EQ(v.transform().map(QPointF(13, 20)), v.toPixel(QPointF(13, 20)));
    const QPointF p(37.25, -4.5);
    EXPECT_NEAR(v.toDrawing(v.toPixel(p)).x(), p.x(), 1e-9);
    EXPECT_NEAR(v.toDrawing(v.toPixel(p)).y(), p.y(), 1e-9);
}

TEST(Viewport, ZoomKeepsTheCentreAndWindowShowsWhatWasUnderIt)
{
    Viewport v(QSize(800, 600), QPointF(0, 0), 1);
    v.zoom(1.5);
    EXPECT_EQ(v.centre(), QPointF(0, 0));
    EXPECT_DOUBLE_EQ(v.scale(), 1.5);
    v.zoom(0);      // nonsense factors change nothing
    v.zoom(-2);
    EXPECT_DOUBLE_EQ(v.scale(), 1.5);

    const QRectF window(100, 100, 200, 150);
    // The pixel window's bottom left has the lower drawing y, so these corners give a rectangle of
    // positive height. At scale 1.5 it runs from about (-200, 33.3) to (-66.7, 133.3).
    const QRectF before(v.toDrawing(window.bottomLeft()), v.toDrawing(window.topRight()));
    v.zoomToWindow(window);
    EXPECT_TRUE(v.visible().adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(before));
    // The 200 by 150 window has the view's own 4:3 shape, so its width fills the view; another
    // shape would leave room on one axis.
    EXPECT_NEAR(v.visible().width(), before.width(), 1e-9); // as large as the view allows
}

TEST(Viewport, PanMovesThePictureWithTheHand)
{
    Viewport v(QSize(800, 600), QPointF(0, 0), 2);
    const QPointF spot(10, 10);
    const QPointF before = v.toPixel(spot);
    v.pan(QPointF(30, -20));
    // Steps are in pixels: the spot goes from (420, 280) to (450, 260), which puts the centre at
    // (-15, -10).
    EXPECT_EQ(v.toPixel(spot), before + QPointF(30, -20));
}

} // namespace
