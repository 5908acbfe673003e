// SPDX-License-Identifier: MIT
// The style texts the DGN driver writes, as the thumbnail reads them.

#include "thumbnail/readers/dgn/style.h"

#include <gtest/gtest.h>

namespace {

using thumbnail::dgn::parseStyle;

// Gives parseStyle style strings and compares the pen, brush, label text, size and angle it
// returns. Well-formed pens and brushes come first, then labels with escapes and another encoding,
// then null and malformed strings. A tool missing from the string leaves its field at the default,
// such as an invalid brush.
TEST(DgnStyle, ColoursOfPensAndBrushes)
{
    const auto line = parseStyle("PEN(id:\"ogr-pen-0\",c:#ff8000)");
    EXPECT_EQ(line.pen, QColor(255, 128, 0));
    EXPECT_FALSE(line.brush.isValid());
    EXPECT_FALSE(line.label);
    const auto shape = parseStyle("BRUSH(fc:#00ff00,id:\"ogr-brush-0\");PEN(id:\"ogr-pen-0\",c:#0000ff)");
    EXPECT_EQ(shape.brush, QColor(0, 255, 0));
    EXPECT_EQ(shape.pen, QColor(0, 0, 255));
}

TEST(DgnStyle, Labels)
{
    // The comma, brackets and escaped quotes inside the quoted text must not end it. The unit
    // after 49.5 is dropped, and a label's colour is returned as the pen.
    const auto a = parseStyle("LABEL(t:\"A-1 (\\\"north\\\"), 图号\",c:#ff0000,s:49.5g,a:30,f:WORKING)");
    EXPECT_TRUE(a.label);
    EXPECT_EQ(a.text, "A-1 (\"north\"), 图号");
    EXPECT_DOUBLE_EQ(a.size, 49.5);
    EXPECT_DOUBLE_EQ(a.angle, 30);
    EXPECT_EQ(a.pen, QColor(255, 0, 0));
    // Bytes that are not UTF-8 are the ANSI code page's.
    EXPECT_EQ(parseStyle("LABEL(t:\"\xD6\xD0\")").text, "中");
}

TEST(DgnStyle, TextsNotOfTheFormGiveWhatCameBefore)
{
    struct Case {
        const char *style;
        QColor pen;
    };
    // A colour read before the text breaks off is kept; otherwise the pen stays black. Numbers
    // that are not finite leave size and angle at 0.
    const std::vector<Case> cases = {
        {nullptr, Qt::black},
        {"", Qt::black},
        {"PEN(c:#12)", Qt::black},
        {"PEN(c:#zzzzzz)", Qt::black},
        {"PEN(c:#ff0000", QColor(255, 0, 0)},
        {"PEN(c:#ff0000);BRUSH(fc:\"unterminated", QColor(255, 0, 0)},
        {"PEN", Qt::black},
        {"((((;;;;))))", Qt::black},
        {"PEN(:,:,c,c:,c:#0000ff)", QColor(0, 0, 255)},
        {"LABEL(s:nan,a:inf)", Qt::black},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style ? c.style : "(none)");
        const auto style = parseStyle(c.style);
        EXPECT_EQ(style.pen, c.pen);
        EXPECT_DOUBLE_EQ(style.size, 0);
        EXPECT_DOUBLE_EQ(style.angle, 0);
    }
}

} // namespace
