// Pictures decoded by the converter, with the coder their extension names.

#include "thumbnail/readers/raster/raster.h"
#include "thumbnail/readertable.h"
#include "thumbnail/converter/magickruntime.h"

#include "pictures.h"
#include "testenv.h"

#include <Magick++.h>

#include <gtest/gtest.h>

namespace {

using namespace thumbnail;
using sketra::test::TestDir;
namespace pic = sketra::test::pictures;

ReadResult readFile(const QString &path, int w = 80, int h = 80)
{
    const Probe probe = Probe::of(path);
    const ReaderRow &row = readerFor(probe.extension);
    if (row.read != &raster::readThumbnail)
        return {};
    return row.read(ReadRequest{probe, w, h, false, row.coder});
}

bool near(QRgb a, QRgb b, int tolerance = 24)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

TEST(Raster, EachPictureTypeDecodesInAnyCase)
{
    struct Case {
        const char *name;
        const char *magick;
    };
    const std::vector<Case> cases = {
        {"a.jpg", "JPEG"}, {"b.JPG", "JPEG"}, {"c.Jpeg", "JPEG"}, {"d.jpe", "JPEG"}, {"e.jif", "JPEG"},
        {"f.gif", "GIF"},  {"g.PNG", "PNG"},  {"h.tif", "TIFF"},  {"i.TIFF", "TIFF"}, {"j.pcx", "PCX"},
        {"k.bmp", "BMP"},  {"l.dib", "BMP"},  {"m.tga", "TGA"},   {"n.ppm", "PPM"},  {"o.psd", "PSD"},
        {"p.ras", "SUN"},  {"q.dcx", "DCX"},   {"r.ico", "ICO"},
        {"odd [0] %d name.jpg", "JPEG"}, // never read as a frame number or a pattern
    };
    TestDir dir;
    const QImage picture = pic::quartered(60, 40);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = readFile(dir.write(c.name, pic::encode(picture, c.magick)));
        ASSERT_TRUE(r.rendered);
        ASSERT_EQ(r.image.size(), QSize(60, 40));
        EXPECT_TRUE(near(r.image.pixel(5, 5), qRgb(255, 0, 0)));
        EXPECT_TRUE(near(r.image.pixel(50, 30), qRgb(0, 0, 255)));
    }
}

TEST(Raster, LargePicturesArriveScaledIntoTheFrame)
{
    TestDir dir;
    struct Case {
        const char *name;
        const char *magick;
        QSize picture;
        QSize frame;
        QSize expected;
    };
    const std::vector<Case> cases = {
        {"big.jpg", "JPEG", {1600, 1200}, {80, 80}, {80, 60}},
        {"tall.png", "PNG", {300, 900}, {80, 80}, {27, 80}},
        {"small.gif", "GIF", {40, 30}, {80, 80}, {40, 30}}, // never enlarged
        {"wide.jpg", "JPEG", {1000, 100}, {200, 200}, {200, 20}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(c.name, pic::encode(pic::quartered(c.picture.width(), c.picture.height()), c.magick));
        const ReadResult r = readFile(path, c.frame.width(), c.frame.height());
        ASSERT_TRUE(r.rendered);
        EXPECT_EQ(r.image.size(), c.expected);
        EXPECT_TRUE(near(r.image.pixel(2, 2), qRgb(255, 0, 0)));
    }
}

// The coder is the extension's, never one guessed from the bytes: a file
// that is something else is not read, whatever it is.
TEST(Raster, ContentOfAnotherKindIsNotRead)
{
    TestDir dir;
    const QByteArray png = pic::encode(pic::quartered(20, 20), "PNG");
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                           "<rect width='20' height='20' fill='red'/></svg>";
    const QByteArray mvg = "viewbox 0 0 20 20\nfill red\nrectangle 0,0 20,20\n";
    const QByteArray msl = "<?xml version='1.0'?><image><read filename='x.png'/></image>";
    struct Case {
        const char *name;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"png-as.jpg", png}, {"svg-as.png", svg}, {"mvg-as.jpg", mvg}, {"msl-as.gif", msl},
        {"text-as.bmp", "hello"}, {"empty.png", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(readFile(dir.write(c.name, c.bytes)).rendered);
    }
}

// Even a caller that names a scripted or vector coder gets nothing from it.
TEST(Raster, ScriptedCodersAreRefusedEvenWhenNamed)
{
    const QByteArray mvg = "viewbox 0 0 20 20\nfill red\nrectangle 0,0 20,20\n";
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                           "<rect width='20' height='20' fill='red'/></svg>";
    EXPECT_TRUE(raster::decodeScaled(mvg, "MVG", {80, 80}).isNull());
    EXPECT_TRUE(raster::decodeScaled(svg, "SVG", {80, 80}).isNull());
    EXPECT_TRUE(raster::decodeScaled("hello", "TEXT", {80, 80}).isNull());
    EXPECT_TRUE(raster::decodeScaled("/etc/passwd", "URL", {80, 80}).isNull());
}

TEST(Raster, APictureClaimingBillionsOfPixelsIsRefused)
{
    EXPECT_TRUE(raster::decodeScaled(pic::pngClaiming(60000, 60000), "PNG", {80, 80}).isNull());
    EXPECT_TRUE(raster::decodeScaled(pic::pngClaiming(16000, 16000), "PNG", {80, 80}).isNull());
}

TEST(Raster, OnlyTheFirstFrameIsRead)
{
    // A two-page TIFF: the first page red, the second green.
    thumbnail::converter::ensureStarted();
    auto page = [](const char *rgb) {
        const QByteArray pixels = QByteArray(rgb, 3).repeated(30 * 20);
        Magick::Image image(30, 20, "RGB", Magick::CharPixel, pixels.constData());
        image.magick("TIFF");
        return image;
    };
    std::vector<Magick::Image> pages{page("\xff\0\0"), page("\0\xff\0")};
    Magick::Blob blob;
    Magick::writeImages(pages.begin(), pages.end(), &blob, true);
    const QImage image = raster::decodeScaled(
        QByteArrayView(static_cast<const char *>(blob.data()), qsizetype(blob.length())), "TIFF", {80, 80});
    ASSERT_EQ(image.size(), QSize(30, 20));
    EXPECT_TRUE(near(image.pixel(10, 10), qRgb(255, 0, 0)));
}

} // namespace
