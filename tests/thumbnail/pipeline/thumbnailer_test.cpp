// SPDX-License-Identifier: MIT
// GetThumbNail and GetFileIcon as the control's clients meet them: the
// checks and their errors, the readers, the icon road and the outputs.

#include "thumbnail/pipeline/thumbnailer.h"

#include "cdrfixture.h"
#include "dgnfixture.h"
#include "dwgfixture.h"
#include "pictures.h"
#include "wmffixture.h"
#include "testenv.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace thumbnail;
using sketra::test::TestDir;
using sketra::test::readAll;
namespace fx = sketra::test::dwg;
namespace pic = sketra::test::pictures;

const QColor green(0, 255, 0);

class Pipeline : public ::testing::Test {
protected:
    Pipeline() : thumbnailer(last) { thumbnailer.setGround(green); }

    // The call's exception, or a default Error when it raised none.
    com::Error errorOf(const QString &in, const QString &out, qint32 format = 0)
    {
        try {
            thumbnailer.getThumbNail(in, out, 80, 80, format);
        } catch (const com::Error &e) {
            return e;
        }
        return {};
    }

    QImage thumb(const QString &in, int w = 80, int h = 80)
    {
        const QString out = dir.path("thumb.bmp");
        QFile::remove(out);
        if (!thumbnailer.getThumbNail(in, out, w, h, 0))
            return {};
        return pic::readBmp(out);
    }

    static bool plain(const QImage &image, QRgb colour)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != colour)
                    return false;
        return true;
    }

    // Every pixel outside `place` is the background, none inside it is.
    static void expectPlaced(const QImage &image, const QRect &place)
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(image.pixel(x, y) == green.rgb(), !place.contains(x, y)) << x << "," << y;
    }

    LastError last;
    Thumbnailer thumbnailer;
    TestDir dir;
};

TEST_F(Pipeline, CheckedNamesRaiseTheControlsErrors)
{
    const QString drawing = dir.write("a.dwg", fx::withPreview(fx::linesOnWhite()));
    const QString blocker = dir.write("file", "x");
    const QString missing = dir.path("none/missing.dwg/");
    struct Case {
        const char *name;
        QString in, out;
        quint32 status;
        qint32 code;
        QString description;
    };
    const std::vector<Case> cases = {
        {"empty input", "", dir.path("o.bmp"), 0x800493E1, 300001, "输入文件不能为空"},
        {"empty output", drawing, "", 0x800493E2, 300002, "输出文件不能为空"},
        {"output folder under a file", drawing, blocker + "/sub/o.bmp", 0x800493E2, 300002, "输出文件创建失败"},
        {"missing input", missing, dir.path("o.bmp"), 0x800493E0, 300000,
         "无法读取文件,请检查文件是否存在!源文件名：" + missing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const com::Error e = errorOf(c.in, c.out);
        EXPECT_EQ(quint32(e.status), c.status);
        EXPECT_EQ(e.source, "读取图形信息(函数名称：GetThumbNail)");
        EXPECT_EQ(e.description, c.description);
        EXPECT_EQ(last.takeCode(), c.code);
        EXPECT_EQ(last.takeLevel(), -1);
    }
    EXPECT_FALSE(QFileInfo::exists(dir.path("o.bmp")));
}

TEST_F(Pipeline, AMissingInputMayFindItsOutputFolderMade)
{
    const com::Error e = errorOf(dir.path("missing.dwg"), dir.path("x/y/z/o.bmp"));
    EXPECT_EQ(quint32(e.status), 0x800493E0u);
    EXPECT_TRUE(QFileInfo(dir.path("x/y/z")).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.path("x/y/z/o.bmp")));
}

TEST_F(Pipeline, ADrawingsPreviewIsFittedIntoTheFrame)
{
    const QString drawing = dir.write("图纸 [1].dwg", fx::withPreview(fx::linesOnWhite(40, 30)));
    const QString out = dir.path("深/er/out.bmp");
    ASSERT_TRUE(thumbnailer.getThumbNail(drawing, out, 80, 80, 0));
    const QByteArray bytes = readAll(out);
    ASSERT_EQ(bytes.size(), 54 + 80 * 3 * 80);
    const QImage image = pic::readBmp(out);
    ASSERT_EQ(image.size(), QSize(80, 80));
    expectPlaced(image, QRect(20, 25, 40, 30));
    EXPECT_EQ(image.pixel(20 + 3, 25 + 3), qRgb(255, 0, 0));   // the red square
    EXPECT_EQ(image.pixel(20 + 30, 25 + 15), qRgb(0, 0, 0));   // the line across
    EXPECT_EQ(image.pixel(20 + 30, 25 + 20), qRgb(255, 255, 255));
    EXPECT_EQ(last.takeCode(), 0);
}

TEST_F(Pipeline, ABlackGroundExchangesBlackAndWhiteOfEightBitPreviews)
{
    thumbnailer.setDwgBlackGround(true);
    const QImage image = thumb(dir.write("a.dwg", fx::withPreview(fx::linesOnWhite(40, 30))));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.pixel(20 + 30, 25 + 15), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(20 + 30, 25 + 20), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(20 + 3, 25 + 3), qRgb(255, 0, 0));
}

// A preview larger than the frame is shrunk from the rows the drawing
// stores bottom row first: its top stays the thumbnail's top, with a black
// ground or without.
TEST_F(Pipeline, AShrunkPreviewKeepsItsTopAtTheTop)
{
    QImage preview(160, 120, QImage::Format_Indexed8);
    preview.setColorTable({qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 0)});
    preview.fill(0);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            preview.setPixel(x, y, 1); // red in the top left corner
    for (int x = 0; x < 160; ++x)
        preview.setPixel(x, 119, 2); // a black line along the bottom
    const QString drawing = dir.write("a.dwg", fx::withPreview(preview));
    for (const bool blackGround : {false, true}) {
        SCOPED_TRACE(blackGround);
        thumbnailer.setDwgBlackGround(blackGround);
        const QImage image = thumb(drawing);
        ASSERT_EQ(image.size(), QSize(80, 80));
        // The place is (0, 10) 80 x 60: the corner is its top left 20 x 15.
        EXPECT_EQ(image.pixel(5, 14), qRgb(255, 0, 0));
        EXPECT_EQ(image.pixel(5, 64), blackGround ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
        EXPECT_NE(image.pixel(40, 69), image.pixel(40, 11)); // the bottom line, half of the last row
    }
}

// A 24-bit preview has no colour table to exchange in: it is drawn as it is,
// never as a black square.
TEST_F(Pipeline, ABlackGroundLeavesOtherPreviewsAsTheyAre)
{
    const QString drawing = dir.write("a.dwg", fx::withPreview(pic::quartered(40, 30, qRgb(255, 255, 255)), 24));
    const QImage asIs = thumb(drawing);
    thumbnailer.setDwgBlackGround(true);
    const QImage black = thumb(drawing);
    ASSERT_FALSE(asIs.isNull());
    EXPECT_EQ(black, asIs);
    EXPECT_EQ(black.pixel(50, 50), qRgb(255, 255, 255));
}

// A preview with only a metafile, or with bitmap bytes that form no bitmap,
// is a plain frame of the background, not the icon.
TEST_F(Pipeline, PreviewsWithoutADrawablePictureGiveAPlainFrame)
{
    fx::Drawing metafile;
    metafile.entries = {{1, QByteArray(80, '\0')}, {3, QByteArray(100, '\x01')}};
    fx::Drawing noBitmap;
    noBitmap.entries = {{1, QByteArray(80, '\0')}, {2, QByteArray(100, '\x01')}};
    for (const QByteArray &bytes : {fx::build(metafile), fx::build(noBitmap)}) {
        const QImage image = thumb(dir.write("a.dwg", bytes));
        ASSERT_EQ(image.size(), QSize(80, 80));
        EXPECT_TRUE(plain(image, green.rgb()));
    }
}

// Whatever a drawing's bytes claim, it gets the same picture as any other
// unreadable drawing: its type's icon.
TEST_F(Pipeline, LyingDrawingsGetTheirIcon)
{
    const QImage icon = thumb(dir.write("empty.dwg", {}));
    ASSERT_FALSE(icon.isNull());
    EXPECT_FALSE(plain(icon, green.rgb()));
    fx::Drawing pastEnd;
    pastEnd.entries = {{2, fx::packedDib(fx::linesOnWhite())}};
    pastEnd.entries[0].size = 0x7FFFFFFF;
    fx::Drawing negative;
    negative.entries = {{2, fx::packedDib(fx::linesOnWhite())}};
    negative.countByte = 0x80;
    for (const QByteArray &bytes : {fx::build(pastEnd), fx::build(negative), QByteArray(16, 'x')}) {
        const QImage image = thumb(dir.write("lie.dwg", bytes));
        EXPECT_EQ(image, icon);
    }
}

TEST_F(Pipeline, ACorelDrawPreviewIsFittedIntoTheFrame)
{
    const QString drawing = dir.write("图.CDR", sketra::test::cdr::drawing(fx::linesOnWhite(40, 30)));
    const QImage image = thumb(drawing);
    ASSERT_EQ(image.size(), QSize(80, 80));
    expectPlaced(image, QRect(20, 25, 40, 30));
    EXPECT_EQ(image.pixel(20 + 3, 25 + 3), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(20 + 30, 25 + 15), qRgb(0, 0, 0));
    // A RIFF file of another kind named like a drawing gets the icon.
    const QImage icon = thumb(dir.write("empty.cdr", {}));
    EXPECT_FALSE(plain(icon, green.rgb()));
    EXPECT_EQ(thumb(dir.write("wave.cdr", sketra::test::cdr::riff("WAVE", "data"))), icon);
}

// 2000 × 1000 units at 80 × 80: an 80 × 40 picture, centred.
TEST_F(Pipeline, AMetafileDrawsOnlyInsideItsBand)
{
    const QImage image = thumb(dir.write("图.WMF", sketra::test::wmf::filled(Qt::blue)));
    ASSERT_EQ(image.size(), QSize(80, 80));
    expectPlaced(image, QRect(0, 20, 80, 40));
    EXPECT_EQ(image.pixel(40, 40), qRgb(0, 0, 255));
    // Without a placeable header there is no box to draw in: the icon.
    sketra::test::wmf::File bare;
    bare.bounds.reset();
    const QImage icon = thumb(dir.write("bare.wmf", sketra::test::wmf::filled(Qt::blue, bare)));
    EXPECT_EQ(icon, thumb(dir.write("other.wmf", "not a metafile")));
    EXPECT_FALSE(plain(icon, green.rgb()));
}

// A DGN drawing fills the frame along its longer side on the map's own
// white ground; one that is no version 7 drawing gets the icon.
TEST_F(Pipeline, DgnDrawingsFillTheFrameAlongTheirLongerSide)
{
    namespace dgn = sketra::test::dgn;
    const QString wide = dir.path("wide.dgn"), tall = dir.path("tall.DGN");
    ASSERT_EQ(dgn::write(wide, {{"LINESTRING (0 0, 1000 0, 1000 300)", ""}}), QString());
    ASSERT_EQ(dgn::write(tall, {{"LINESTRING (0 0, 0 1000, 300 1000)", ""}}), QString());
    auto inkAt = [](const QImage &image, int x, int y) { return image.pixel(x, y) != qRgb(255, 255, 255); };
    const QImage w = thumb(wide);
    ASSERT_EQ(w.size(), QSize(80, 80));
    EXPECT_TRUE(inkAt(w, 0, 52) || inkAt(w, 0, 51));   // the bottom line from end to end
    EXPECT_TRUE(inkAt(w, 79, 52) || inkAt(w, 79, 51));
    EXPECT_EQ(w.pixel(40, 5), qRgb(255, 255, 255));    // the map's ground, not the frame's
    const QImage t = thumb(tall);
    EXPECT_TRUE(inkAt(t, 28, 0) || inkAt(t, 27, 0));   // the left line from top to bottom
    EXPECT_TRUE(inkAt(t, 28, 79) || inkAt(t, 27, 79));
    EXPECT_EQ(t.pixel(5, 40), qRgb(255, 255, 255));

    expectPlaced(thumb(dir.write("notes.dgn", "not a drawing\n")), QRect(24, 24, 32, 32));
    expectPlaced(thumb(dir.write("v8.dgn", dgn::version8())), QRect(24, 24, 32, 32));
}

// A FIFO named like a drawing is never opened: it gets an icon at once.
TEST_F(Pipeline, AFifoNamedLikeADrawingDoesNotBlock)
{
    const QString fifo = dir.path("pipe.dwg");
    const QString other = dir.path("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(other).constData(), 0600), 0);
    const QImage image = thumb(fifo);
    ASSERT_FALSE(image.isNull());
    EXPECT_FALSE(plain(image, green.rgb()));
    EXPECT_EQ(image, thumb(other)); // the FIFO's icon, whatever its name
}

TEST_F(Pipeline, FilesWithoutAReaderGetTheirIconCentred)
{
    const QString text = dir.write("notes.txt", "hello\n");
    struct Case {
        QString in;
        QSize frame;
        QRect icon;
    };
    const std::vector<Case> cases = {
        {text, {80, 80}, {24, 24, 32, 32}},
        {text, {30, 100}, {7, 42, 16, 16}},
        {text, {33, 33}, {0, 0, 32, 32}},
        {dir.write("plan.dxf", "0\nSECTION\n"), {80, 80}, {24, 24, 32, 32}},
        {dir.write("noextension", "abc"), {80, 80}, {24, 24, 32, 32}},
        {dir.write("figure.wmf", QByteArray(40, '\1')), {80, 80}, {24, 24, 32, 32}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        const QImage image = thumb(c.in, c.frame.width(), c.frame.height());
        ASSERT_EQ(image.size(), c.frame);
        expectPlaced(image, c.icon);
    }
}

TEST_F(Pipeline, AFolderGetsTheFoldersIconWithOrWithoutItsSeparator)
{
    const QString folder = dir.mkdir("plans");
    const QImage bare = thumb(folder.endsWith('/') ? folder.chopped(1) : folder);
    ASSERT_FALSE(bare.isNull());
    EXPECT_EQ(thumb(folder + "/"), bare);
    EXPECT_NE(bare, thumb(dir.write("notes.txt", "x")));
}

TEST_F(Pipeline, PicturesArriveScaledAndCentred)
{
    const QString photo = dir.write("photo.JPG", pic::encode(pic::quartered(1600, 1200), "JPEG"));
    const QImage image = thumb(photo);
    ASSERT_EQ(image.size(), QSize(80, 80));
    expectPlaced(image, QRect(0, 10, 80, 60));

    const QString small = dir.write("small.gif", pic::encode(pic::quartered(40, 30), "GIF"));
    expectPlaced(thumb(small), QRect(20, 25, 40, 30));
}

// 6000 × 6000 at 16 bits a channel: more than the converter may hold, but
// read by streaming, so it gets its own thumbnail, not the icon.
TEST_F(Pipeline, AVeryLargePngGetsItsOwnThumbnail)
{
    const QString png = dir.path("large.png");
    ASSERT_TRUE(pic::writeLargePng(png, 6000, 6000));
    const QImage image = thumb(png);
    ASSERT_EQ(image.size(), QSize(80, 80));
    expectPlaced(image, QRect(0, 0, 80, 80));
    EXPECT_EQ(image.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(60, 60), qRgb(0, 0, 255));
}

TEST_F(Pipeline, OutputFormats)
{
    const QString drawing = dir.write("a.dwg", fx::withPreview(fx::linesOnWhite()));
    struct Case {
        qint32 format;
        QByteArray leading;
    };
    const std::vector<Case> cases = {
        {0, "BM"}, {1, "BM"}, {3, "\xFF\xD8\xFF"}, {2, "GIF8"}, {6, "\x89PNG"}, {99, "BM"}, {-1, "BM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        const QString out = dir.path(QStringLiteral("out%1").arg(c.format));
        ASSERT_TRUE(thumbnailer.getThumbNail(drawing, out, 80, 80, c.format));
        EXPECT_TRUE(readAll(out).startsWith(c.leading));
    }
    // Not one temporary folder or file is left behind.
    EXPECT_TRUE(QDir(qEnvironmentVariable("TMPDIR")).entryList({"qxs*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

TEST_F(Pipeline, ADibIsAWholeBitmapFileThatTheControlReadsBack)
{
    const QString dib = dir.path("thumb.dib");
    ASSERT_TRUE(thumbnailer.getThumbNail(dir.write("a.dwg", fx::withPreview(fx::linesOnWhite(40, 30))), dib, 80, 80, 1));
    const QByteArray bytes = readAll(dib);
    ASSERT_EQ(bytes.size(), 54 + 80 * 3 * 80);
    EXPECT_TRUE(bytes.startsWith("BM"));
    // Read back as a picture (its own frame, unscaled), not as an icon.
    const QImage again = thumb(dib);
    ASSERT_EQ(again.size(), QSize(80, 80));
    EXPECT_EQ(again.pixel(20 + 3, 25 + 3), qRgb(255, 0, 0));
    EXPECT_EQ(again.pixel(5, 5), green.rgb());
}

TEST_F(Pipeline, AnExistingOutputIsReplacedWhole)
{
    const QString out = dir.write("out.bmp", QByteArray(100000, 'x'));
    ASSERT_TRUE(thumbnailer.getThumbNail(dir.write("a.dwg", fx::withPreview(fx::linesOnWhite())), out, 40, 40, 0));
    EXPECT_EQ(readAll(out).size(), 54 + 40 * 3 * 40);
}

TEST_F(Pipeline, ATemporaryFolderThatCannotBeMadeIsRaised)
{
    const QString drawing = dir.write("a.dwg", fx::withPreview(fx::linesOnWhite()));
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(dir.write("file", "x") + "/sub"));
    const com::Error e = errorOf(drawing, dir.path("out.jpg"), 3);
    const bool bmp = thumbnailer.getThumbNail(drawing, dir.path("out.bmp"), 80, 80, 0);
    qputenv("TMPDIR", saved);
    EXPECT_EQ(quint32(e.status), 0x80055F90u);
    EXPECT_EQ(e.description, "无法创建临时文件!源文件名：" + drawing);
    EXPECT_FALSE(QFileInfo::exists(dir.path("out.jpg")));
    EXPECT_TRUE(bmp); // BMP needs no temporary folder
}

TEST_F(Pipeline, FramesBelowOnePixelWriteNothing)
{
    const QString drawing = dir.write("a.dwg", fx::withPreview(fx::linesOnWhite()));
    for (QSize frame : {QSize(0, 80), QSize(80, 0), QSize(-5, 80), QSize(1 << 20, 1 << 20)}) {
        EXPECT_FALSE(thumbnailer.getThumbNail(drawing, dir.path("out.bmp"), frame.width(), frame.height(), 0));
        EXPECT_FALSE(QFileInfo::exists(dir.path("out.bmp")));
    }
}

TEST_F(Pipeline, FileIconsAreWrittenUnfitted)
{
    const QString text = dir.write("notes.txt", "hello\n");
    ASSERT_TRUE(thumbnailer.getFileIcon(text, dir.path("large.bmp"), 0, 0));
    ASSERT_TRUE(thumbnailer.getFileIcon(text, dir.path("small.bmp"), 0, 1));
    ASSERT_TRUE(thumbnailer.getFileIcon(text, dir.path("other.png"), 6, 7));
    EXPECT_EQ(pic::readBmp(dir.path("large.bmp")).size(), QSize(32, 32));
    EXPECT_EQ(pic::readBmp(dir.path("small.bmp")).size(), QSize(16, 16));
    EXPECT_EQ(QImage(dir.path("other.png")).size(), QSize(16, 16));

    try {
        thumbnailer.getFileIcon(dir.path("missing.txt"), dir.path("x.bmp"), 0, 0);
        FAIL() << "a missing input raises";
    } catch (const com::Error &e) {
        EXPECT_EQ(quint32(e.status), 0x800493E0u);
        EXPECT_EQ(e.source, "读取图形信息(函数名称：GetThumbNail)");
    }
}

} // namespace
