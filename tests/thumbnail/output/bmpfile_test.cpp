// SPDX-License-Identifier: MIT
// The control's BMP files, byte for byte.

#include "thumbnail/output/bmpfile.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using thumbnail::encodeBmp24;

// Encodes small images and compares the bytes with the BMP layout: a 14-byte file header, a
// 40-byte info header, then rows stored bottom first in blue, green, red order. The two readers
// fetch little-endian header fields at fixed offsets, so the checks hold on a host of either byte
// order.
quint32 u32(const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 u16(const QByteArray &b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }

TEST(BmpFile, TwentyFourBitsBehindAFortyByteHeader)
{
    // 3 pixels a row: 9 bytes, padded to 12.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    image.setPixel(0, 0, qRgb(10, 20, 30)); // top left
    image.setPixel(2, 1, qRgb(40, 50, 60)); // bottom right
    const QByteArray b = encodeBmp24(image);

    ASSERT_EQ(b.size(), 54 + 12 * 2);
    EXPECT_EQ(b.left(2), "BM");
    EXPECT_EQ(u32(b, 2), quint32(b.size()));
    EXPECT_EQ(u32(b, 6), 0u);
    EXPECT_EQ(u32(b, 10), 54u);
    EXPECT_EQ(u32(b, 14), 40u);
    EXPECT_EQ(u32(b, 18), 3u);
    EXPECT_EQ(u32(b, 22), 2u); // positive: bottom-up
    EXPECT_EQ(u16(b, 26), 1u);
    EXPECT_EQ(u16(b, 28), 24u);
    EXPECT_EQ(u32(b, 30), 0u);
    // Size of the pixel data alone, padding included: two rows of 12 bytes.
    EXPECT_EQ(u32(b, 34), 24u);
    EXPECT_EQ(u32(b, 46), 0u); // no colour table

    // The bottom row comes first, at offset 54, and the top row follows 12 bytes later.
    const QByteArray bottom = b.mid(54, 12), top = b.mid(66, 12);
    // The length is given explicitly because the padding zeros would otherwise end the literal
    // early.
    EXPECT_EQ(bottom, QByteArray("\3\2\1\3\2\1\x3c\x32\x28\0\0\0", 12));
    EXPECT_EQ(top, QByteArray("\x1e\x14\x0a\3\2\1\3\2\1\0\0\0", 12));
}

TEST(BmpFile, AnyFormatBecomesTwentyFourBits)
{
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 0)});
    indexed.fill(0);
    const QByteArray b = encodeBmp24(indexed);
    ASSERT_EQ(b.size(), 54 + 12 * 4);
    EXPECT_EQ(u16(b, 28), 24u);
    // Index 0 is looked up in the colour table, and its red is stored as blue 0, green 0, red 255.
    EXPECT_EQ(b.mid(54, 3), QByteArray("\0\0\xff", 3));
}

TEST(BmpFile, AnEmptyImageGivesNoFile)
{
    EXPECT_TRUE(encodeBmp24(QImage()).isEmpty());
}

} // namespace
