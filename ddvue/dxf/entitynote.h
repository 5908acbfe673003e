// SPDX-License-Identifier: MIT
#pragma once
// What GDAL's reader drops of one entity, which our pass notes for the
// reader: the copy it writes for GDAL names the note as the entity's
// linetype, which GDAL hands back with each feature the entity makes,
// inside blocks too.

#include "mtextlayout.h"
#include "textplacement.h"

#include "ddvue/document/drawing.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace ddvue::dxf {

struct Note {
    double oblique = 0;                // texts: degrees, slanted to the right
    TextFace face;                     // texts: as their style sets their letters
    std::vector<HatchLine> hatch;      // hatches: the lines of the pattern
    std::optional<MTextLayout> mtext;  // paragraph texts, laid out
    // Paragraph texts: the extrusion is (0,0,-1); the angle of their own,
    // degrees (which an insert that mirrors them turns the other way).
    bool flipped = false;
    double turn = 0;
    // One-line texts given to GDAL as their frame (textplacement.h).
    std::optional<TextNote> text;
    bool ground = false;               // wipeouts: filled in the view's ground colour
};

// The linetype name that stands for the note of this index, and the index
// a linetype name stands for (none for a name of the drawing's own).
QByteArray noteName(std::size_t index);
std::optional<std::size_t> noteIndex(const char *linetype);

} // namespace ddvue::dxf
