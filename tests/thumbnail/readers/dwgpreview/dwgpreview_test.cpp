// SPDX-License-Identifier: MIT
// The DWG preview reader over drawings made byte by byte.

#include "thumbnail/readers/dwgpreview/dwgpreview.h"

#include "dwgfixture.h"
#include "littleendian.h"

#include <gtest/gtest.h>

namespace {

using namespace thumbnail;
using namespace thumbnail::dwgpreview;
namespace fx = sketra::test::dwg;

// Builds DWG files in memory and reads their preview, which has three possible outcomes. A bitmap
// that can be drawn gives a picture; an entry whose bytes are present but unusable, or a lone
// metafile, gives a preview with a null image; anything else gives no preview at all. Entries
// carry a code: 2 marks a bitmap and 3 a metafile, while 1 is a header entry that yields no
// picture. The two tables of spoiled files mark the border between an empty preview and none.
std::optional<Preview> read(const QByteArray &file) { return readDwgPreview(MemorySource(file)); }

QByteArray bmp(int w = 40, int h = 30) { return fx::packedDib(fx::linesOnWhite(w, h)); }
QByteArray wmf() { return QByteArray("\xD7\xCD\xC6\x9A", 4) + QByteArray(60, '\x01'); }

TEST(DwgPreview, ReadsTheBitmapBehindAHeaderEntry)
{
    const auto preview = read(fx::withPreview(fx::linesOnWhite(40, 30)));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->kind, Preview::Kind::Bitmap);
    ASSERT_EQ(preview->image.size(), QSize(40, 30));
    EXPECT_EQ(preview->image.format(), QImage::Format_Indexed8);
    EXPECT_EQ(preview->image.pixelIndex(3, 3), 1); // the red square
}

TEST(DwgPreview, TheLastBitmapEntryWins)
{
    fx::Drawing d;
    // The two bitmaps differ in size, so the size alone tells which entry was read, and the header
    // entry between them must not end the search.
    d.entries = {{2, bmp(10, 10)}, {1, QByteArray(80, '\0')}, {2, bmp(20, 12)}};
    const auto preview = read(fx::build(d));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->image.size(), QSize(20, 12));
}

TEST(DwgPreview, OnlyAMetafileGivesAnEmptyPicture)
{
    fx::Drawing d;
    d.entries = {{1, QByteArray(80, '\0')}, {3, wmf()}};
    const auto preview = read(fx::build(d));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->kind, Preview::Kind::MetafileOnly);
    EXPECT_TRUE(preview->image.isNull());

    // A bitmap next to the metafile is read.
    d.entries.push_back({2, bmp()});
    EXPECT_EQ(read(fx::build(d))->kind, Preview::Kind::Bitmap);
}

// Bytes that are all there but form no bitmap we can draw still make a
// preview: an empty one (a plain frame), never the icon.
TEST(DwgPreview, BitmapBytesThatFormNoBitmapGiveAnEmptyPreview)
{
    // Starts from a sound 8 by 8 bitmap and lets the case spoil either its bytes or the drawing
    // around it. The bytes are passed as a reference into the entry list, so a case that adds an
    // entry must not use them afterwards: the list may have moved.
    auto drawing = [](auto spoil) {
        fx::Drawing d;
        d.entries = {{1, QByteArray(80, '\0')}, {2, bmp(8, 8)}};
        spoil(d.entries.back().bytes, d);
        return fx::build(d);
    };
    using sketra::test::set16;
    using sketra::test::set32;
    struct Case {
        const char *name;
        QByteArray file;
    };
    // The header offsets are the bitmap's own: 0 header size, 4 width, 8 height, 12 planes, 14
    // bits per pixel, 32 colours used. In these cases the entry still lies inside the file and
    // only its content is wrong, for example a height of 31 over 8 stored rows.
    const std::vector<Case> cases = {
        {"no planes", drawing([&](QByteArray &b, fx::Drawing &) { set16(b, 12, 0); })},
        {"header size 0", drawing([&](QByteArray &b, fx::Drawing &) { set32(b, 0, 0); })},
        {"0 bits per pixel", drawing([&](QByteArray &b, fx::Drawing &) { set16(b, 14, 0); })},
        {"2 bits per pixel", drawing([&](QByteArray &b, fx::Drawing &) { set16(b, 14, 2); })},
        {"64 bits per pixel", drawing([&](QByteArray &b, fx::Drawing &) { set16(b, 14, 64); })},
        {"width 0", drawing([&](QByteArray &b, fx::Drawing &) { set32(b, 4, 0); })},
        {"height 0", drawing([&](QByteArray &b, fx::Drawing &) { set32(b, 8, 0); })},
        {"absurd width", drawing([&](QByteArray &b, fx::Drawing &) { set32(b, 4, 0x7FFFFFFF); })},
        {"colours used beyond the table", drawing([&](QByteArray &b, fx::Drawing &) { set32(b, 32, 1000); })},
        {"rows beyond the picture", drawing([&](QByteArray &b, fx::Drawing &) { set32(b, 8, 31); })},
        {"an entry of size 0", drawing([](QByteArray &, fx::Drawing &d) { d.entries.back().size = 0; })},
        {"size 0 anywhere", drawing([](QByteArray &, fx::Drawing &d) {
             d.entries.back().size = 0;
             // An entry of size 0 covers no bytes, so an offset far past the end does not turn the
             // empty preview into none.
             d.entries.back().offset = 0x7FFFFFF0;
         })},
        {"a second entry at other bytes", drawing([](QByteArray &, fx::Drawing &d) {
             // The last bitmap entry counts, so this one replaces the sound bitmap, and the 60
             // bytes it points at do not begin with a bitmap header.
             d.entries.push_back({2, {}, 0x40, 60}); // the image data's own head
         })},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto preview = read(c.file);
        ASSERT_TRUE(preview);
        // The kind stays Bitmap although there is no image, so a caller has to test the image for
        // null and cannot rely on the kind.
        EXPECT_EQ(preview->kind, Preview::Kind::Bitmap);
        EXPECT_TRUE(preview->image.isNull());
    }
}

// Every one of these gets the icon: no preview at all.
TEST(DwgPreview, DrawingsWithoutAUsablePreview)
{
    const QByteArray good = fx::withPreview(fx::linesOnWhite());
    auto drawing = [](auto spoil) {
        fx::Drawing d;
        d.entries = {{1, QByteArray(80, '\0')}, {2, bmp()}};
        spoil(d);
        return fx::build(d);
    };
    struct Case {
        const char *name;
        QByteArray file;
    };
    // As signed bytes the counts 0x80 and 0xFF are -128 and -1. The cut at 0x40 + 18 falls inside
    // the 21 bytes before the entries, and the later cut leaves 30 bytes for 127 entries. An
    // offset of 0x7FFFFFF0 is 15 below the largest signed 32-bit number, so adding the picture's
    // size overflows there, and a size of 0xFFFFFFFF wraps an unsigned 32-bit sum to one less than
    // the offset; the bounds check has to hold for both.
    const std::vector<Case> cases = {
        {"shorter than 17 bytes", good.left(16)},
        {"seeker past the end", drawing([&](fx::Drawing &d) { d.seeker = quint32(good.size() + 10); })},
        {"seeker at the very end", drawing([&](fx::Drawing &d) { d.seeker = quint32(good.size()); })},
        {"image header cut short", drawing([](fx::Drawing &d) { d.truncateTo = 0x40 + 18; })},
        {"wrong sentinel", drawing([](fx::Drawing &d) { d.badSentinel = true; })},
        {"no entries", drawing([](fx::Drawing &d) { d.countByte = 0; })},
        {"entry count 0x80 (negative)", drawing([](fx::Drawing &d) { d.countByte = 0x80; })},
        {"entry count 0xFF (negative)", drawing([](fx::Drawing &d) { d.countByte = 0xFF; })},
        {"more entries than the file holds", drawing([](fx::Drawing &d) { d.countByte = 127; d.truncateTo = 0x40 + 21 + 30; })},
        {"only a header entry", drawing([](fx::Drawing &d) { d.entries.pop_back(); })},
        {"unknown codes only", drawing([](fx::Drawing &d) { d.entries = {{7, bmp()}}; })},
        {"picture past the end", drawing([](fx::Drawing &d) { d.entries.back().offset = 0x7FFFFFF0; })},
        {"picture size past the end", drawing([](fx::Drawing &d) { d.entries.back().size = 0xFFFFFFFF; })},
        {"picture size one byte too many", drawing([](fx::Drawing &d) { d.entries.back().size = quint32(bmp().size() + 1); })},
    };
    // Shows that the drawing some cases are cut from or measured against has a preview before it
    // is spoiled.
    ASSERT_TRUE(read(good));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(read(c.file));
    }
}

} // namespace
