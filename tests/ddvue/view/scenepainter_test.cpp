// SPDX-License-Identifier: MIT
// What the view paints: construction lines and rays from a drawing cross
// every view without changing its extents, and a fill still covers the
// strokes drawn before it when strokes are drawn together; a mirrored text
// hangs below its baseline; a text too small to read still marks where it
// runs.

#include "ddvue/dxf/dxfreader.h"
#include "ddvue/view/scenepainter.h"

#include "dxfmaker.h"
#include "testenv.h"

#include <QFile>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

namespace dxf = sketra::test::dxf;

QImage paint(const ddvue::Drawing &drawing, const ddvue::Viewport &view)
{
    QImage image(view.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    ddvue::ScenePainter scene;
    scene.paint(painter, drawing, view);
    return image;
}

bool inked(const QImage &image, int x, int y) { return image.pixel(x, y) != qRgb(255, 255, 255); }

TEST(ScenePainter, LinesWithoutEndCrossEveryViewAndLeaveTheExtentsAlone)
{
    dxf::Maker m;
    m.line({0, 0}, {10, 10})
        .unbounded("XLINE", {5, 5}, {1, 0})   // across, at half height
        .unbounded("RAY", {2, 10}, {0, 1})    // up from the top edge
        .unbounded("XLINE", {0, 0}, {0, 0});  // no direction: nothing to draw
    sketra::test::TestDir dir;
    const ddvue::DxfRead read = ddvue::readDxf(QFile::encodeName(dir.write("d.dxf", m.bytes())));
    ASSERT_TRUE(read.drawing) << read.error.toStdString();
    const ddvue::Drawing &d = *read.drawing;
    EXPECT_EQ(d.extents(), QRectF(0, 0, 10, 10));
    EXPECT_EQ(d.unbounded().size(), 2u);
    EXPECT_EQ(read.skipped, 1);

    for (const double zoom : {1.0, 0.001, 50.0}) {
        SCOPED_TRACE(zoom);
        ddvue::Viewport view(QSize(200, 200), {}, 1);
        view.fit(d.extents());
        view.zoom(zoom);
        const QImage image = paint(d, view);
        // The construction line from edge to edge, whatever the zoom.
        const int row = int(view.toPixel({5, 5}).y());
        EXPECT_TRUE(inked(image, 0, row));
        EXPECT_TRUE(inked(image, 199, row));
        // The ray above its base point only.
        const QPointF base = view.toPixel({2, 10});
        const int column = int(base.x());
        if (column >= 0 && column < 200) {
            EXPECT_TRUE(inked(image, column, 0));
            if (base.y() + 5 < 199) {
                EXPECT_FALSE(inked(image, column, 199));
            }
        }
    }
}

TEST(ScenePainter, AFillCoversTheStrokesDrawnBeforeIt)
{
    ddvue::Drawing d;
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), green = qRgb(0, 160, 0);
    d.addPolyline(std::vector<QPointF>{{0, 5}, {10, 5}}, red);
    d.addPolygon({{{2, 2}, {8, 2}, {8, 8}, {2, 8}}}, blue);
    d.addPolyline(std::vector<QPointF>{{5, 0}, {5, 10}}, green);
    d.addPolyline(std::vector<QPointF>{{0, 1}, {10, 1}}, red);
    d.finish();
    ddvue::Viewport view(QSize(100, 100), {}, 1);
    view.fit(d.extents());
    const QImage image = paint(d, view);
    const auto at = [&](QPointF p) {
        const QPointF q = view.toPixel(p);
        return image.pixel(int(q.x()), int(q.y()));
    };
    EXPECT_EQ(at({1, 5}), red);    // the red line, outside the fill
    EXPECT_EQ(at({3, 5}), blue);   // covered by the fill drawn after it
    EXPECT_EQ(at({5, 3}), green);  // drawn after the fill, on top of it
    EXPECT_EQ(at({3, 1}), red);
}

// A CJK character of an SHX style with a big font is drawn in its square
// cell: as wide and as high as the text, resting on the baseline; the
// letters after it start at the cell's end.
TEST(ScenePainter, CjkCharactersFillTheSquareCellsOfTheirStyle)
{
    for (const bool square : {true, false}) {
        SCOPED_TRACE(square);
        ddvue::Drawing d;
        ddvue::TextItem text;
        text.text = QStringLiteral("房间A");
        text.height = 10;
        text.face = {square ? ddvue::FaceKind::BigFont : ddvue::FaceKind::Standard, 0};
        d.addText(text, qRgb(0, 0, 0));
        d.addPoint({-10, -10}, qRgb(255, 255, 255));
        d.addPoint({50, 20}, qRgb(255, 255, 255));
        d.finish();
        ddvue::Viewport view(QSize(600, 300), {}, 1);
        view.fit(QRectF(-10, -10, 60, 30));
        const QImage image = paint(d, view);
        // The ink's box, in drawing units.
        QRectF ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    const QPointF p = view.toDrawing(QPointF(x + 0.5, y + 0.5));
                    ink |= QRectF(p, QSizeF(1e-9, 1e-9));
                }
        const double cell = 10 * ddvue::cjkAdvance(text.face);
        const double a = 10 * ddvue::advanceOf(u"A");
        EXPECT_GE(ink.left(), -0.5);
        EXPECT_NEAR(ink.right(), 2 * cell + a, 0.2 * 10);
        if (square) {
            EXPECT_GE(ink.top(), -0.5);    // on the baseline
            EXPECT_LE(ink.bottom(), 10.5); // no higher than the text
            EXPECT_GE(ink.bottom(), 8);
        } else {
            EXPECT_GT(ink.bottom(), 10.5); // a TrueType em's ideographs reach above the capitals
        }
    }
}

// Strokes go straight into a picture the view owns; into any other (here a
// 24-bit one) through the painter. Both show the same lines, to a pixel, and
// neither writes outside the painter's clip.
TEST(ScenePainter, StrokesWrittenStraightIntoThePictureMatchThePaintersOwn)
{
    sketra::test::TestDir dir;
    const ddvue::DxfRead read =
        ddvue::readDxf(QFile::encodeName(dir.write("d.dxf", dxf::manyEntities(2000, 1000))));
    ASSERT_TRUE(read.drawing);
    ddvue::Viewport view(QSize(300, 200), {}, 1);
    view.fit(read.drawing->extents());
    view.zoom(1.7);
    const QImage straight = paint(*read.drawing, view);
    QImage painted(view.size(), QImage::Format_RGB888);
    {
        QPainter painter(&painted);
        ddvue::ScenePainter().paint(painter, *read.drawing, view);
    }
    const auto near = [](const QImage &image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.rect().contains(x + dx, y + dy) && inked(image, x + dx, y + dy))
                    return true;
        return false;
    };
    int ink = 0, unmatched = 0;
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x) {
            if (inked(straight, x, y)) {
                ++ink;
                unmatched += !near(painted, x, y);
            }
            if (inked(painted, x, y))
                unmatched += !near(straight, x, y);
        }
    ASSERT_GT(ink, 2000);
    EXPECT_LT(unmatched, ink / 100);

    // Inside a clip, nothing outside it changes.
    QImage clipped(view.size(), QImage::Format_RGB32);
    clipped.fill(qRgb(1, 2, 3));
    const QRect strip(40, 30, 100, 50);
    {
        QPainter painter(&clipped);
        painter.setClipRect(strip);
        ddvue::ScenePainter().paint(painter, *read.drawing, view, strip);
    }
    int outside = 0, inside = 0;
    for (int y = 0; y < clipped.height(); ++y)
        for (int x = 0; x < clipped.width(); ++x) {
            if (strip.contains(x, y))
                inside += clipped.pixel(x, y) == straight.pixel(x, y);
            else
                outside += clipped.pixel(x, y) != qRgb(1, 2, 3);
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, strip.width() * strip.height() * 95 / 100);
}

} // namespace

// A text mirrored about its baseline hangs below it, in the picture, in the
// drawing's extents and through the reader's hand-over alike.
TEST(ScenePainter, AMirroredTextHangsBelowItsBaseline)
{
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        ddvue::TextItem text;
        text.text = QStringLiteral("TTTT");
        text.height = 10;
        text.mirrored = mirrored;
        ddvue::Drawing drawn;
        drawn.addText(text, qRgb(0, 0, 0));
        drawn.finish();
        const std::optional<ddvue::Drawing> d = ddvue::Drawing::deserialise(drawn.serialise());
        ASSERT_TRUE(d);
        ASSERT_EQ(d->size(), 1u);
        EXPECT_EQ(d->textOf(d->entities()[0]).mirrored, mirrored);
        const QRectF box = d->extents();
        EXPECT_NEAR(mirrored ? -box.top() : box.bottom(), 10, 1e-9);
        EXPECT_LE(mirrored ? box.bottom() : -box.top(), 3.5);

        ddvue::Viewport view(QSize(200, 200), {}, 1);
        view.fit(QRectF(-10, -30, 60, 60));
        const QImage image = paint(*d, view);
        const int baseline = int(view.toPixel({0, 0}).y());
        int above = 0, below = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (inked(image, x, y))
                    ++(y < baseline ? above : below);
        EXPECT_GT(above + below, 50);
        // "T" has no part below its baseline: no ink on the other side.
        EXPECT_EQ(mirrored ? above : below, 0);
    }
}

namespace {

// A label of a table seen whole is a pixel or two high: a CAD program still
// shows a mark where it runs, and so does the view.
TEST(ScenePainter, ATextTooSmallToReadStillMarksWhereItRuns)
{
    for (const double pixels : {1.0, 1.9, 4.0}) {
        SCOPED_TRACE(pixels);
        ddvue::Drawing d;
        ddvue::TextItem text;
        text.text = QStringLiteral("LABEL TEXT");
        text.height = 1;
        text.position = {0, 0};
        d.addText(text, qRgb(0, 0, 0));
        d.finish();
        // One drawing unit, the text's height, is `pixels` pixels.
        const ddvue::Viewport view(QSize(400, 400), {}, pixels);
        const QImage image = paint(d, view);
        const QPointF from = view.toPixel({0, 0});
        const QPointF to = view.toPixel({text.height * 5, text.height});
        int ink = 0;
        for (int y = int(to.y()) - 1; y <= int(from.y()) + 1; ++y)
            for (int x = int(from.x()); x <= int(to.x()); ++x)
                ink += inked(image, x, y);
        EXPECT_GT(ink, 0);
    }
}

// Plain fills go straight into a picture the view owns, as the painter
// fills them into any other (here a 24-bit one): the same pixels, those
// whose centres lie inside, with holes where rings cross themselves.
TEST(ScenePainter, FillsWrittenStraightIntoThePictureMatchThePaintersOwn)
{
    ddvue::Drawing d;
    QRandomGenerator random(7);
    for (int i = 0; i < 300; ++i) {
        const QPointF at(random.bounded(100.0), random.bounded(80.0));
        std::vector<QPointF> ring;
        const int corners = 3 + random.bounded(6);
        for (int k = 0; k < corners; ++k)
            ring.push_back(at + QPointF(random.bounded(30.0) - 15, random.bounded(30.0) - 15));
        d.addPolygon({ring}, qRgb(random.bounded(200), random.bounded(200), random.bounded(200)));
    }
    d.finish();
    ddvue::Viewport view(QSize(300, 200), {}, 1);
    view.fit(d.extents());
    view.zoom(1.3);
    const QImage straight = paint(d, view);
    QImage painted(view.size(), QImage::Format_RGB888);
    {
        QPainter painter(&painted);
        ddvue::ScenePainter().paint(painter, d, view);
    }
    int differing = 0, ink = 0;
    for (int y = 0; y < straight.height(); ++y)
        for (int x = 0; x < straight.width(); ++x) {
            ink += inked(straight, x, y);
            differing += straight.pixel(x, y) != painted.pixel(x, y);
        }
    ASSERT_GT(ink, 300 * 200 / 2);
    EXPECT_LT(differing, 300 * 200 / 500);
}

// The band of a wide polyline seen from so far that it is thinner than a
// pixel is not filled: its outline marks it whole, where a fill of pixel
// centres leaves it broken or gone.
TEST(ScenePainter, AFillThinnerThanAPixelStillMarksItsWholeLength)
{
    for (const bool straightIntoThePicture : {true, false}) {
        SCOPED_TRACE(straightIntoThePicture);
        ddvue::Drawing d;
        // 0.4 units wide, along a slope, between pixel centres.
        d.addPolygon({{{0, 10.1}, {100, 40.1}, {100, 40.5}, {0, 10.5}}}, qRgb(0, 0, 255));
        d.finish();
        const ddvue::Viewport view(QSize(120, 60), QPointF(50, 25), 1);
        QImage image(view.size(), straightIntoThePicture ? QImage::Format_RGB32 : QImage::Format_RGB888);
        {
            QPainter painter(&image);
            ddvue::ScenePainter().paint(painter, d, view);
        }
        for (int x = int(view.toPixel({1, 0}).x()); x < int(view.toPixel({99, 0}).x()); ++x) {
            int ink = 0;
            for (int y = 0; y < image.height(); ++y)
                ink += inked(image, x, y);
            EXPECT_GT(ink, 0) << "column " << x;
        }
    }
}

// A text in a TrueType face is drawn in the room its face measures, which
// is what the reader wrapped it by: its ink runs from its start to the end
// of its last cell or letter.
TEST(ScenePainter, TrueTypeTextsAreDrawnInTheRoomTheyAreMeasuredBy)
{
    const struct {
        const char *name;
        ddvue::TextFace face;
        QString text;
    } cases[] = {
        {"仿宋", ddvue::faceOfFamily(u"仿宋"), QStringLiteral("1.井下A")},
        {"Arial", ddvue::faceOfFamily(u"Arial"), QStringLiteral("图层：TestLayer1")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.face.kind, ddvue::FaceKind::Standard);
        ddvue::Drawing d;
        ddvue::TextItem text;
        text.text = c.text;
        text.height = 10;
        text.face = c.face;
        d.addText(text, qRgb(0, 0, 0));
        d.finish();
        const double width = 10 * ddvue::advanceOf(c.text, false, c.face);
        ddvue::Viewport view(QSize(800, 100), {}, 1);
        view.fit(QRectF(-10, -10, width + 20, 30));
        const QImage image = paint(d, view);
        double left = 1e9, right = -1e9;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128) {
                    const double at = view.toDrawing(QPointF(x + 0.5, y + 0.5)).x();
                    left = std::min(left, at);
                    right = std::max(right, at);
                }
        EXPECT_GE(left, -0.5);
        EXPECT_LE(left, 2.0);
        EXPECT_NEAR(right, width - 10 * ddvue::bearingAfter(c.text, false, c.face), 0.15 * 10);
    }
}

} // namespace
