#pragma once
// How wide the view's letters are, as multiples of a text's height: one
// measure shared by the reader (which wraps paragraph text and has no fonts
// of its own) and the drawing (whose extents are the box of what the view
// paints). The view draws each line in the width given here.
//
// The view's letters are DejaVu Sans (CJK from Noto Sans CJK); a text's
// height is the height of its capitals, as in a CAD program.

#include <QStringView>

namespace ddvue {

// The font's whole size (em) for letters whose capitals are 1 high.
inline constexpr double emPerHeight = 1.372;

// The advance of one character, in text heights: DejaVu Sans' own advances
// for printable ASCII.
inline double advanceOf(char16_t c)
{
    static constexpr double ascii[95] = {
    0.436, 0.550, 0.631, 1.149, 0.873, 1.303, 1.070, 0.377, 0.535, 0.535, 0.686, 1.149,
    0.436, 0.495, 0.436, 0.462, 0.873, 0.873, 0.873, 0.873, 0.873, 0.873, 0.873, 0.873,
    0.873, 0.873, 0.462, 0.462, 1.149, 1.149, 1.149, 0.728, 1.372, 0.938, 0.941, 0.958,
    1.056, 0.867, 0.789, 1.063, 1.031, 0.405, 0.405, 0.900, 0.764, 1.184, 1.026, 1.080,
    0.827, 1.080, 0.953, 0.871, 0.838, 1.004, 0.938, 1.356, 0.940, 0.838, 0.940, 0.535,
    0.462, 0.535, 1.149, 0.686, 0.686, 0.841, 0.871, 0.754, 0.871, 0.844, 0.483, 0.871,
    0.869, 0.381, 0.381, 0.794, 0.381, 1.336, 0.869, 0.839, 0.871, 0.871, 0.564, 0.715,
    0.538, 0.869, 0.812, 1.122, 0.812, 0.812, 0.720, 0.873, 0.462, 0.873, 1.149,
    };
    if (c >= 32 && c < 127)
        return ascii[c - 32];
    if (c >= 0x2E80 && !(c >= 0xD800 && c <= 0xDFFF))
        return emPerHeight; // CJK and full-width forms: a square em
    return 0.85;
}

inline double advanceOf(QStringView text)
{
    double width = 0;
    for (QChar c : text)
        width += advanceOf(c.unicode());
    return width;
}

} // namespace ddvue
