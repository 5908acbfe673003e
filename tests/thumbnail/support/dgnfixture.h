// SPDX-License-Identifier: MIT
#pragma once
// MicroStation design files (version 7) written by GDAL's own ogr2ogr from
// a table of shapes, and files that only look like them.

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace sketra::test::dgn {

// One element: its geometry as well-known text ("LINESTRING (0 0, 10 0)",
// "POLYGON (…)", "POINT (…)") and an OGR style ("" for none; a LABEL style
// on a point makes a text element).
using Row = std::pair<QString, QString>;

// Writes the drawing to `dgn` (which must not exist yet) with
// `ogr2ogr -f DGN`; an empty text when that worked, else what went wrong.
QString write(const QString &dgn, const std::vector<Row> &rows);

// The first bytes of a DGN version 8 file: a compound document.
QByteArray version8();

} // namespace sketra::test::dgn
