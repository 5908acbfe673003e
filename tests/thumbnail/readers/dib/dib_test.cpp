// SPDX-License-Identifier: MIT
// Packed bitmaps: every size in the header is held against the bytes there.

#include "thumbnail/readers/dib/dib.h"

#include "dwgfixture.h"
#include "littleendian.h"

#include <QtEndian>

#include <cstdlib>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace thumbnail;
namespace fx = sketra::test::dwg;

using sketra::test::set16;
using sketra::test::set32;

// Builds packed bitmaps, meaning a header, a colour table and rows without a file header, and
// takes them through the two steps of the reader. layoutOf checks the header against the bytes and
// gives either a layout or nothing; decode and fileImage then work from that layout, so each test
// asserts on it first. Plain 8, 24 and 32-bit pictures are covered, then headers that lie, rows
// stored top first and run-length data.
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
    // Bitmap rows are normally stored bottom first, so equal indexes at each x and y also show
    // that decode puts the rows the right way up.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(image.pixelIndex(x, y), picture.pixelIndex(x, y)) << x << "," << y;
}

TEST(Dib, DeeperPicturesDecodeToTheirColours)
{
    QImage picture(5, 3, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    // One odd pixel in the top right corner, with three different channel values, shows up flipped
    // rows and swapped channels. At 24 bits a row of 5 pixels takes 15 bytes and is padded to 16;
    // at 32 bits its 20 bytes need no padding.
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
    // The file header is 14 bytes: the whole size at offset 2, reserved zeros at 6, and at 10
    // where the pixels start, here 14 + 40 + 24 = 78.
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
    // Offsets written below: 0 header size, 4 width, 8 height, 14 bits per pixel, 16 compression,
    // 32 colours used. The sound picture has 16 rows of 16 bytes, so 17 rows would need 272 bytes
    // where 256 are left. Colours used of 0 means a full table, 256 × 4 = 1024 bytes, of which the
    // cut leaves 100. A height of 0x80000000 has no positive counterpart in 32 bits, so it cannot
    // simply be negated.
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
    // The unspoiled bytes must pass, or the refusals below would prove nothing about the one field
    // each case changes.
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
    // Three pixels of 3 bytes are padded to 12 bytes a row, and at 24 bits there is no colour
    // table, so the rows start at 40. Swapping the two 12-byte halves puts the top row first.
    packed = packed.left(40) + rows.mid(12) + rows.left(12);
    const auto layout = dib::layoutOf(packed);
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->topDown);
    const QImage image = dib::decode(packed, *layout);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xFF0000u);
}

} // namespace

namespace {

// Leaves garbage where an allocation of `bytes` is likely to land next, so
// that a pixel nobody sets shows as something else than index 0.
void dirtyTheHeap(qsizetype bytes)
{
    for (int i = 0; i < 4; ++i) {
        void *p = std::malloc(size_t(bytes));
        std::memset(p, 0xAB, size_t(bytes));
        std::free(p);
    }
}

// Pixels a delta skips, and everything after data that ends early, are
// colour index 0.
TEST(Dib, RunLengthGapsAreTheFirstColour)
{
    const QList<QRgb> table = {qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)};
    struct Case {
        const char *name;
        int bits;
        // The byte count is given where the array is built, because the data holds zero bytes. In
        // the first case 02 01 sets two pixels to index 1, 00 02 02 01 moves two right and one up
        // from x = 2 to x = 4, and 02 02 sets the last two pixels of that row.
        QByteArray rle;
        std::vector<std::pair<QPoint, int>> expected; // (x, y from the top) → index
    };
    // 6 × 4; rows bottom first.
    const std::vector<Case> cases = {
        {"RLE8 delta", 8, QByteArray("\x02\x01" "\x00\x02\x02\x01" "\x02\x02" "\x00\x01", 10),
         {{{0, 3}, 1}, {{1, 3}, 1}, {{2, 3}, 0}, {{3, 3}, 0}, {{4, 2}, 2}, {{5, 2}, 2}, {{0, 0}, 0}, {{5, 0}, 0}}},
        {"RLE8 ends early", 8, QByteArray("\x03\x02", 2),
         {{{0, 3}, 2}, {{2, 3}, 2}, {{3, 3}, 0}, {{0, 0}, 0}}},
        {"RLE4 delta", 4, QByteArray("\x04\x12" "\x00\x02\x01\x02" "\x02\x21" "\x00\x01", 10),
         {{{0, 3}, 1}, {{1, 3}, 2}, {{3, 3}, 2}, {{4, 3}, 0}, {{5, 1}, 2}, {{0, 0}, 0}}},
        {"RLE4 ends early", 4, QByteArray("\x02\x11", 2), {{{1, 3}, 1}, {{2, 3}, 0}, {{5, 0}, 0}}},
    };
    // In the RLE4 delta case 04 12 writes 1, 2, 1, 2 from the two halves of its second byte. The
    // move of one right and two up then leads to x = 5 on row 1, where only the first pixel of the
    // next pair still fits in the width of 6.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray packed = fx::runLengthDib(6, 4, c.bits, table, c.rle);
        const auto layout = dib::layoutOf(packed);
        ASSERT_TRUE(layout);
        // Six one-byte pixels are padded to 8 bytes a row, so this is the size of the image's
        // pixels. It comes right before decode so that nothing else takes the freed block first.
        dirtyTheHeap(qsizetype(8) * 4);
        const QImage image = dib::decode(packed, *layout);
        ASSERT_EQ(image.size(), QSize(6, 4));
        ASSERT_EQ(image.format(), QImage::Format_Indexed8);
        for (const auto &[at, index] : c.expected)
            EXPECT_EQ(image.pixelIndex(at), index) << at.x() << "," << at.y();
        // The table has three colours. A pixel left unset over the dirtied block would read 0xAB,
        // or 171, and fail here even where no index is listed.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_LT(image.pixelIndex(x, y), 3) << x << "," << y;
    }
}

} // namespace
