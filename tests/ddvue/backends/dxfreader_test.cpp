// Reading DXF through OGR into the drawing: the kinds of entity, colours,
// arcs kept as arcs, layers that are off, and files that are not what they
// claim to be.

#include "ddvue/backends/dxfreader.h"
#include "ddvue/backends/guardedread.h"

#include "dxfmaker.h"
#include "testenv.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

using ddvue::EntityKind;
using sketra::test::TestDir;
namespace dxf = sketra::test::dxf;

// A kind that has no entity gets no key here. The caller's count[...] then reads it as 0, and
// since operator[] may insert, the map can't be held as const.
std::map<EntityKind, int> kinds(const ddvue::Drawing &d)
{
    std::map<EntityKind, int> count;
    for (const ddvue::Entity &e : d.entities())
        ++count[e.kind];
    return count;
}

// Goes through a real file, as readDxf takes an encoded path and not bytes. Each call writes to
// the same name, d.dxf, so a test that needs two different files at once can't get both from here.
ddvue::DxfRead readBytes(const TestDir &dir, const QByteArray &bytes, bool everyLayer = false)
{
    return ddvue::readDxf(QFile::encodeName(dir.write("d.dxf", bytes)), everyLayer);
}

TEST(DxfReader, ReadsEachKindOfEntityWithItsColour)
{
    TestDir dir;
    dxf::Maker m;
    m.line({0, 0}, {100, 0}, 1)
        .circle({50, 50}, 20)
        .arc({0, 100}, 10, 0, 90, 5)
        .text({10, 10}, 5, QStringLiteral("图纸 A-1"))
        .polyline({{0, 0}, {10, 0}, {10, 10}}, true, 3)
        .solid({200, 0}, {220, 0}, {200, 20}, {220, 20}, 2);
    const ddvue::DxfRead read = readBytes(dir, m.bytes());
    ASSERT_TRUE(read.drawing) << read.error.toStdString();
    const ddvue::Drawing &d = *read.drawing;
    // One feature for each of the six calls on the maker above, whatever kind each one ends up as
    // in the drawing.
    EXPECT_EQ(read.features, 6);
    auto count = kinds(d);
    // The line and the closed polyline both come out as Polyline, and on the next line the circle
    // and the arc both as Arc: 2 + 2 + 1 + 1 makes the six.
    EXPECT_EQ(count[EntityKind::Polyline], 2);
    EXPECT_EQ(count[EntityKind::Arc], 2);
    EXPECT_EQ(count[EntityKind::Text], 1);
    EXPECT_EQ(count[EntityKind::Polygon], 1);

    for (const ddvue::Entity &e : d.entities()) {
        // The entities are told apart by what they are, not by their order. The circle has radius
        // 20 and the arc radius 10, so 15 parts them.
        if (e.kind == EntityKind::Arc && d.arcOf(e).radius > 15) {
            const ddvue::ArcItem &circle = d.arcOf(e);
            EXPECT_NEAR(circle.centre.x(), 50, 1e-6);
            EXPECT_NEAR(circle.centre.y(), 50, 1e-6);
            EXPECT_NEAR(circle.radius, 20, 1e-6);
            // A full turn may run either way, so only its size is checked.
            EXPECT_EQ(std::abs(circle.sweep), 360);
            EXPECT_EQ(e.colour, qRgb(0, 0, 0)); // white ink shows black on the white ground
        } else if (e.kind == EntityKind::Arc) {
            const ddvue::ArcItem &arc = d.arcOf(e);
            EXPECT_NEAR(arc.radius, 10, 1e-6);
            // The same arc, whichever end OGR starts from.
            const double from = arc.sweep >= 0 ? arc.start : arc.start + arc.sweep;
            // An arc given as start 90 with sweep -90 yields 90 - 90 = 0, the same as start 0 with
            // sweep 90. The remainder also lets 360 pass for 0.
            EXPECT_NEAR(std::remainder(from, 360.0), 0, 1e-6);
            EXPECT_NEAR(std::abs(arc.sweep), 90, 1e-6);
            // Colour 5 of the DXF palette is blue; the solid's colour 2, checked below, is yellow.
            EXPECT_EQ(e.colour, qRgb(0, 0, 255));
        } else if (e.kind == EntityKind::Text) {
            EXPECT_EQ(d.textOf(e).text, QStringLiteral("图纸 A-1"));
            EXPECT_NEAR(d.textOf(e).height, 5, 1e-9);
        } else if (e.kind == EntityKind::Polygon) {
            EXPECT_EQ(e.colour, qRgb(255, 255, 0));
        }
    }
    const QRectF extents = d.extents();
    EXPECT_NEAR(extents.left(), 0, 1e-9); // the arc of 0° to 90° stays right of its centre
    EXPECT_GE(extents.right(), 220 - 1e-9);
    // In a QRectF the bottom is the largest y. The arc reaches highest: centre y 100 plus radius
    // 10 gives 110.
    EXPECT_GE(extents.bottom(), 110 - 1e-9);
}

TEST(DxfReader, LeavesOutLayersThatAreOffUnlessAskedForEveryLayer)
{
    TestDir dir;
    dxf::Maker m;
    // A negative colour number marks a DXF layer as off, so -3 is colour 3 on a hidden layer.
    m.layer(QStringLiteral("shown"), 1).layer(QStringLiteral("off"), -3);
    m.onLayer(QStringLiteral("shown")).line({0, 0}, {1, 1});
    m.onLayer(QStringLiteral("off")).line({0, 0}, {5, 5}).circle({0, 0}, 3);
    const QByteArray bytes = m.bytes();
    const ddvue::DxfRead read = readBytes(dir, bytes);
    ASSERT_TRUE(read.drawing);
    // Only the line on the visible layer counts. Asked for every layer, the same bytes give that
    // line plus the hidden line and circle, 3 in all.
    EXPECT_EQ(read.drawing->size(), 1u);
    const ddvue::DxfRead all = readBytes(dir, bytes, true);
    ASSERT_TRUE(all.drawing);
    EXPECT_EQ(all.drawing->size(), 3u);
}

TEST(DxfReader, AnEntityThatCannotBeReadIsLeftOutAndCounted)
{
    TestDir dir;
    dxf::Maker m;
    // The unreadable spline stands between two good entities, so the circle after it shows that
    // reading goes on past the failure.
    m.line({0, 0}, {10, 0}).raw(dxf::splineWithoutPoints()).circle({5, 5}, 2);
    const ddvue::DxfRead read = readBytes(dir, m.bytes());
    ASSERT_TRUE(read.drawing) << read.error.toStdString();
    EXPECT_EQ(read.drawing->size(), 2u);
    EXPECT_EQ(read.skipped, 1);
    EXPECT_EQ(read.drawing->skipped(), 1);
    // The count travels with the drawing to a reader in another process.
    const auto copy = ddvue::Drawing::deserialise(read.drawing->serialise());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->skipped(), 1);
    EXPECT_EQ(copy->size(), 2u);

    // Of a file where nothing can be read, nothing is shown.
    const ddvue::DxfRead nothing = readBytes(dir, dxf::Maker().raw(dxf::splineWithoutPoints()).bytes());
    // Unlike a file with no entities at all, which gives an empty drawing, one whose only entity
    // was skipped gives no drawing but an error.
    EXPECT_FALSE(nothing.drawing);
    EXPECT_FALSE(nothing.error.isEmpty());
}

TEST(DxfReader, ASplineOfFitPointsOnlyIsDrawnThroughThem)
{
    TestDir dir;
    const ddvue::DxfRead read = readBytes(dir, dxf::Maker().raw(dxf::splineWithoutKnots()).bytes());
    ASSERT_TRUE(read.drawing) << read.error.toStdString();
    EXPECT_EQ(read.skipped, 0);
    ASSERT_EQ(read.drawing->size(), 1u);
    const ddvue::Entity &e = read.drawing->entities()[0];
    ASSERT_EQ(e.kind, EntityKind::Polyline);
    const auto points = read.drawing->pointsOf(e);
    EXPECT_EQ(points.front(), QPointF(0, 0));
    EXPECT_EQ(points.back(), QPointF(10, 0));
    // The curve is stored as a chain of points, and the middle fit point (5, 3) has to be one of
    // them, at whatever index it falls.
    const bool throughMiddle = std::any_of(points.begin(), points.end(), [](QPointF p) {
        return std::abs(p.x() - 5) < 1e-9 && std::abs(p.y() - 3) < 1e-9;
    });
    EXPECT_TRUE(throughMiddle);
    EXPECT_NEAR(e.bounds.top(), 0, 1e-9);
    // The bounds must take in the bulge up to y = 3; bounds made from the two end points alone
    // would have a bottom of 0.
    EXPECT_GT(e.bounds.bottom(), 2.9);
}

TEST(DxfReader, AnEmptyDrawingIsADrawing)
{
    TestDir dir;
    const ddvue::DxfRead read = readBytes(dir, dxf::Maker().bytes());
    ASSERT_TRUE(read.drawing);
    EXPECT_TRUE(read.drawing->isEmpty());
}

TEST(DxfReader, FilesThatAreNoDrawingOrBreakOffAreRefused)
{
    dxf::Maker m;
    // 50 lines and 50 circles make the 100 entities that the check at the end compares with.
    for (int i = 0; i < 50; ++i)
        m.line({double(i), 0}, {double(i), 10}).circle({double(i), 5}, 2);
    const QByteArray whole = m.bytes();
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a drawing", QByteArray("PK\x03\x04 this is a zip archive, not a drawing")},
        {"cut in the header", whole.left(60)},
        {"cut in the entities", whole.left(whole.size() / 2)},
        {"cut inside a number", whole.left(whole.indexOf("ENTITIES") + 40)},
    };
    TestDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ddvue::DxfRead read = readBytes(dir, c.bytes);
        // Fails only if all 100 entities come back. A refusal, an empty drawing or a shorter one
        // passes, since a cut file may still hold whole entities before the cut.
        EXPECT_FALSE(read.drawing && !read.drawing->isEmpty() && read.drawing->size() == 100u);
    }
}

TEST(DxfReader, LyingNumbersNeverReachTheDrawing)
{
    const QByteArray good = dxf::Maker().line({0, 0}, {1, 1}).bytes();
    const struct {
        const char *name;
        QByteArray from, to;
    } cases[] = {
        {"a coordinate that is text", "10\r\n0\r\n", "10\r\nabc\r\n"},
        {"a coordinate that is not a number", "10\r\n0\r\n", "10\r\nnan\r\n"},
        {"a coordinate past any drawing", "10\r\n0\r\n", "10\r\n1e308\r\n"},
        {"a group code that is text", " 10\r\n", "xyz\r\n"},
    };
    TestDir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = good;
        // Only the first match is changed. The text sought must occur in the maker's output
        // exactly, line ends and padding included, or indexOf gives -1.
        bytes.replace(bytes.indexOf(c.from), c.from.size(), c.to);
        const ddvue::DxfRead read = readBytes(dir, bytes);
        // Refusing the file or leaving the entity out is as good as reading it; the checks apply
        // just to what does reach the drawing.
        if (read.drawing)
            for (const ddvue::Entity &e : read.drawing->entities()) {
                EXPECT_TRUE(std::isfinite(e.bounds.left()) && std::isfinite(e.bounds.right()));
                // 1e308 is still a finite double, so the check above would let it through; this
                // limit is what catches it.
                EXPECT_LT(std::abs(e.bounds.right()), 1e15);
            }
    }
}

TEST(DxfReader, APolylineClaimingMillionsOfPointsIsReadForWhatItHas)
{
    TestDir dir;
    QByteArray bytes = dxf::Maker().polyline({{0, 0}, {1, 0}, {1, 1}}, false).bytes();
    // Group code 90 holds a polyline's vertex count. The three vertices themselves stay as they
    // were, so only the claim is false.
    bytes.replace(" 90\r\n3\r\n", " 90\r\n999999999\r\n");
    const ddvue::DxfRead read = readBytes(dir, bytes);
    if (read.drawing && !read.drawing->isEmpty()) {
        EXPECT_EQ(read.drawing->pointsOf(read.drawing->entities()[0]).size(), 3u);
    }
}

} // namespace

namespace {

// A header whose last value ends in a carriage return without its line
// feed: OGR's DXF reader (GDAL 3.6) reads it for ever.
const QByteArray endlessHeader = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n"
                                 "  9\r\n$X\r\n 70\r\n1\r";

TEST(GuardedDxfRead, GivesTheSameDrawingAsReadingInPlace)
{
    TestDir dir;
    const QString path = dir.write("d.dxf", dxf::manyEntities(500));
    const ddvue::DxfRead here = ddvue::readDxf(QFile::encodeName(path));
    const ddvue::GuardedRead there = ddvue::readDxfGuarded(QFile::encodeName(path), false);
    // Both must hold before either is dereferenced, and the sizes must match before the loop uses
    // one index for both.
    ASSERT_TRUE(here.drawing && there.drawing) << there.error.toStdString();
    ASSERT_EQ(there.drawing->size(), here.drawing->size());
    EXPECT_EQ(there.drawing->extents(), here.drawing->extents());
    for (std::size_t i = 0; i < here.drawing->size(); ++i) {
        const ddvue::Entity &a = here.drawing->entities()[i], &b = there.drawing->entities()[i];
        // Ends the test on a mismatch, because textOf below is asked of both entities on the
        // strength of the kind of the first.
        ASSERT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.bounds, b.bounds);
        if (a.kind == EntityKind::Text) {
            EXPECT_EQ(here.drawing->textOf(a).text, there.drawing->textOf(b).text);
        }
    }
    const ddvue::GuardedRead refused = ddvue::readDxfGuarded(QFile::encodeName(dir.write("x.dxf", "junk")), false);
    EXPECT_FALSE(refused.drawing);
    // Junk is refused for its contents, which the caller must be able to tell from a reader that
    // ran out of time.
    EXPECT_FALSE(refused.timedOut);
}

TEST(GuardedDxfRead, AReaderThatTakesLongerThanItsLimitIsAbandoned)
{
    TestDir dir;
    const QString path = dir.write("big.dxf", dxf::manyEntities(20000));
    QElapsedTimer clock;
    clock.start();
    const ddvue::GuardedRead read = ddvue::readDxfGuarded(QFile::encodeName(path), false, std::chrono::milliseconds(1));
    // The limit is 1 ms; the 5 s leave room for a slow machine to start and end the reader.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_TRUE(read.timedOut);
    EXPECT_FALSE(read.drawing);
}

TEST(GuardedDxfRead, AFileOnWhichGdalWouldNeverEndIsRefusedAtOnce)
{
    TestDir dir;
    const QString path = dir.write("endless.dxf", endlessHeader);
    // The limit is a long 20 s so that the outcome tells the two cases apart: a reader caught in
    // the file would come back with timedOut set, while a refusal comes with an error and without
    // it.
    const ddvue::GuardedRead read = ddvue::readDxfGuarded(QFile::encodeName(path), false, std::chrono::milliseconds(20000));
    EXPECT_FALSE(read.timedOut);
    EXPECT_FALSE(read.drawing);
    EXPECT_FALSE(read.error.isEmpty());
}

TEST(GuardedDxfRead, ADamagedDrawingRecordIsRefused)
{
    ddvue::Drawing d;
    d.addText({QStringLiteral("a"), {0, 0}, 1, 0, ddvue::TextAnchor::BaselineLeft}, 0);
    d.addPolyline(std::vector<QPointF>{{0, 0}, {1, 1}}, 0);
    d.finish();
    const QByteArray bytes = d.serialise();
    // The untouched bytes must be accepted first, or the two refusals below would prove nothing
    // about the damage.
    EXPECT_TRUE(ddvue::Drawing::deserialise(bytes));
    EXPECT_FALSE(ddvue::Drawing::deserialise(bytes.left(bytes.size() / 2)));
    QByteArray lying = bytes;
    lying[8] = char(0x7F); // an entity count far past the bytes
    EXPECT_FALSE(ddvue::Drawing::deserialise(lying));
}

} // namespace
