// SPDX-License-Identifier: MIT
#pragma once
// How wide a text's letters are, as multiples of its height: one measure
// shared by the reader (which wraps paragraph text and has no window
// system) and the drawing (whose extents are the box of what the view
// paints). The view draws each line in the width given here.
//
// A text's face (textfaces.h) says how it is measured: the view's own
// letters (DejaVu Sans, CJK from Noto Sans CJK), a text's height being the
// height of its capitals as in a CAD program; CJK characters in squares of
// the height for SHX shapes with a big font; full and half cells for the
// Chinese TrueType fonts; a TrueType font's own advances.

#include "textfaces.h"

#include <QStringView>

namespace ddvue {

// The view's font's whole size (em) for letters whose capitals are 1 high.
inline constexpr double emPerHeight = 1.372;

// Characters drawn in a CJK cell (surrogate halves are not).
inline bool inCjkCell(char32_t c) { return c >= 0x2E80 && !(c >= 0xD800 && c <= 0xDFFF); }

// The advance of one character of the view's letters, in text heights:
// DejaVu Sans' own advances for printable ASCII (DejaVu Sans Bold's for
// bold letters; the slanted faces keep the upright ones'); CJK characters
// an em wide, or squares of the text's height.
inline double standardAdvance(char16_t c, bool bold = false, bool squares = false)
{
    static constexpr double regular[95] = {
    0.436, 0.550, 0.631, 1.149, 0.873, 1.303, 1.070, 0.377, 0.535, 0.535, 0.686, 1.149,
    0.436, 0.495, 0.436, 0.462, 0.873, 0.873, 0.873, 0.873, 0.873, 0.873, 0.873, 0.873,
    0.873, 0.873, 0.462, 0.462, 1.149, 1.149, 1.149, 0.728, 1.372, 0.938, 0.941, 0.958,
    1.056, 0.867, 0.789, 1.063, 1.031, 0.405, 0.405, 0.900, 0.764, 1.184, 1.026, 1.080,
    0.827, 1.080, 0.953, 0.871, 0.838, 1.004, 0.938, 1.356, 0.940, 0.838, 0.940, 0.535,
    0.462, 0.535, 1.149, 0.686, 0.686, 0.841, 0.871, 0.754, 0.871, 0.844, 0.483, 0.871,
    0.869, 0.381, 0.381, 0.794, 0.381, 1.336, 0.869, 0.839, 0.871, 0.871, 0.564, 0.715,
    0.538, 0.869, 0.812, 1.122, 0.812, 0.812, 0.720, 0.873, 0.462, 0.873, 1.149,
    };
    static constexpr double heavy[95] = {
    0.478, 0.626, 0.715, 1.149, 0.954, 1.374, 1.196, 0.420, 0.627, 0.627, 0.717, 1.149,
    0.521, 0.569, 0.521, 0.501, 0.954, 0.954, 0.954, 0.954, 0.954, 0.954, 0.954, 0.954,
    0.954, 0.954, 0.549, 0.549, 1.149, 1.149, 1.149, 0.796, 1.372, 1.062, 1.046, 1.007,
    1.139, 0.937, 0.937, 1.126, 1.148, 0.510, 0.510, 1.063, 0.874, 1.365, 1.148, 1.166,
    1.005, 1.166, 1.056, 0.988, 0.936, 1.114, 1.062, 1.513, 1.058, 0.993, 0.995, 0.627,
    0.501, 0.627, 1.149, 0.686, 0.686, 0.926, 0.982, 0.813, 0.982, 0.930, 0.597, 0.982,
    0.977, 0.470, 0.470, 0.912, 0.470, 1.429, 0.977, 0.942, 0.982, 0.982, 0.676, 0.816,
    0.656, 0.977, 0.894, 1.267, 0.885, 0.894, 0.798, 0.977, 0.501, 0.977, 1.149,
    };
    if (c >= 32 && c < 127)
        return (bold ? heavy : regular)[c - 32];
    if (inCjkCell(c))
        return squares ? 1.0 : emPerHeight; // CJK and full-width forms
    return bold ? 0.93 : 0.85;
}

// The room a letter of the view's leaves after its ink, in text heights
// (its right side bearing): a word's ink ends that much before its last
// advance does.
inline double standardBearing(char16_t c, bool bold = false)
{
    static constexpr double regular[95] = {
    0.000, 0.207, 0.132, 0.105, 0.114, 0.076, 0.042, 0.131, 0.110, 0.118, 0.041, 0.145,
    0.134, 0.067, 0.148, 0.000, 0.091, 0.127, 0.137, 0.110, 0.077, 0.120, 0.086, 0.117,
    0.094, 0.096, 0.160, 0.160, 0.145, 0.145, 0.145, 0.096, 0.096, 0.011, 0.097, 0.074,
    0.081, 0.088, 0.080, 0.113, 0.135, 0.135, 0.135, -0.029, 0.007, 0.134, 0.135, 0.077,
    0.047, 0.077, 0.040, 0.076, -0.004, 0.119, 0.011, 0.045, 0.043, -0.003, 0.062, 0.133,
    0.000, 0.118, 0.145, -0.013, 0.251, 0.125, 0.075, 0.085, 0.125, 0.073, -0.026, 0.125,
    0.117, 0.129, 0.129, 0.004, 0.129, 0.117, 0.117, 0.075, 0.075, 0.125, 0.000, 0.067,
    0.033, 0.125, 0.041, 0.058, 0.045, 0.041, 0.059, 0.171, 0.174, 0.171, 0.145,
    };
    static constexpr double heavy[95] = {
    0.000, 0.192, 0.131, 0.093, 0.093, 0.044, 0.058, 0.131, 0.110, 0.118, 0.027, 0.145,
    0.140, 0.074, 0.140, 0.000, 0.066, 0.094, 0.119, 0.109, 0.063, 0.096, 0.074, 0.109,
    0.085, 0.088, 0.153, 0.153, 0.145, 0.145, 0.145, 0.089, 0.097, 0.007, 0.096, 0.088,
    0.072, 0.100, 0.115, 0.101, 0.126, 0.127, 0.127, -0.042, 0.038, 0.127, 0.126, 0.069,
    0.056, 0.069, 0.027, 0.100, 0.007, 0.126, 0.007, 0.043, 0.027, -0.013, 0.062, 0.093,
    0.000, 0.118, 0.139, 0.000, 0.244, 0.108, 0.062, 0.092, 0.115, 0.066, -0.012, 0.115,
    0.107, 0.115, 0.115, -0.026, 0.115, 0.109, 0.107, 0.059, 0.062, 0.115, 0.004, 0.065,
    0.031, 0.115, 0.020, 0.048, 0.021, 0.025, 0.066, 0.171, 0.175, 0.171, 0.145,
    };
    if (c >= 32 && c < 127)
        return (bold ? heavy : regular)[c - 32];
    return 0;
}

namespace detail {
double faceAdvance(QStringView text, bool bold, TextFace face);
double faceBearingAfter(QStringView text, bool bold, TextFace face);
} // namespace detail

// The advance of a text in text heights, as its face sets it.
inline double advanceOf(QStringView text, bool bold = false, TextFace face = {})
{
    if (face.kind == FaceKind::Standard || face.kind == FaceKind::BigFont) {
        double width = 0;
        for (QChar c : text)
            width += standardAdvance(c.unicode(), bold, face.kind == FaceKind::BigFont);
        return width;
    }
    return detail::faceAdvance(text, bold, face);
}

// The room the text's last letter leaves after its ink, in text heights.
inline double bearingAfter(QStringView text, bool bold = false, TextFace face = {})
{
    if (text.isEmpty())
        return 0;
    if (face.kind == FaceKind::Standard || face.kind == FaceKind::BigFont)
        return standardBearing(text.back().unicode(), bold);
    return detail::faceBearingAfter(text, bold, face);
}

// From the start of a word to the end of its ink, in text heights: how much
// of a line the word takes.
inline double inkWidthOf(QStringView text, bool bold = false, TextFace face = {})
{
    return advanceOf(text, bold, face) - bearingAfter(text, bold, face);
}

// A character's cell in a Chinese TrueType font, in text heights: one for
// CJK characters and the other characters the fonts set full width (those
// that GBK codes in two bytes: °, ±, ×, Greek …), half for ASCII and the
// rest.
double chineseCell(char32_t c);

// A CJK character's advance in text heights, as the face sets it.
double cjkAdvance(TextFace face);

} // namespace ddvue
