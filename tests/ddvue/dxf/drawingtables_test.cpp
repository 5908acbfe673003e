// SPDX-License-Identifier: MIT
// What the table pass gathers of how a drawing's dimensions look: the
// header's DIM* variables, each dimension style's record, and the names
// of the text styles and block records that a style names by handle.

#include "ddvue/dxf/drawingtables.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using ddvue::dxf::Section;

// Records of a section, each its type and groups, as the pass hands them
// to the table reader.
void feed(ddvue::dxf::TableReader &reader, Section section,
          const std::vector<std::pair<QByteArray, std::vector<std::pair<int, QByteArray>>>> &records)
{
    for (const auto &[type, groups] : records) {
        reader.startRecord(section, type);
        for (const auto &[code, value] : groups)
            reader.take(code, value);
    }
    reader.endSection();
}

TEST(DrawingTables, TheDimensionStylesAndTheNamesTheyUse)
{
    ddvue::dxf::DrawingTables tables;
    ddvue::dxf::TableReader reader(tables);
    reader.startRecord(Section::Header, {});
    for (const auto &[code, value] : std::vector<std::pair<int, QByteArray>>{
             {9, "$ACADVER"}, {1, "AC1024"}, {9, "$DIMASZ"}, {40, "2.5"}, {9, "$DIMTXSTY"}, {7, "HZ"},
             {9, "$DIMBLK"}, {1, "_DOT"}, {9, "$EXTMIN"}, {10, "0"}})
        reader.take(code, value);
    reader.endSection();
    feed(reader, Section::Tables,
         {{"STYLE", {{5, "1a"}, {2, "hz"}, {3, "simsun.shx"}}},
          {"BLOCK_RECORD", {{5, "2B"}, {2, "_ArchTick"}}},
          {"DIMSTYLE", {{105, "3C"}, {2, "Iso-25"}, {41, "2.5"}, {340, "1A"}, {342, "2B"}}}});
    const ddvue::dxf::DimensionStyles &d = tables.dimensions;
    ASSERT_EQ(d.header.size(), 3u);
    EXPECT_EQ(d.header[0].code, 41);
    EXPECT_EQ(d.header[0].value, "2.5");
    EXPECT_EQ(d.header[1].code, ddvue::dxf::dimensionTextStyleName);
    EXPECT_EQ(d.header[2].code, 5);
    ASSERT_TRUE(d.styles.contains("ISO-25"));
    EXPECT_EQ(d.styles.at("ISO-25").size(), 5u);
    EXPECT_EQ(d.namesByHandle.at("1A"), "HZ");
    EXPECT_EQ(d.namesByHandle.at("2B"), "_ArchTick");
    // The text style is kept as before.
    EXPECT_TRUE(tables.styles.contains("HZ"));
}

} // namespace
