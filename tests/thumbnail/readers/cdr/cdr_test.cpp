// SPDX-License-Identifier: MIT
// CorelDRAW previews over drawings made byte by byte.

#include "thumbnail/readers/cdr/cdr.h"

#include "cdrfixture.h"
#include "dwgfixture.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace thumbnail;
namespace fx = sketra::test::cdr;
namespace dwg = sketra::test::dwg;

// Each test builds a CorelDRAW file in memory, from a packed bitmap inside a preview chunk inside
// a RIFF, and hands it to the reader through this helper. A null image is how the reader says it
// found no preview it can use, so refusals are tested with isNull and successes by size and a few
// pixels. The tests go from good files through odd but accepted ones to wrong kinds, false sizes
// and deep nesting.
QImage read(const QByteArray &file) { return cdr::readCdrPreview(MemorySource(file)); }

// Gives the bitmap alone, with no chunk around it, so a test can cut or patch its bytes before
// fx::disp wraps them.
QByteArray picture(int w = 40, int h = 30) { return dwg::packedDib(dwg::linesOnWhite(w, h)); }

// A two-colour picture: index 1 in the top-left corner, 0 elsewhere.
QImage twoColours(int w, int h, QList<QRgb> table)
{
    QImage image(w, h, QImage::Format_Indexed8);
    image.setColorTable(table);
    image.fill(0);
    // One odd pixel in a corner makes a picture read upside down or mirrored show up at (0, 0).
    image.setPixel(0, 0, 1);
    return image;
}

TEST(Cdr, DrawingsOfEveryVersionShowTheirPreview)
{
    // The fourth byte of the form may be anything, even a space or 0xFF, and the third letter may
    // be small.
    for (const char *form : {"CDR9", "CDRA", "CDr4", "CDR ", "CDR\xff"}) {
        SCOPED_TRACE(form);
        const QImage image = read(fx::riff(form, fx::disp(picture())));
        ASSERT_EQ(image.size(), QSize(40, 30));
        // The mask drops the alpha byte, so only the colour is compared.
        EXPECT_EQ(image.pixel(3, 3) & 0xFFFFFF, 0xFF0000u); // the red square
        EXPECT_EQ(image.pixel(30, 15) & 0xFFFFFF, 0u);      // the black line
    }
}

TEST(Cdr, PreviewsOfEveryDepth)
{
    const QList<QRgb> table = {qRgb(255, 255, 255), qRgb(0, 0, 255)};
    QList<QRgb> sixteen = table;
    // A 4-bit picture has 16 table entries. The filler grey is used by no pixel, so it appears
    // only if an index is misread.
    while (sixteen.size() < 16)
        sixteen << qRgb(9, 9, 9);
    QImage rgb(7, 5, QImage::Format_RGB32);
    rgb.fill(qRgb(255, 255, 255));
    rgb.setPixel(0, 0, qRgb(0, 0, 255));
    struct Case {
        int bits;
        QImage image;
    };
    // The widths make rows need padding to four bytes at every depth but 32: 13 pixels at 1 bit
    // fill 2 bytes of 4, 7 pixels at 24 bits fill 21 of 24. A reader that forgot the padding would
    // shift each later row.
    const std::vector<Case> cases = {
        {1, twoColours(13, 5, table)}, {4, twoColours(7, 5, sixteen)}, {8, twoColours(7, 5, sixteen)},
        {24, rgb}, {32, rgb},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.bits);
        const QImage image = read(fx::drawing(c.image, c.bits));
        ASSERT_EQ(image.size(), c.image.size());
        // Blue also tells the channel order: with red and blue exchanged this would be 0xFF0000.
        EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(image.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
        EXPECT_EQ(image.pixel(c.image.width() - 1, c.image.height() - 1) & 0xFFFFFF, 0xFFFFFFu);
    }
}

// The table is always the depth's full one: a header that counts fewer
// colours, or gives another header size, is not believed.
TEST(Cdr, TheHeaderSizeAndColourCountAreNotLookedAt)
{
    QList<QRgb> sixteen(16, qRgb(9, 9, 9));
    sixteen[0] = qRgb(255, 255, 255);
    sixteen[15] = qRgb(0, 255, 0);
    QImage image(4, 2, QImage::Format_Indexed8);
    image.setColorTable(sixteen);
    // Every pixel uses the last of the 16 entries, so a table cut to two colours could not give
    // green.
    image.fill(15);
    QByteArray bmp = dwg::packedDib(image, 4); // 16 entries
    // With 16 entries of 4 bytes after the 40-byte header the pixels start at byte 104. Believing
    // the count of 2 would start them at 48.
    qToLittleEndian<quint32>(2, bmp.data() + 32);   // "2 colours used"
    qToLittleEndian<quint32>(124, bmp.data());      // "a V5 header"
    const QImage read1 = read(fx::riff("CDR9", fx::disp(bmp)));
    ASSERT_EQ(read1.size(), QSize(4, 2));
    EXPECT_EQ(read1.pixel(2, 1) & 0xFFFFFF, 0x00FF00u);
}

TEST(Cdr, ChunksBeforeThePreviewAreSkippedWithTheirPadBytes)
{
    // Chunks of 3 and 9 bytes are followed by a pad byte that their size doesn't count, the one of
    // 2 bytes is not. Missing a pad byte would put the next chunk's head one byte off.
    const QByteArray chunks = fx::chunk("odd1", "abc") + fx::chunk("LIST", QByteArray(9, 'l'))
                            + fx::chunk("even", "ab") + fx::disp(picture());
    EXPECT_FALSE(read(fx::riff("CDR5", chunks)).isNull());
    // A RIFF drawing inside the drawing is walked too.
    EXPECT_FALSE(read(fx::riff("CDR5", fx::chunk("odd1", "x") + fx::riff("CDR5", fx::disp(picture())))).isNull());
    // The last preview that can be read is the one shown.
    const QImage last = read(fx::riff("CDR5", fx::disp(picture(10, 10)) + fx::disp(picture(20, 12))
                                                  + fx::disp("not a picture")));
    // Not 10 x 10, so a later preview replaces an earlier one, and not null, so the unreadable
    // third one doesn't discard the second.
    EXPECT_EQ(last.size(), QSize(20, 12));
}

TEST(Cdr, FilesWithoutAPreviewWeRead)
{
    struct Case {
        const char *name;
        QByteArray file;
    };
    // Most rows hold a preview that would be read elsewhere, so it is the head around it that
    // decides. The outermost form counts: a drawing inside a sound is not looked for.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"not RIFF", fx::chunk("LIST", fx::disp(picture()))},
        {"RIFF of a sound", fx::riff("WAVE", fx::disp(picture()))},
        {"RIFF of a video", fx::riff("AVI ", fx::disp(picture()))},
        {"form in lower case", fx::riff("cdr9", fx::disp(picture()))},
        {"no preview", fx::riff("CDR9", fx::chunk("page", "x"))},
        {"preview of type 3", fx::riff("CDR9", fx::disp(picture(), 3))},
        {"nothing but a RIFF head", fx::riff("CDR9", {})},
        {"a drawing inside a sound", fx::riff("WAVE", fx::riff("CDR9", fx::disp(picture())))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(read(c.file).isNull());
    }
}

// Sizes that the file does not bear out are refused, never read or reserved.
TEST(Cdr, LyingSizesAreRefused)
{
    const QByteArray good = picture(8, 8);
    QByteArray tall = good;
    // Byte 8 of the header is the height: 9 rows are claimed where the data holds 8.
    qToLittleEndian<quint32>(9, tall.data() + 8); // a row more than the chunk holds
    QByteArray hugeDisp = fx::disp(good);
    // Byte 4 of a chunk is its size, after the four-letter name.
    qToLittleEndian<quint32>(0x7FFFFFF0, hugeDisp.data() + 4);
    struct Case {
        const char *name;
        QByteArray file;
    };
    // One size is false in each row, or the data is cut short. A RIFF of 4 + 8 bytes has room for
    // its form and the chunk's head only, so the preview lies outside it although the file goes
    // on. 39 bytes are one less than the bitmap header.
    const std::vector<Case> cases = {
        {"RIFF longer than the file", fx::riff("CDR9", fx::disp(good), 0x7FFFFFFF)},
        {"RIFF of 2 bytes", fx::riff("CDR9", {}, 2)},
        {"preview chunk longer than its RIFF",
         fx::riff("CDR9", fx::disp(good), 4 + 8) + QByteArray(fx::disp(good).mid(8))},
        {"preview chunk longer than the file", fx::riff("CDR9", hugeDisp, 4 + hugeDisp.size())},
        {"preview smaller than its header", fx::riff("CDR9", fx::disp(good.left(39)))},
        {"preview of only its type", fx::riff("CDR9", fx::chunk("DISP", QByteArray(4, '\0')))},
        {"preview of 2 bytes", fx::riff("CDR9", fx::chunk("DISP", "\x08\0"))},
        {"rows past the chunk", fx::riff("CDR9", fx::disp(tall))},
        {"rows cut short", fx::riff("CDR9", fx::disp(good.chopped(1)))},
        {"a chunk longer than its RIFF before the preview",
         fx::riff("CDR9", fx::chunk("page", "x", 1000) + fx::disp(good))},
    };
    // The unaltered picture must be readable, or the nulls below would prove nothing.
    ASSERT_FALSE(read(fx::riff("CDR9", fx::disp(good))).isNull());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(read(c.file).isNull());
    }
    // A preview found before a lying chunk is kept.
    EXPECT_FALSE(read(fx::riff("CDR9", fx::disp(good) + fx::chunk("page", "x", 1000))).isNull());
}

TEST(Cdr, NestingIsCapped)
{
    // RIFF heads one inside the other, each "CDR9", around one preview.
    auto nested = [](int depth) {
        const QByteArray preview = fx::disp(picture(8, 8));
        QByteArray file;
        for (int i = 0; i < depth; ++i) {
            // Sizes are true at every level, so depth alone can be the reason to refuse. At depth
            // 3 the outermost head counts its form, two more heads and the preview: 4 + 24 + the
            // preview's size; the innermost counts 4 + the preview's size.
            const qint64 inside = qint64(depth - 1 - i) * 12 + preview.size();
            file += fx::riff("CDR9", {}, 4 + inside).left(12);
        }
        return file + preview;
    };
    // The limit is inclusive, and the outermost RIFF counts as the first level.
    EXPECT_FALSE(read(nested(cdr::maxDepth)).isNull());
    EXPECT_TRUE(read(nested(cdr::maxDepth + 1)).isNull());
    EXPECT_TRUE(read(nested(100000)).isNull()); // no stack overflow
}

} // namespace
