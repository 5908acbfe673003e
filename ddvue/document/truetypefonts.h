// SPDX-License-Identifier: MIT
#pragma once
// The TrueType fonts of this machine that texts are measured by.
//
// A drawing names a text's TrueType font by its family ("Arial"). A family
// that is installed is measured by its own advances; one that is not, by
// the font installed in its place that has the same advances (its stand-in:
// Liberation Sans for Arial, Liberation Serif for Times New Roman,
// Liberation Mono for Courier New). Fonts are found through fontconfig and
// measured through FreeType from their files, without a window system, so
// that the reader program measures exactly as the view does: from the same
// file.
//
// A text's height is the height of its capitals, as in a CAD program; a
// font's em is `emPerHeight` text heights, from the capitals of the font
// the drawing names (a stand-in's own capitals may be lower: Liberation
// Sans' are 1409 units of 2048, Arial's 1467).
//
// Fonts are found once per process and kept for its life, at most
// `mostFonts` of them, and at most 256 families are looked for; after that
// a family counts as not installed.

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace ddvue::truetype {

// A font the process knows; 0 is none.
using FontId = quint16;

inline constexpr int mostFonts = 64;

struct FontFile {
    QString family;        // as installed: what the view draws with
    QByteArray path;       // the file measured
    int index = 0;         // the face in a font collection
    QByteArray boldPath;   // the family's bold face; empty: none
    int boldIndex = 0;
    double emPerHeight = 1.4;
};

// The font of a family, installed or by its stand-in; 0 when there is
// neither. Case and spaces do not count ("times new roman").
FontId find(QStringView family);

// The font another process found (a drawing read by the reader program):
// known by its file, and measured from it here.
FontId adopt(const FontFile &font);

// Nothing for an id that names no font.
const FontFile *fileOf(FontId id);

// In ems of the font: a character's advance, and the room its ink leaves
// before the next character (its right side bearing). A character the font
// lacks is drawn from the CJK font there is: a CJK character one em wide,
// any other 0.6 em.
double advance(FontId id, char32_t c, bool bold);
double bearingAfter(FontId id, char32_t c, bool bold);

} // namespace ddvue::truetype
