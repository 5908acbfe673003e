// SPDX-License-Identifier: MIT
#pragma once
// Where a one-line text (TEXT, ATTRIB, ATTDEF) stands and which way it
// faces, as CAD programs place it.
//
// GDAL draws such a text from its first point at its nominal height and
// angle, whatever its justification, its flags or its coordinate system say,
// and hands the text of a mirrored insert back with sizes it cannot express.
// Our pass therefore gives GDAL a text that needs more than that as its
// frame: a polyline of three points, the point the text stands at and the
// ends of its two axes one text height long. GDAL carries those points
// through the text's coordinate system and every insert around it
// (mirroring, uneven scales and nesting included), and the reader makes the
// text back from the frame it receives.

#include "ddvue/document/drawing.h"

#include <QPointF>
#include <QString>

#include <optional>

namespace ddvue::dxf {

// A one-line text's own groups, as the file gives them (points in the
// text's coordinate system).
struct TextGroups {
    QString text;
    QPointF first;           // 10/20
    QPointF second;          // 11/21
    bool hasSecond = false;
    double height = 0;       // 40
    double widthFactor = 1;  // 41
    double rotation = 0;     // 50, degrees
    double oblique = 0;      // 51 or the style's, degrees
    int flags = 0;           // 71: 2 backward, 4 upside down
    int horizontal = 0;      // 72: left, centre, right, aligned, middle, fit
    int vertical = 0;        // 73 (74 of attributes): baseline, bottom, middle, top
    // Extrusion other than (0,0,1): the text's coordinate system is not the
    // drawing's (with (0,0,-1) mirrored in x).
    bool tilted = false;
    double elevation = 0;    // 30
    TextFace face; // as its style sets its letters
};

// What the frame leaves to be said about the text.
struct TextNote {
    QString text;
    TextAnchor anchor = TextAnchor::BaselineLeft;
    double widthFactor = 1;
    double oblique = 0;
    TextFace face;
};

// The frame of a text and its note. `origin` is the anchor point; `xAxis`
// and `yAxis` are the ends of its axes (the letters' baseline direction and
// their upward direction, one text height each, flipped for backward and
// upside-down text), all in the text's coordinate system.
struct TextFrame {
    QPointF origin, xAxis, yAxis;
    TextNote note;
};

// False where the file's first point, angle and height place the text as
// GDAL draws it: left/baseline text, not mirrored, without flags.
bool needsFrame(const TextGroups &groups);

// Nothing for an aligned or fitted text whose two points coincide.
std::optional<TextFrame> frameOf(const TextGroups &groups);

// The text drawn in the frame as GDAL hands it back (points in drawing
// units); nothing when the frame has collapsed.
std::optional<TextItem> textInFrame(const TextNote &note, QPointF origin, QPointF xAxis, QPointF yAxis);

// A one-line text's content with its %% codes and \U+ escapes turned into
// the characters they stand for (underline and overline toggles dropped).
QString plainTextOf(const QString &raw);

} // namespace ddvue::dxf
