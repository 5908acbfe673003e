// SPDX-License-Identifier: MIT
#include "textmetrics.h"

#include "truetypefonts.h"

#include "platform/codepage/codepage.h"

namespace ddvue {

namespace {

// Each character of the text, surrogate pairs as one.
template <class F>
void eachCharacter(QStringView text, F &&f)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A high half with no low half after it is passed on by its own value, so broken text
        // still gets a width.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, text[i + 1].unicode()));
            ++i;
        } else {
            f(char32_t(c));
        }
    }
}

char32_t lastCharacter(QStringView text)
{
    // The text must not be empty; bearingAfter in the header returns before it gets here with one.
    const char16_t c = text.back().unicode();
    if (QChar::isLowSurrogate(c) && text.size() >= 2 && text[text.size() - 2].isHighSurrogate())
        return QChar::surrogateToUcs4(text[text.size() - 2].unicode(), c);
    return c;
}

double emPerHeightOf(TextFace face)
{
    // fileOf gives null for an id that names no font; the view's own 1.372 is then used.
    const truetype::FontFile *file = truetype::fileOf(face.font);
    return file ? file->emPerHeight : emPerHeight;
}

} // namespace

double chineseCell(char32_t c)
{
    if (c < 0x80)
        return 0.5;
    // Half-width forms of the full-width block.
    if ((c >= 0xFF61 && c <= 0xFFDC) || (c >= 0xFFE8 && c <= 0xFFEE))
        return 0.5;
    // Testing this before the GBK lookup also catches characters above 0xFFFF, so the cast to
    // char16_t below cuts nothing off.
    if (c >= 0x2E80)
        return 1.0;
    return codepage::isDoubleByte(char16_t(c)) ? 1.0 : 0.5;
}

double cjkAdvance(TextFace face)
{
    switch (face.kind) {
    case FaceKind::Standard: return emPerHeight;
    case FaceKind::BigFont: case FaceKind::CjkCells: return 1.0;
    case FaceKind::TrueType: break;
    }
    // The advance is in ems and is scaled to text heights: with an em of 1.4 heights, a 中 one em
    // wide advances 1.4.
    return truetype::advance(face.font, U'中', false) * emPerHeightOf(face);
}

namespace detail {

double faceAdvance(QStringView text, bool bold, TextFace face)
{
    double width = 0;
    if (face.kind == FaceKind::CjkCells) {
        // Cells are already in text heights and the same for bold, so nothing is scaled: "A中" is
        // 0.5 + 1.0 = 1.5.
        eachCharacter(text, [&](char32_t c) { width += chineseCell(c); });
        return width;
    }
    eachCharacter(text, [&](char32_t c) { width += truetype::advance(face.font, c, bold); });
    return width * emPerHeightOf(face);
}

double faceBearingAfter(QStringView text, bool bold, TextFace face)
{
    // A Chinese font's cells are the room its letters take.
    if (face.kind != FaceKind::TrueType)
        return 0;
    return truetype::bearingAfter(face.font, lastCharacter(text), bold) * emPerHeightOf(face);
}

} // namespace detail

} // namespace ddvue
