// SPDX-License-Identifier: MIT
#pragma once
// How a text's letters are set, as its style (or a paragraph's font code)
// names its fonts: which measure the reader wraps it by and the view draws
// it in (textmetrics.h). CAD programs lay texts out in the style's own font,
// and authors size their boxes and frames to it.
//
// - SHX shapes, and TrueType fonts that are neither installed here nor
//   stood in for: the view's own letters (DejaVu Sans), CJK characters one
//   em wide; with a big font, CJK characters in squares of the text's
//   height (times its width factor).
// - The Chinese TrueType fonts (宋体, 仿宋, 黑体, 楷体 and their GB2312
//   kin): a CJK character one text height wide, an ASCII character half of
//   one, as these fonts set them; drawn in the named font where it is
//   installed, else in Noto Sans Mono CJK, whose cells are the same.
// - Any other TrueType font: by its own advances where it is installed,
//   else by those of its stand-in (truetypefonts.h).

#include "truetypefonts.h"

#include <QStringList>
#include <QStringView>

namespace ddvue {

enum class FaceKind : quint8 {
    Standard, // the view's letters; CJK an em wide
    BigFont,  // SHX shapes with a big font: CJK in squares
    CjkCells, // a Chinese TrueType font: full and half cells
    TrueType, // a TrueType font of this machine
};

struct TextFace {
    FaceKind kind = FaceKind::Standard;
    // TrueType: the font (truetype::FontId). CjkCells: the Chinese font,
    // 1 + its row in the table of them.
    quint16 font = 0;

    bool operator==(const TextFace &) const = default;
};

// The face of a text style: `fontFile` its group 3, `bigFont` its group 4,
// `family` the TrueType family its extension data names (empty where it
// names none). A font file without an extension is SHX shapes.
TextFace faceOfStyle(QStringView fontFile, QStringView bigFont, QStringView family = {});

// The face of a paragraph's font code: "\f" names a TrueType family
// ("\fArial|b1|i0;"), "\F" SHX files ("\Ftxt.shx,gbcbig.shx;").
TextFace faceOfFamily(QStringView family);

// The families the view draws a Chinese face with, the named font first;
// empty for other faces.
QStringList chineseFamilies(TextFace face);

// What the view falls back to for Chinese faces: Noto's CJK font whose
// ASCII letters are half an em wide.
inline constexpr char chineseCellFamily[] = "Noto Sans Mono CJK SC";

} // namespace ddvue
