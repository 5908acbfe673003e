// SPDX-License-Identifier: MIT
#pragma once
// The elements of a MicroStation design file (DGN version 7), read through
// GDAL/OGR's DGN driver as plain shapes to draw: lines (lines, line
// strings, arcs, curves and chains, which the driver strokes), shapes
// (shapes and ellipses, filled when the element says so) and text.
//
// The file is opened by its own name, read-only, as vector data, with the
// DGN driver the only one allowed and no look at the files beside it. GDAL
// itself is loaded with the first drawing (gdal.h); without it, no drawing
// is read.
// Everything GDAL says while it reads goes to a handler of our own, never
// to the standard error: an error (not a warning) makes the whole reading
// fail, as does a file the driver does not take (a DGN version 8 file, a
// file that only has the extension).

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace thumbnail::dgn {

struct Element {
    enum class Kind { Line, Shape, Text, Point };
    Kind kind = Kind::Line;
    QPolygonF points;   // Text and Point: the one anchor
    QColor colour;      // of the line, or of the text
    QColor fill;        // Shape: invalid when not filled
    QString text;       // Text
    double textSize = 0; // Text: the height in drawing units
    double angle = 0;    // Text: degrees, counter-clockwise
};

struct Drawing {
    std::vector<Element> elements;
    QRectF extent; // of every point and anchor (of no width or height for one point)
};

// Largest number of points read from one drawing; a drawing of more is not
// read.
inline constexpr qint64 maxPoints = qint64(1) << 22;

// The drawing's elements; nothing when the file is no DGN version 7 file
// or GDAL reports an error while reading it.
std::optional<Drawing> readElements(const QString &path);

} // namespace thumbnail::dgn
