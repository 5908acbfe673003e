// SPDX-License-Identifier: MIT
// The control as the viewer window and the conversion dialog use it:
// operations by dispatch identifier where the caller relies on them, the
// drawings of the shared fixtures, saves and print, events to a sink.

#include "ddvue/control/ddvuectrl.h"
#include "ddvue/errors.h"

#include "controlhost.h"
#include "dxfmaker.h"
#include "testenv.h"
#include "viewertest.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPrinter>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace {

using ddvue::CDDVueCtrl;
using ddvue::Failure;
using sketra::test::TestDir;
namespace viewer = sketra::test::viewer;
namespace dxf = sketra::test::dxf;

using viewer::Control;

// Counts through GDAL directly, so the check doesn't rest on the control's own reader. A file that
// can't be opened gives -1, and two unreadable files would therefore compare equal. Callers also
// pin the count to a known or positive number.
qint64 featureCount(const QString &dxfPath)
{
    // GDAL opens a file only with a registered driver. Registering just the DXF one is enough
    // here, and repeating it on each call does no harm.
    RegisterOGRDXF();
    std::unique_ptr<GDALDataset> ds(GDALDataset::Open(QFile::encodeName(dxfPath).constData(), GDAL_OF_VECTOR));
    if (!ds)
        return -1;
    qint64 n = 0;
    // TRUE makes OGR scan the layer where it has no ready count, so the sum is exact.
    for (OGRLayer *layer : ds->GetLayers())
        n += layer->GetFeatureCount(TRUE);
    return n;
}

// Five entities, one of each kind: line, circle, arc, text and closed polyline. The feature count
// in the DXF save test depends on that number, so adding an entity here means changing it there.
// The Chinese text puts non-ASCII characters through the loads and saves.
QString madeDrawing(const TestDir &dir)
{
    dxf::Maker m;
    m.line({-50, -20}, {150, 80}, 1).circle({0, 0}, 10).arc({100, 0}, 20, 30, 200, 3);
    m.text({0, 50}, 6, QStringLiteral("总图 1:100")).polyline({{0, 0}, {40, 0}, {40, 30}, {0, 30}}, true, 5);
    return dir.write("made.dxf", m.bytes());
}

TEST(Control, EveryFixtureDrawingDrawsSomething)
{
    const QStringList drawings = viewer::fixtureDrawings();
    if (drawings.isEmpty() || !viewer::helperPresent())
        GTEST_SKIP() << "no fixtures or no helper";
    TestDir dir;
    Control c;
    // One control takes all the drawings in turn, so each load also has to replace what the
    // previous one left, whether a drawing or a preview.
    for (const QString &path : drawings) {
        SCOPED_TRACE(path.toStdString());
        c.call(1, {path});
        // A drawing the helper cannot convert is shown by its own preview,
        // and the load says that it failed.
        if (com::failed(c.last)) {
            EXPECT_TRUE(c.failedWith(Failure::DwgNotConverted)) << c.error.description.toStdString();
            EXPECT_TRUE(c->document().hasPreview());
        } else {
            EXPECT_TRUE(c->document().hasDrawing());
        }
        const QString bmp = dir.path(QFileInfo(path).completeBaseName() + ".bmp");
        c.call(36, {bmp});
        ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
        const QImage image(bmp);
        // The saved picture has the size of the view, 800 by 600. The coordinate tests take pixel
        // (400, 300) as the centre for the same reason.
        EXPECT_EQ(image.size(), QSize(800, 600));
        EXPECT_GT(viewer::inkPixels(image), 100);
    }
}

TEST(Control, AMadeDrawingAtItsExtentsReadsItsCentreAtTheCentrePixel)
{
    TestDir dir;
    Control c;
    c.call(1, {madeDrawing(dir)});
    ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
    // Zooms away first, so that fitting to the extents has a changed view to correct.
    c.call(8, {1.5});
    c.call(42, {qint16(2)});
    const QRectF extents = c->document().extents();
    // The first two values are the pixel, half of 800 and half of 600. The last two are
    // placeholders that the call overwrites with drawing coordinates, which is why a named vector
    // is passed and read afterwards.
    std::vector<com::Variant> args{400.0, 300.0, 0.0, 0.0};
    EXPECT_TRUE(c.call(37, args).toBool());
    // The scale is pixels per drawing unit, so its inverse is the width of one pixel in the
    // drawing. The centre may be off by that much and no more.
    const double pixel = 1 / c->view().viewport().scale();
    EXPECT_NEAR(args[2].toDouble(), extents.center().x(), pixel);
    EXPECT_NEAR(args[3].toDouble(), extents.center().y(), pixel);
    // Up the screen is up the drawing.
    std::vector<com::Variant> above{400.0, 200.0, 0.0, 0.0};
    c.call(37, above);
    // Pixel rows count downwards and drawing y counts upwards, so row 200 has to read a larger y
    // than row 300.
    EXPECT_GT(above[3].toDouble(), args[3].toDouble());
}

// The viewports are compared for equality, not nearness, so going back has to restore the stored
// view. Zooming by the inverse factor could leave rounding behind.
TEST(Control, PreviousViewTakesBackEachChangeExactly)
{
    TestDir dir;
    Control c;
    c.call(1, {madeDrawing(dir)});
    const ddvue::Viewport start = c->view().viewport();
    c.call(8, {1.5});
    const ddvue::Viewport zoomed = c->view().viewport();
    EXPECT_NE(zoomed, start);
    // 1.5 times 0.67 is 1.005, so this third view lies close to the first without matching it. A
    // step back that lands on the wrong view is still caught.
    c.call(9, {0.67});
    c.call(42, {qint16(3)});
    EXPECT_EQ(c->view().viewport(), zoomed);
    c.call(42, {qint16(3)});
    EXPECT_EQ(c->view().viewport(), start);
    c.call(42, {qint16(3)}); // nothing further back: the view stays
    EXPECT_EQ(c->view().viewport(), start);
    // A mode number the control doesn't know is refused with an error of its own.
    c.call(42, {qint16(7)});
    EXPECT_TRUE(c.failedWith(Failure::BadMode));
}

TEST(Control, SaveAsDwgCopiesTheDrawingsOwnReleaseAndRefusesEveryOther)
{
    const QString source = viewer::fixture("r2000_1arc.dwg");
    if (source.isEmpty())
        GTEST_SKIP() << "no fixtures";
    TestDir dir;
    Control c(viewer::realSetup(viewer::missingHelper())); // a copy needs no conversion
    // The result isn't asserted: with no helper this load may fail, and the DWG copy has to work
    // either way.
    c.call(1, {source});
    c.call(21, {dir.path("same.dwg"), qint32(13)});
    ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
    // The saved file is the source byte for byte, not a rewritten drawing.
    EXPECT_EQ(sketra::test::readAll(dir.path("same.dwg")), sketra::test::readAll(source));

    const struct {
        const char *name;
        com::DispId id;
        std::vector<com::Variant> args;
        Failure failure;
    } refused[] = {
        {"R2004", 21, {dir.path("r2004.dwg"), qint32(16)}, Failure::NoDwgWriter},
        {"R14", 21, {dir.path("r14.dwg"), qint32(12)}, Failure::NoDwgWriter},
        {"unknown release", 21, {dir.path("r99.dwg"), qint32(99)}, Failure::BadVersion},
        {"DWF", 39, {dir.path("a.dwf"), qint32(3), qint32(1)}, Failure::NoDwfWriter},
    };
    // Each row is copied because the table is const, while a call may write into the arguments it
    // is given.
    for (auto r : refused) {
        SCOPED_TRACE(r.name);
        const QString target = r.args[0].toText();
        c.call(r.id, r.args);
        EXPECT_TRUE(c.failedWith(r.failure)) << c.error.description.toStdString();
        // Where a writer is lacking, the message has to mention a component (组件). An unknown
        // release number is a wrong argument instead, so that row is exempt.
        EXPECT_TRUE(c.error.description.contains(QStringLiteral("组件")) || r.failure == Failure::BadVersion);
        EXPECT_FALSE(QFileInfo::exists(target));
    }
    // Only same.dwg may remain. Hidden files are listed too, so a temporary file left by a refused
    // save would raise the count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no scraps
}

TEST(Control, NoSaveWritesOntoTheFileOnShow)
{
    TestDir dir;
    const QString shown = madeDrawing(dir);
    const QByteArray before = sketra::test::readAll(shown);
    Control c;
    c.call(1, {shown});
    // Both kinds of save are tried, first the bitmap and then the DXF, since each has to refuse
    // the shown path before it opens the file for writing.
    c.call(36, {shown});
    EXPECT_TRUE(c.failedWith(Failure::OntoShownFile));
    c.call(22, {shown, qint32(12), qint32(4)});
    EXPECT_TRUE(c.failedWith(Failure::OntoShownFile));
    EXPECT_EQ(sketra::test::readAll(shown), before);
}

TEST(Control, SaveAsDxfReadsBackWithTheSourcesFeatureCount)
{
    TestDir dir;
    Control c;
    const QString made = madeDrawing(dir);
    c.call(1, {made});
    c.call(22, {dir.path("again.dxf"), qint32(12), qint32(4)});
    ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
    EXPECT_EQ(featureCount(dir.path("again.dxf")), featureCount(made));
    // Pins the count to the five entities of the made drawing. Without it, the comparison above
    // would also pass if neither file could be opened.
    EXPECT_EQ(featureCount(made), 5);

    const QString drawing = viewer::fixture("ACAD_r2000_libereco.dwg");
    if (drawing.isEmpty() || !viewer::helperPresent())
        GTEST_SKIP() << "no fixtures or no helper";
    c.call(1, {drawing});
    ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
    c.call(22, {dir.path("libereco.dxf"), qint32(12), qint32(4)});
    ASSERT_EQ(c.last, com::S_OK);
    // For a DWG the source to compare with is the converted DXF the document was read from, as
    // OGR's DXF driver can't count the DWG itself.
    EXPECT_EQ(featureCount(dir.path("libereco.dxf")), featureCount(c->document().dxfPath()));
    // Rules out a match of two failures or of two empty files.
    EXPECT_GT(featureCount(dir.path("libereco.dxf")), 0);
}

TEST(Control, PrintingToPdfGivesOnePage)
{
    TestDir dir;
    Control c;
    c.call(1, {madeDrawing(dir)});
    const QString pdf = dir.path("print.pdf");
    // Stands in for the print dialog: it sets up the printer and answers whether to go on. True
    // prints, here into a PDF file so that no real printer is needed.
    c->setPrintSetup([&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    c.call(49, {true, false, true});
    ASSERT_EQ(c.last, com::S_OK) << c.error.description.toStdString();
    const QByteArray bytes = sketra::test::readAll(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Counts page objects by the character after "/Page". A newline, space or slash ends the name,
    // so the page tree's "/Type /Pages" isn't counted as a page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page ") + bytes.count("/Type /Page/"), 1);

    // A user who cancels the dialog prints nothing, and that is no failure.
    QFile::remove(pdf);
    c->setPrintSetup([](QPrinter &, QWidget *) { return false; });
    c.call(49, {true, false, true});
    EXPECT_EQ(c.last, com::S_OK);
    // The first PDF was removed beforehand, so a file found here could only come from the
    // cancelled print.
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST(Control, WithoutTheHelperADwgShowsItsPreviewAndTheLoadFails)
{
    const QString drawing = viewer::fixture("r2000_triple_circles.dwg");
    if (drawing.isEmpty())
        GTEST_SKIP() << "no fixtures";
    TestDir dir;
    // A cache of its own, so that no earlier conversion answers for the helper.
    Control c(viewer::realSetup(viewer::missingHelper()), ddvue::DxfCache(dir.path("cache")));
    c.call(1, {drawing});
    EXPECT_TRUE(c.failedWith(Failure::ConverterMissing)) << c.error.description.toStdString();
    EXPECT_TRUE(c->document().hasPreview());
    std::vector<com::Variant> args{400.0, 300.0, 7.0, 8.0};
    // A preview has no drawing coordinates, so the conversion of a pixel answers false. The 7 and
    // 8 passed in are markers that show whether the outputs were touched.
    EXPECT_FALSE(c.call(37, args).toBool());
    EXPECT_EQ(args[2].toDouble(), 7.0); // nothing written
    c.call(8, {1.5});                    // zoom and pan work on the picture
    c.call(36, {dir.path("preview.bmp")});
    ASSERT_EQ(c.last, com::S_OK);
    EXPECT_GT(viewer::inkPixels(QImage(dir.path("preview.bmp"))), 100);
    // Nothing was converted, so there is no DXF to write, although a picture is on show and could
    // be saved as a bitmap.
    c.call(22, {dir.path("none.dxf"), qint32(12), qint32(4)});
    EXPECT_TRUE(c.failedWith(Failure::NoDxfSource));
}

TEST(Control, BrokenAndLyingFilesFailTheLoadClearly)
{
    TestDir dir;
    const QString fixture = viewer::fixture("r2000_1arc.dwg");
    // Without the fixture, a DWG version mark followed by filler takes its place, so the
    // broken-file cases run on every machine.
    const QByteArray dwg = fixture.isEmpty() ? QByteArray("AC1015") + QByteArray(4000, 'x')
                                             : sketra::test::readAll(fixture);
    QByteArray mutated = dwg;
    // Starts at byte 0 and steps by 31, so the version mark is hit as well as the data spread
    // through the file.
    for (qsizetype i = 0; i < mutated.size(); i += 31)
        mutated[i] = char(~mutated[i]);
    const QByteArray dxfBytes = dxf::Maker().line({0, 0}, {5, 5}).circle({1, 1}, 1).bytes();
    const struct {
        const char *name;
        QByteArray bytes;
        std::vector<Failure> allowed;
    } cases[] = {
        {"cut.dwg", dwg.left(dwg.size() / 4), {Failure::DwgDamaged, Failure::DwgNotConverted}},
        {"mutated.dwg", mutated, {Failure::DwgDamaged, Failure::DwgNotConverted}},
        {"empty.dwg", QByteArray(), {Failure::DwgDamaged, Failure::DwgNotConverted}},
        {"drawing-of-another-kind.dwg", dxfBytes, {Failure::DwgDamaged, Failure::DwgNotConverted}},
        {"cut.dxf", dxfBytes.left(dxfBytes.size() / 2), {Failure::DxfUnreadable}},
        {"picture.dxf", QByteArray("\x89PNG\r\n\x1a\n"), {Failure::DxfUnreadable}},
        {"notes.txt", QByteArray("words"), {Failure::UnknownType}},
    };
    // Shared by all the cases, so each bad file also meets a control that has just failed on
    // another.
    Control c;
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const QString path = dir.write(QString::fromLatin1(k.name), k.bytes);
        QElapsedTimer clock;
        clock.start();
        c.call(1, {path});
        EXPECT_LT(clock.elapsed(), 30000);
        ASSERT_TRUE(com::failed(c.last));
        // A machine without the helper may report that for the DWG cases, so it counts as a clear
        // failure beside those each case allows.
        bool expected = c.failedWith(Failure::ConverterMissing);
        for (Failure f : k.allowed)
            expected = expected || c.failedWith(f);
        EXPECT_TRUE(expected) << c.error.description.toStdString();
        EXPECT_TRUE(c.error.description.contains(path)) << c.error.description.toStdString();
    }
    // A DXF on which OGR's reader never ends costs that drawing only: it
    // breaks off, so it is refused before OGR sees it.
    c->setReadLimit(std::chrono::milliseconds(1500));
    // The text stops inside a header variable, with neither ENDSEC nor EOF after it.
    const QString endless = dir.write("endless.dxf", "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$X\r\n 70\r\n1\r");
    QElapsedTimer clock;
    clock.start();
    c.call(1, {endless});
    // Either answer will do: refused early as incomplete, or ended at the shortened read limit.
    EXPECT_TRUE(c.failedWith(Failure::DxfUnreadable) || c.failedWith(Failure::DxfTimedOut))
        << c.error.description.toStdString();
    EXPECT_LT(clock.elapsed(), 10000);
    // The same control loads a good drawing below, which should get the normal time.
    c->setReadLimit(ddvue::dxfReadLimit);
    // A FIFO named like a drawing is refused before anything reads from it.
    const QString fifo = dir.path("pipe.dwg");
    // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
    // here ever does. A load that tried would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    c.call(1, {fifo});
    EXPECT_TRUE(c.failedWith(Failure::FileMissing));
    c.call(1, {dir.path("gone.dwg")});
    EXPECT_TRUE(c.failedWith(Failure::FileMissing));
    // The control is still fine afterwards.
    c.call(1, {madeDrawing(dir)});
    EXPECT_EQ(c.last, com::S_OK);
}

TEST(Control, ASecondOpenOfADwgComesFromTheCache)
{
    const QString drawing = viewer::fixture("r2000_4solids.dwg");
    if (drawing.isEmpty() || !viewer::helperPresent())
        GTEST_SKIP() << "no fixtures or no helper";
    {
        Control first;
        first.call(1, {drawing});
        ASSERT_EQ(first.last, com::S_OK) << first.error.description.toStdString();
    }
    Control second;
    second.call(1, {drawing});
    ASSERT_EQ(second.last, com::S_OK);
    // A process id of 0 means this control has no helper running. The first control is already
    // destroyed, so only the cache on disk can have supplied the DXF.
    EXPECT_EQ(second->converter().helperPid(), 0); // no helper was needed
    EXPECT_TRUE(second->document().dxfPath().startsWith(QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"))));
}

// A host's sink for the control's events.
class Sink final : public com::Dispatch<ddvue::_DDDVueEvents> {
public:
    void MouseMove(qint32 X, qint32 Y) override { moves.emplace_back(X, Y); }
    void MouseDown(qint32 X, qint32 Y, qint32 Button, qint32 Shift) override { downs.push_back({X, Y, Button, Shift}); }
    std::vector<std::pair<qint32, qint32>> moves;
    std::vector<std::array<qint32, 4>> downs;
};

TEST(Control, PointerAndButtonsReachTheHostsSink)
{
    // No drawing is loaded: pointer events have to reach the host from an empty control as well.
    Control c;
    auto point = c.ref.as<com::IConnectionPoint>();
    ASSERT_TRUE(point);
    com::Guid events;
    point->GetConnectionInterface(&events);
    EXPECT_EQ(events, ddvue::_DDDVueEvents::iid);
    auto sink = com::make<Sink>();
    quint32 cookie = 0;
    // The cookie identifies this connection and is needed again to end it.
    ASSERT_EQ(point->Advise(sink.get(), &cookie), com::S_OK);
    auto widget = c.ref.as<com::IWidgetControl>();
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->widget(), static_cast<QWidget *>(c.ctrl));

    // Events go to the view inside the control, where a real pointer would deliver them, and the
    // control passes them on to the sink.
    QWidget *view = &c->view();
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 34), view->mapToGlobal(QPointF(12, 34)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view, &move);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 6), view->mapToGlobal(QPointF(5, 6)), Qt::RightButton,
                      Qt::RightButton, Qt::ShiftModifier);
    QApplication::sendEvent(view, &right);
    ASSERT_EQ(sink->moves.size(), 1u);
    EXPECT_EQ(sink->moves[0], std::make_pair(12, 34));
    ASSERT_EQ(sink->downs.size(), 1u);
    // The position (5, 6), then 2 for the right button and 1 for Shift. These are the numbers the
    // host receives, not Qt's own enum values.
    EXPECT_EQ(sink->downs[0], (std::array<qint32, 4>{5, 6, 2, 1}));

    EXPECT_EQ(point->Unadvise(cookie), com::S_OK);
    QApplication::sendEvent(view, &move);
    // The same move is sent again after disconnecting, and the count stays at one.
    EXPECT_EQ(sink->moves.size(), 1u);
}

TEST(Control, DraggingInPanAndWindowModesMovesTheView)
{
    TestDir dir;
    Control c;
    c.call(1, {madeDrawing(dir)});
    QWidget *view = &c->view();
    // Sends press, move and release as a real drag would. The left button is reported as held
    // until the release, where no button is down any more.
    auto drag = [&](QPoint from, QPoint to) {
        for (auto [type, at, buttons] : {std::tuple{QEvent::MouseButtonPress, from, Qt::LeftButton},
                                         std::tuple{QEvent::MouseMove, to, Qt::LeftButton},
                                         std::tuple{QEvent::MouseButtonRelease, to, Qt::NoButton}}) {
            QMouseEvent e(type, QPointF(at), view->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          Qt::MouseButtons(buttons), Qt::NoModifier);
            QApplication::sendEvent(view, &e);
        }
    };
    const ddvue::Viewport start = c->view().viewport();
    drag({100, 100}, {200, 100}); // no mode yet: nothing moves
    EXPECT_EQ(c->view().viewport(), start);

    c.call(42, {qint16(1)});
    // The drawing point under the pixel where the drag will begin. Panning has to keep that point
    // under the pointer, so it ends at (200, 150).
    const QPointF spot = start.toDrawing(QPointF(100, 100));
    drag({100, 100}, {200, 150});
    EXPECT_EQ(c->view().viewport().toPixel(spot), QPointF(200, 150));

    c.call(42, {qint16(4)});
    const double before = c->view().viewport().scale();
    // The window is 200 by 150, the same shape as the 800 by 600 view, so both directions give a
    // factor of 4 and the result doesn't depend on which one decides.
    drag({300, 200}, {500, 350});
    EXPECT_NEAR(c->view().viewport().scale(), before * 4.0, 1e-9); // 800 / 200 across, 600 / 150 down
    // The first step back undoes the window zoom and the second the pan, so a whole drag counts as
    // one change and choosing a mode counts as none.
    c.call(42, {qint16(3)});
    c.call(42, {qint16(3)});
    EXPECT_EQ(c->view().viewport(), start);
}

} // namespace
