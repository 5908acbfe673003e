// SPDX-License-Identifier: MIT
// Pictures decoded by the converter, with the coder their extension names.

#include "thumbnail/readers/raster/raster.h"
#include "thumbnail/readertable.h"
#include "thumbnail/converter/magickruntime.h"

#include "pictures.h"
#include "testenv.h"

#include <Magick++.h>

#include <QFile>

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

// A picture of one colour, made from its pixels (the converter's own
// colour pictures are not among the coders it may use).
Magick::Image plain(int width, int height, QRgb colour)
{
    thumbnail::converter::ensureStarted();
    const char rgb[3] = {char(qRed(colour)), char(qGreen(colour)), char(qBlue(colour))};
    const QByteArray pixels = QByteArray(rgb, 3).repeated(width * height);
    return Magick::Image(size_t(width), size_t(height), "RGB", Magick::CharPixel, pixels.constData());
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

// Photographs stored sideways, with the camera's note of how to turn them,
// arrive turned: a picture 60 × 40 as stored, red in its first quarter.
TEST(Raster, PhotosArriveUprightByTheirOrientationTag)
{
    struct Case {
        int orientation;
        QSize shown;
        QPoint red; // where the red quarter is shown
    };
    const std::vector<Case> cases = {
        {1, {60, 40}, {5, 5}},   {3, {60, 40}, {55, 35}}, {6, {40, 60}, {35, 5}},
        {8, {40, 60}, {5, 55}},  {2, {60, 40}, {55, 5}},
    };
    TestDir dir;
    for (const char *magick : {"JPEG", "TIFF"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 orientation %2").arg(magick).arg(c.orientation).toStdString());
            const QString name = QStringLiteral("photo%1.%2").arg(c.orientation).arg(magick);
            const ReadResult r = readFile(dir.write(name, pic::withOrientation(pic::quartered(60, 40), magick, c.orientation)));
            ASSERT_TRUE(r.rendered);
            ASSERT_EQ(r.image.size(), c.shown);
            EXPECT_TRUE(near(r.image.pixel(c.red), qRgb(255, 0, 0)));
            EXPECT_TRUE(near(r.image.pixel(c.shown.width() - 1 - c.red.x(), c.shown.height() - 1 - c.red.y()),
                             qRgb(0, 0, 255)));
        }
    }
    // Turned before it is fitted: a tall photo stored wide fills the frame's height.
    const QString big = dir.write("big.jpg", pic::withOrientation(pic::quartered(1600, 1200), "JPEG", 6));
    EXPECT_EQ(readFile(big, 80, 80).image.size(), QSize(60, 80));
}

bool vipsIsLoaded()
{
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libvips.so");
}

// libvips and the libraries it links cost every start of the program tens
// of milliseconds; they come in with the first picture, not with the control.
TEST(Raster, LibvipsIsLoadedByTheFirstPictureOnly)
{
    TestDir dir;
    const QString drawing = dir.write("plan.bmp", pic::encode(pic::quartered(30, 20), "BMP"));
    const QString picture = dir.write("photo.png", pic::encode(pic::quartered(30, 20), "PNG"));
    // A process of its own: earlier tests here have decoded pictures.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool before = vipsIsLoaded();
            const bool bmp = readFile(drawing).rendered && !vipsIsLoaded(); // read without libvips
            const bool png = readFile(picture).rendered && vipsIsLoaded();
            std::exit(!before && bmp && png ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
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
        // What only libvips' other loaders read: a matrix, a PPM, a CSV table.
        {"matrix-as.tif", "2 2\n1 2\n3 4\n"}, {"ppm-as.png", pic::encode(pic::quartered(20, 20), "PPM")},
        {"csv-as.gif", "1,2,3\n4,5,6\n"}, {"tiff-as.jpg", pic::encode(pic::quartered(20, 20), "TIFF")},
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

// Every decoded pixel is defined and opaque where the picture has no
// transparency, whatever the process decoded before: an opaque picture
// after a half-transparent one is not faded.
TEST(Raster, OpaquePicturesStayOpaqueAfterTransparentOnes)
{
    QImage veil(37, 23, QImage::Format_ARGB32);
    veil.fill(qRgba(255, 255, 255, 128));
    for (const char *transparent : {"PNG", "TGA", "ICO"}) {
        SCOPED_TRACE(transparent);
        const QImage seen = raster::decodeScaled(pic::encodeWithAlpha(veil, transparent), transparent, {80, 80});
        ASSERT_FALSE(seen.isNull());
        EXPECT_TRUE(seen.hasAlphaChannel());
        for (const char *opaque : {"BMP", "TGA", "SUN"}) {
            SCOPED_TRACE(opaque);
            const QImage image = raster::decodeScaled(pic::encode(pic::quartered(37, 23, qRgb(0, 0, 255)), opaque),
                                                      opaque, {80, 80});
            ASSERT_EQ(image.size(), QSize(37, 23));
            EXPECT_EQ(image.pixel(30, 20), qRgb(0, 0, 255));
            EXPECT_EQ(image.pixel(3, 3), qRgb(255, 0, 0));
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ASSERT_EQ(qAlpha(image.pixel(x, y)), 255) << x << "," << y;
        }
    }
}

// An icon file holds the same icon at several sizes, often the smallest
// first: the largest is drawn.
TEST(Raster, AnIconShowsItsLargestImage)
{
    thumbnail::converter::ensureStarted();
    auto square = [](int side, QRgb colour) {
        Magick::Image image = plain(side, side, colour);
        image.magick("ICO");
        return image;
    };
    std::vector<Magick::Image> sizes{square(16, qRgb(255, 0, 0)), square(48, qRgb(0, 0, 255)),
                                     square(32, qRgb(0, 255, 0)), square(48, qRgb(255, 255, 0))};
    Magick::Blob blob;
    Magick::writeImages(sizes.begin(), sizes.end(), &blob, true);
    const QByteArrayView bytes(static_cast<const char *>(blob.data()), qsizetype(blob.length()));
    const QImage image = raster::decodeScaled(bytes, "ICO", {80, 80});
    ASSERT_EQ(image.size(), QSize(48, 48));
    EXPECT_TRUE(near(image.pixel(20, 20), qRgb(0, 0, 255)));
    // Shrunk into a small frame like any picture.
    EXPECT_EQ(raster::decodeScaled(bytes, "ICO", {24, 24}).size(), QSize(24, 24));
}

// Deep, grey and transparent pictures arrive as 8-bit colour, opaque where
// they have no transparency.
TEST(Raster, DeepGreyAndTransparentPictures)
{
    thumbnail::converter::ensureStarted();
    auto encoded = [](Magick::Image image, const char *magick) {
        Magick::Blob blob;
        image.write(&blob, magick);
        return QByteArray(static_cast<const char *>(blob.data()), qsizetype(blob.length()));
    };
    Magick::Image deep = plain(30, 20, qRgb(255, 0, 0));
    deep.depth(16);
    Magick::Image grey = plain(30, 20, qRgb(128, 128, 128));
    grey.type(Magick::GrayscaleType);
    QImage veil(30, 20, QImage::Format_ARGB32);
    veil.fill(qRgba(0, 0, 255, 64));
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *coder;
        QRgb pixel;
    };
    const std::vector<Case> cases = {
        {"16-bit PNG", encoded(deep, "PNG"), "PNG", qRgb(255, 0, 0)},
        {"16-bit TIFF", encoded(deep, "TIFF"), "TIFF", qRgb(255, 0, 0)},
        {"grey JPEG", encoded(grey, "JPEG"), "JPEG", qRgb(128, 128, 128)},
        {"grey PNG", encoded(grey, "PNG"), "PNG", qRgb(128, 128, 128)},
        {"transparent PNG", pic::encodeWithAlpha(veil, "PNG"), "PNG", qRgba(0, 0, 255, 64)},
        {"transparent GIF", pic::encodeWithAlpha(veil, "GIF"), "GIF", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = raster::decodeScaled(c.bytes, c.coder, {80, 80});
        ASSERT_EQ(image.size(), QSize(30, 20));
        const QRgb got = image.pixel(10, 10);
        EXPECT_TRUE(near(got, c.pixel, 2)) << std::hex << got;
        EXPECT_NEAR(qAlpha(got), qAlpha(c.pixel), 2);
    }
}

} // namespace
