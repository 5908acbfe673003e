#pragma once
// How wide the view's letters are, as multiples of a text's height: one
// estimate shared by the reader (which wraps paragraph text and has no
// fonts of its own) and the drawing (whose extents are the box of what the
// view paints). The view draws each line in the width given here.

#include <QStringView>

namespace ddvue {

// The advance of one character, in text heights.
inline double advanceOf(char16_t c)
{
    if (c >= 0x2E80 && !(c >= 0xD800 && c <= 0xDFFF))
        return 1.0; // CJK and full-width forms: a square
    switch (c) {
    case u' ': return 0.35;
    case u'i': case u'l': case u'j': case u'.': case u',': case u':': case u';': case u'|': case u'!':
    case u'\'': case u'I': return 0.3;
    case u'm': case u'w': case u'M': case u'W': return 1.0;
    default: break;
    }
    if (c >= u'A' && c <= u'Z')
        return 0.8;
    return 0.7;
}

inline double advanceOf(QStringView text)
{
    double width = 0;
    for (QChar c : text)
        width += advanceOf(c.unicode());
    return width;
}

} // namespace ddvue
