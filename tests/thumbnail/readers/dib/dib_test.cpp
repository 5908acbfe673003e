// Packed bitmaps: every size in the header is held against the bytes there.

#include "thumbnail/readers/dib/dib.h"

#include "dwgfixture.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace thumbnail;
namespace fx = sketra::test::dwg;

void set32(QByteArray &b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }
void set16(QByteArray &b, int at, quint16 v) { qToLittleEndian(v, b.data() + at); }

TEST(Dib, EightBitKeepsItsColourTable)
{
    const QImage picture = fx::linesOnWhite(41, 7); // 41 bytes a row: padded to 44
    const QByteArray packed = fx::packedDib(picture, 8, 6);
    const auto layout = dib::layoutOf(packed);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->colours, 6);
    EXPECT_EQ(layout->bitsOffset, 40 + 6 * 4);
    EXPECT_EQ(layout->rowBytes, 44);

    const QImage image = dib::decode(packed, *layout);
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(image.colorTable(), picture.colorTable());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(image.pixelIndex(x, y), picture.pixelIndex(x, y)) << x << "," << y;
}

TEST(Dib, DeeperPicturesDecodeToTheirColours)
{
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    picture.setPixel(4, 0, qRgb(200, 100, 50));
    for (int bits : {24, 32}) {
        SCOPED_TRACE(bits);
        const QByteArray packed = fx::packedDib(picture, bits);
        const auto layout = dib::layoutOf(packed);
        ASSERT_TRUE(layout);
        const QImage image = dib::decode(packed, *layout);
        ASSERT_EQ(image.size(), picture.size());
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, picture.pixel(0, 0) & 0xFFFFFF);
        EXPECT_EQ(image.pixel(4, 0) & 0xFFFFFF, picture.pixel(4, 0) & 0xFFFFFF);
    }
}

TEST(Dib, FileImageCarriesTheBmpFileHeader)
{
    const QByteArray packed = fx::packedDib(fx::linesOnWhite(8, 2), 8, 6);
    const auto layout = dib::layoutOf(packed);
    ASSERT_TRUE(layout);
    const QByteArray file = dib::fileImage(packed, *layout);
    EXPECT_EQ(file.left(2), "BM");
    EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 2), quint32(packed.size() + 14));
    EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 6), 0u);
    EXPECT_EQ(qFromLittleEndian<quint32>(file.constData() + 10), quint32(14 + 40 + 6 * 4));
    EXPECT_EQ(file.mid(14), packed);
}

// Headers that claim more than the block holds, or what no bitmap is.
TEST(Dib, LyingHeadersAreRefused)
{
    const QByteArray good = fx::packedDib(fx::linesOnWhite(16, 16), 8, 6);
    struct Case {
        const char *name;
        std::function<void(QByteArray &)> spoil;
    };
    const std::vector<Case> cases = {
        {"header size past the block", [](QByteArray &b) { set32(b, 0, 4000); }},
        {"unknown header size", [](QByteArray &b) { set32(b, 0, 41); }},
        {"more colours than 8 bits hold", [](QByteArray &b) { set32(b, 32, 257); }},
        {"colour table past the block", [](QByteArray &b) { set32(b, 32, 0); b.truncate(40 + 100); }},
        {"rows past the block", [](QByteArray &b) { b.chop(1); }},
        {"taller than the rows there", [](QByteArray &b) { set32(b, 8, 17); }},
        {"huge width", [](QByteArray &b) { set32(b, 4, 0x7FFFFFFF); }},
        {"huge negative height", [](QByteArray &b) { set32(b, 8, 0x80000000u); }},
        {"zero width", [](QByteArray &b) { set32(b, 4, 0); }},
        {"seven bits per pixel", [](QByteArray &b) { set16(b, 14, 7); }},
        {"unknown compression", [](QByteArray &b) { set32(b, 16, 9); }},
        {"RLE4 on an 8-bit picture", [](QByteArray &b) { set32(b, 16, 2); }},
        {"three bytes", [](QByteArray &b) { b.truncate(3); }},
    };
    ASSERT_TRUE(dib::layoutOf(good));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = good;
        c.spoil(bytes);
        EXPECT_FALSE(dib::layoutOf(bytes));
    }
}

TEST(Dib, TopDownRowsAreRead)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    QByteArray packed = fx::packedDib(picture, 24);
    // Flip: negative height and the rows in top-first order.
    set32(packed, 8, quint32(-2));
    const QByteArray rows = packed.mid(40);
    packed = packed.left(40) + rows.mid(12) + rows.left(12);
    const auto layout = dib::layoutOf(packed);
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->topDown);
    const QImage image = dib::decode(packed, *layout);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
}

} // namespace
