// SPDX-License-Identifier: MIT
#pragma once
// An MTEXT entity laid out as a CAD program shows it. Its formatting codes
// are applied: heights (\H), widths (\W), obliquing (\Q), bold and italic
// faces (\f…|b1|i1), underline (\L), overline (\O), strike-through (\K),
// stacked text (\S), paragraph alignment (\pq…), vertical alignment (\A)
// and fonts (\f a TrueType family, \F SHX shapes: the face the letters
// are set in); codes that change only what the view cannot show (colours,
// tracking) are dropped, never printed. Paragraphs wrap at the entity's
// width, between words and between any two CJK characters; a word wider
// than the width runs past it, whole. "\N" breaks the line, and in text
// set in columns starts the next column. The whole is placed by its
// attachment point.
//
// Widths are those of each run's face (textmetrics.h), as the style's or
// the code's fonts set the letters: the view draws each run exactly in the
// room given to it here.

#include "ddvue/document/textmetrics.h"

#include <QLineF>
#include <QRectF>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <vector>

namespace ddvue::dxf {

// A piece of one line in one look.
struct MTextRun {
    QString text;
    QPointF at; // the start of its baseline
    double height = 0;
    double widthFactor = 1;
    double oblique = 0; // degrees, leaning right
    bool bold = false;
    bool italic = false;
    TextFace face;
};

// Coordinates are drawing units in the entity's own frame: x along its
// direction, y up, the insertion point at (0, 0).
struct MTextLayout {
    double height = 0; // the text height the layout was made for
    std::vector<MTextRun> runs;
    std::vector<QLineF> strokes; // underlines, overlines, strike-throughs, fraction bars
    QStringList lines;           // each line's plain text, the codes applied
    // The box of each column the text is set in (bottom-left to top-right,
    // y up, from the insertion point), where a background fill goes.
    std::vector<QRectF> columns;
};

// Text set in columns side by side, each as wide as the frame's width, the
// gutter between two of them.
struct MTextColumns {
    enum class Kind { None, Static, Dynamic };
    Kind kind = Kind::None;
    int count = 0;          // static: how many; the last takes what is left
    double gutter = 0;      // between two columns
    double height = 0;      // each column's height; 0 or less: no limit
    // Dynamic columns of their own heights, one by one; the last listed
    // (or one of height 0) takes what is left. Empty: each of `height`.
    std::vector<double> heights;
};

struct MTextFrame {
    double height = 2.5;   // group 40
    // Group 41, in columns the width of one; 0 or less: lines break only
    // where the text says.
    double width = 0;
    int attachment = 1;    // group 71: 1–9, top left to bottom right
    double lineSpacing = 1; // group 44, a multiple of the usual spacing
    TextFace face; // as the entity's text style sets its letters
    MTextColumns columns;
};

MTextLayout layoutMText(const QString &content, const MTextFrame &frame);

} // namespace ddvue::dxf
