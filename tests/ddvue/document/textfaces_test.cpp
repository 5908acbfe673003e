// SPDX-License-Identifier: MIT
// Which face a text style's fonts make, and how wide each face sets a line:
// as CAD programs lay texts out, so that what their authors fitted to a
// box fits it here.

#include "ddvue/document/textfaces.h"
#include "ddvue/document/textmetrics.h"
#include "ddvue/document/truetypefonts.h"

#include <gtest/gtest.h>

namespace {

using ddvue::FaceKind;
using ddvue::TextFace;

QString familyOf(TextFace face)
{
    const ddvue::truetype::FontFile *file = ddvue::truetype::fileOf(face.font);
    return file ? file->family : QString();
}

TEST(TextFaces, AStyleByItsFonts)
{
    struct Case {
        const char *name;
        const char16_t *file, *bigFont, *family;
        FaceKind kind;
        const char *drawnWith; // the installed font a TrueType face is measured by
    };
    const Case cases[] = {
        {"SHX shapes", u"txt.shx", u"", u"", FaceKind::Standard, ""},
        {"SHX named without extension", u"txt", u"", u"", FaceKind::Standard, ""},
        {"SHX with a big font", u"txt.shx", u"gbcbig.shx", u"", FaceKind::BigFont, ""},
        {"SimSun by its file", u"simsun.ttc", u"", u"", FaceKind::CjkCells, ""},
        {"FangSong by a Windows path", u"C:\\Windows\\Fonts\\SIMFANG.TTF", u"", u"", FaceKind::CjkCells, ""},
        {"a TrueType font beside a big font", u"simhei.ttf", u"gbcbig.shx", u"", FaceKind::CjkCells, ""},
        {"仿宋_GB2312 by its family", u"", u"", u"仿宋_GB2312", FaceKind::CjkCells, ""},
        {"楷体_GB2312 by its English family", u"kt.ttf", u"", u"KaiTi_GB2312", FaceKind::CjkCells, ""},
        {"Arial by its file", u"arial.ttf", u"", u"", FaceKind::TrueType, "Liberation Sans"},
        {"Arial by its family", u"arial.ttf", u"", u"Arial", FaceKind::TrueType, "Liberation Sans"},
        {"Times New Roman", u"times.ttf", u"", u"Times New Roman", FaceKind::TrueType, "Liberation Serif"},
        {"Courier New", u"cour.ttf", u"", u"", FaceKind::TrueType, "Liberation Mono"},
        {"an installed font by its file", u"DejaVuSans.ttf", u"", u"", FaceKind::TrueType, "DejaVu Sans"},
        {"a font that is nowhere", u"nosuchfont.ttf", u"", u"No Such Font", FaceKind::Standard, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TextFace face = ddvue::faceOfStyle(c.file, c.bigFont, c.family);
        EXPECT_EQ(face.kind, c.kind);
        EXPECT_EQ(familyOf(face), QString::fromUtf8(c.drawnWith));
    }
    // An MTEXT's font codes name families.
    EXPECT_EQ(ddvue::faceOfFamily(u"宋体").kind, FaceKind::CjkCells);
    EXPECT_EQ(ddvue::faceOfFamily(u"simsun").kind, FaceKind::CjkCells);
    EXPECT_EQ(ddvue::faceOfFamily(u"times new roman"), ddvue::faceOfStyle(u"times.ttf", u""));
}

// A label its author's CAD program set in Arial on one line of a box 11.16
// heights wide: Arial's advances, capitals 1467 of 2048 units high, the
// Chinese characters an em wide each.
TEST(TextFaces, AnArialLabelFitsTheBoxItsAuthorDrew)
{
    const TextFace arial = ddvue::faceOfStyle(u"arial.ttf", u"", u"Arial");
    ASSERT_EQ(arial.kind, FaceKind::TrueType);
    const QString label = QStringLiteral("图层：TestLayer1");
    EXPECT_NEAR(ddvue::advanceOf(label, false, arial), 11.17, 0.01);
    EXPECT_LT(ddvue::inkWidthOf(label, false, arial), 11.16);
    // The view's own letters would not have fitted.
    EXPECT_GT(ddvue::inkWidthOf(label, false, TextFace{}), 11.16);
    // The stand-in as a font of its own keeps its own capitals.
    const TextFace liberation = ddvue::faceOfFamily(u"Liberation Sans");
    EXPECT_NEAR(ddvue::advanceOf(u"TestLayer1", false, liberation) / ddvue::advanceOf(u"TestLayer1", false, arial),
                1467.0 / 1409.0, 1e-9);
    // Bold letters by the bold face.
    EXPECT_GT(ddvue::advanceOf(u"TestLayer1", true, arial), ddvue::advanceOf(u"TestLayer1", false, arial) * 1.05);
}

// Chinese fonts set a CJK character one height wide and an ASCII character
// half of one: a note padded to 51 heights takes 51.
TEST(TextFaces, ChineseFontsSetFullAndHalfCells)
{
    const TextFace fangSong = ddvue::faceOfFamily(u"仿宋");
    const QString note = QStringLiteral("1.") + QString(48, QChar(u'井')) + QStringLiteral("。");
    EXPECT_DOUBLE_EQ(ddvue::advanceOf(note, false, fangSong), 50.0);
    EXPECT_DOUBLE_EQ(ddvue::inkWidthOf(note + u'A', false, fangSong), 50.5);
    struct Cell {
        char32_t c;
        double width;
    };
    for (const Cell &cell : {Cell{u'A', 0.5}, Cell{u' ', 0.5}, Cell{u'中', 1.0}, Cell{u'，', 1.0}, Cell{0xB0, 1.0},
                             Cell{0xB1, 1.0}, Cell{0xD8, 0.5}, Cell{0xFF71, 0.5}, Cell{0x20000, 1.0}}) {
        SCOPED_TRACE(int(cell.c));
        EXPECT_DOUBLE_EQ(ddvue::chineseCell(cell.c), cell.width);
    }
}

} // namespace
