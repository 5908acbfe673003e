// SPDX-License-Identifier: MIT
// DGN drawings written by GDAL's ogr2ogr, read back through GDAL and drawn.

#include "thumbnail/readers/dgn/dgn.h"
#include "thumbnail/readers/dgn/elements.h"
#include "thumbnail/readers/dgn/paint.h"

#include "dgnfixture.h"
#include "rawnames.h"
#include "testenv.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace thumbnail;
using sketra::test::TestDir;
namespace fx = sketra::test::dgn;
using sketra::test::decoyOf;
using sketra::test::kGbkTest;
using sketra::test::textOf;

// Writes small DGN drawings from rows of geometry and style text, reads them back through the
// reader and looks at the pixels or elements that come out. The helper that writes a drawing
// returns an empty path when writing fails, so tests assert on the path before reading it. The
// pixel helpers count whatever is not pure white as ink, and most checks ask which rows or columns
// hold ink. The later tests watch what reading does besides drawing: what reaches the standard
// error and what appears on disk.
QString drawing(const TestDir &dir, const QString &name, const std::vector<fx::Row> &rows)
{
    const QString path = dir.path(name);
    const QString why = fx::write(path, rows);
    return why.isEmpty() ? path : QString();
}

// The frame is 80 by 80 pixels unless a test gives its own; the row and column numbers in the
// tests depend on that default.
ReadResult read(const QString &path, int w = 80, int h = 80)
{
    const Probe probe = Probe::of(path);
    return dgn::readThumbnail(ReadRequest{probe, w, h});
}

// The mask drops the alpha byte, so only red, green and blue decide. A grey edge pixel left by
// smoothing counts as ink too.
bool inked(QRgb c) { return (c & 0xFFFFFF) != 0xFFFFFF; }

bool columnInked(const QImage &image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if (inked(image.pixel(x, y)))
            return true;
    return false;
}

bool rowInked(const QImage &image, int y)
{
    for (int x = 0; x < image.width(); ++x)
        if (inked(image.pixel(x, y)))
            return true;
    return false;
}

// Everything GDAL might say while the test body runs lands in a file of
// ours instead of the standard error.
class StandardError {
public:
    // Redirects descriptor 2 itself rather than a C or C++ stream, so output is caught whichever
    // way a library in this process writes it. The flush comes first so that text buffered earlier
    // still goes to the old target. Once dup2 has made descriptor 2 refer to the file, the extra
    // descriptor can be closed.
    explicit StandardError(const QString &file)
    {
        std::fflush(stderr);
        m_saved = ::dup(2);
        const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 2);
        ::close(fd);
    }
    ~StandardError()
    {
        // Must come before descriptor 2 is put back: text still buffered would otherwise go to the
        // real standard error and be missing from the file.
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
    }

private:
    // A duplicate of the original descriptor 2, owned by this object: the destructor restores from
    // it and then closes it.
    int m_saved = -1;
};

TEST(Dgn, AWideDrawingSpansTheFullWidthCentred)
{
    TestDir dir;
    const QString wide = drawing(dir, "wide.dgn", {{"LINESTRING (0 0, 1000 0, 1000 300, 0 300)", ""}});
    // The helper drops the reason for a failure, so the message writes a second drawing to get
    // one. GoogleTest evaluates it only when the assertion fails.
    ASSERT_FALSE(wide.isEmpty()) << fx::write(dir.path("again.dgn"), {{"LINESTRING (0 0, 1 1)", ""}}).toStdString();
    const ReadResult r = read(wide);
    ASSERT_TRUE(r.rendered);
    ASSERT_EQ(r.image.size(), QSize(80, 80));
    EXPECT_TRUE(columnInked(r.image, 0));
    EXPECT_TRUE(columnInked(r.image, 79));
    // 300 of 1000 units high: 24 pixels, in the middle.
    int first = -1, last = -1;
    // The width sets the scale, 80 / 1000 = 0.08, so the height takes 300 × 0.08 = 24 rows. The 56
    // rows left are split into 28 above and 28 below, which puts ink from row 28 to row 51; one
    // pixel of rounding is allowed.
    for (int y = 0; y < 80; ++y)
        if (rowInked(r.image, y)) {
            first = first < 0 ? y : first;
            last = y;
        }
    EXPECT_NEAR(first, 28, 1);
    EXPECT_NEAR(last, 51, 1);
}

TEST(Dgn, ADrawingIsOpenedByItsOwnBytesNeverByItsDecoysName)
{
    TestDir dir;
    const QString wide = drawing(dir, "wide.dgn", {{"LINESTRING (0 0, 1000 0, 1000 300, 0 300)", ""}});
    // An upright line has no width and would sit in the middle of the frame, leaving columns 0 and
    // 79 white. That is how the checks below tell which of the two drawings was opened.
    const QString tall = drawing(dir, "tall.dgn", {{"LINESTRING (100 -2000, 100 2000)", ""}});
    ASSERT_FALSE(wide.isEmpty());
    ASSERT_FALSE(tall.isEmpty());
    const QByteArray folder = dir.path().toUtf8();
    // Folder and name are joined as bytes and handed to rename() that way, so no text conversion
    // can change the name on disk.
    ASSERT_EQ(::rename(QFile::encodeName(wide).constData(), folder + kGbkTest + ".dgn"), 0);
    ASSERT_EQ(::rename(QFile::encodeName(tall).constData(), folder + decoyOf(kGbkTest) + ".dgn"), 0);
    const ReadResult r = read(textOf(folder + kGbkTest + ".dgn"));
    ASSERT_TRUE(r.rendered);
    EXPECT_TRUE(columnInked(r.image, 0));  // the wide drawing, not the decoy's single line
    EXPECT_TRUE(columnInked(r.image, 79));
}

TEST(Dgn, ATallDrawingSpansTheFullHeightCentred)
{
    TestDir dir;
    // Here the height sets the scale: 100 / 4000 = 0.025, less than 60 / 300 = 0.2. The 300 units
    // of width become 7.5 pixels around column 30, and x = 100 is midway between -50 and 250, so
    // the long line falls there and the outer columns stay white.
    const QString tall = drawing(dir, "图 tall.dgn", {{"LINESTRING (-50 -2000, 250 -2000)", ""},
                                                       {"LINESTRING (100 -2000, 100 2000)", ""}});
    ASSERT_FALSE(tall.isEmpty());
    const ReadResult r = read(tall, 60, 100);
    ASSERT_TRUE(r.rendered);
    ASSERT_EQ(r.image.size(), QSize(60, 100));
    EXPECT_TRUE(rowInked(r.image, 0));
    EXPECT_TRUE(rowInked(r.image, 99));
    EXPECT_TRUE(columnInked(r.image, 30)); // the long line, in the middle
    EXPECT_FALSE(columnInked(r.image, 0));
    EXPECT_FALSE(columnInked(r.image, 59));
    EXPECT_TRUE(inked(r.image.pixel(30, 99))); // the short line along the bottom
}

TEST(Dgn, ElementsAreReadWithTheirKindAndExtent)
{
    TestDir dir;
    const QString path = drawing(dir, "a.dgn", {{"LINESTRING (0 0, 100 0)", "PEN(c:#ff0000)"},
                                                {"POLYGON ((10 10, 40 10, 40 40, 10 10))", ""},
                                                {"POINT (50 60)", "LABEL(t:\"图号 A-1\",s:8g)"}});
    ASSERT_FALSE(path.isEmpty());
    const auto elements = dgn::readElements(path);
    ASSERT_TRUE(elements);
    ASSERT_EQ(elements->elements.size(), 3u);
    EXPECT_EQ(elements->elements[0].kind, dgn::Element::Kind::Line);
    EXPECT_EQ(elements->elements[1].kind, dgn::Element::Kind::Shape);
    EXPECT_EQ(elements->elements[2].kind, dgn::Element::Kind::Text);
    EXPECT_EQ(elements->elements[2].text, "图号 A-1");
    EXPECT_NEAR(elements->elements[2].textSize, 8, 1);
    // The extent comes from the points alone: the line reaches x = 100 and the label's point y =
    // 60. The label's height of 8 adds nothing.
    EXPECT_EQ(elements->extent, QRectF(QPointF(0, 0), QPointF(100, 60)));
}

// White, the colour design files draw in by default, would vanish on the
// white ground.
TEST(Dgn, PaleLinesAreDrawnBlack)
{
    dgn::Drawing d;
    for (const auto &[y, colour] : {std::pair{0, Qt::white}, std::pair{10, Qt::red}}) {
        dgn::Element line;
        line.points = QPolygonF{{0, qreal(y)}, {10, qreal(y)}};
        line.colour = colour;
        d.elements.push_back(line);
    }
    // Ten units over eleven pixels make one unit one pixel, and y grows upwards in the drawing but
    // downwards in the image. So the white line at y = 0 lands on row 10, the red one at y = 10 on
    // row 0, and row 5 shows the bare ground.
    d.extent = QRectF(0, 0, 10, 10);
    const QImage image = dgn::paintDrawing(d, 11, 11);
    EXPECT_EQ(image.pixel(5, 10) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(5, 0) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(image.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(Dgn, TextIsDrawnAtItsHeight)
{
    TestDir dir;
    const QString path = drawing(dir, "text.dgn", {{"LINESTRING (0 0, 100 0)", ""},
                                                   {"POINT (10 10)", "LABEL(t:\"HH\",s:40g)"}});
    ASSERT_FALSE(path.isEmpty());
    const ReadResult r = read(path);
    ASSERT_TRUE(r.rendered);
    int ink = 0;
    // At 0.8 pixels a unit the extent, 100 by 10, is about 8 rows high around the middle. The line
    // lies below row 40 and the text rises some 32 pixels from about row 36, so ink in the upper
    // half comes from the text.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x)
            ink += inked(r.image.pixel(x, y));
    EXPECT_GT(ink, 30);
}

// A version 8 file, a text file and an empty file named like drawings are
// not read, and GDAL says nothing on the standard error about any of them,
// nor about a drawing it warns of (a shape whose outline is not closed).
TEST(Dgn, FilesThatAreNoVersion7DrawingGetNothingAndStayQuiet)
{
    TestDir dir;
    const QString good = drawing(dir, "good.dgn", {{"LINESTRING (0 0, 10 10)", ""}});
    ASSERT_FALSE(good.isEmpty());
    QByteArray cut = sketra::test::readAll(good);
    cut.truncate(cut.size() / 2 + 7);
    QByteArray lying = sketra::test::readAll(good);
    lying[1] = '\x09'; // a header element of another type
    const std::vector<std::pair<const char *, QString>> files = {
        {"version 8", dir.write("v8.dgn", fx::version8())},
        {"text", dir.write("notes.dgn", "This is not a drawing.\n")},
        {"empty", dir.write("empty.dgn", {})},
        {"binary noise", dir.write("noise.dgn", QByteArray(2048, '\x7F'))},
        {"a drawing's header only", dir.write("head.dgn", cut.left(100))},
    };
    // Written before the capture starts, so that anything GDAL says while writing is not counted
    // against reading.
    const QString open = drawing(dir, "open.dgn", {{"POLYGON ((10 10, 40 10, 40 40))", ""}});
    ASSERT_FALSE(open.isEmpty());
    const QString errors = dir.path("stderr.txt");
    {
        // The inner block ends the capture before the file is checked; the destructor flushes and
        // restores the real standard error.
        StandardError capture(errors);
        for (const auto &[name, path] : files) {
            SCOPED_TRACE(name);
            EXPECT_FALSE(read(path).rendered);
        }
        // Whether these two damaged drawings render is left open; they only have to be read
        // without a word on the standard error.
        read(dir.write("cut.dgn", cut));
        read(dir.write("lying.dgn", lying));
        EXPECT_TRUE(read(good).rendered);
        EXPECT_TRUE(read(open).rendered);
    }
    EXPECT_EQ(sketra::test::readAll(errors), QByteArray());
}

// Reading a drawing writes nothing: no temporary folder, no file beside it;
// so a temporary folder that cannot be made does not matter.
TEST(Dgn, NothingIsWrittenWhileReading)
{
    TestDir dir;
    const QString path = drawing(dir, "a.dgn", {{"LINESTRING (0 0, 10 10)", ""}});
    ASSERT_FALSE(path.isEmpty());
    const QString text = dir.write("b.dgn", "not a drawing");
    const QByteArray saved = qgetenv("TMPDIR");
    const QString tmp = dir.mkdir("tmp");
    qputenv("TMPDIR", QFile::encodeName(tmp));
    EXPECT_TRUE(read(path).rendered);
    EXPECT_FALSE(read(text).rendered);
    // A path below a plain file can never be made into a folder, so a reader that needed a
    // temporary file would fail here.
    qputenv("TMPDIR", QFile::encodeName(dir.write("file", "x") + "/sub"));
    EXPECT_TRUE(read(path).rendered);
    qputenv("TMPDIR", saved);
    EXPECT_TRUE(QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // The names are those the test made itself, in the name order QDir gives by default. Hidden
    // files are listed too, so a stray dot file would fail this.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"a.dgn", "b.dgn", "file", "tmp"}));
}

} // namespace
