// SPDX-License-Identifier: MIT
#pragma once
// The picture of a dimension, made as CAD programs make it from the
// dimension's kind and definition points, for dimensions written without
// the block that holds their picture (QCAD, LibreCAD and many small tools
// write none): linear (rotated, with oblique extension lines), aligned,
// angular (two lines or three points), radial, diametric and ordinate.
//
// The picture is plain entities: extension lines and dimension lines as
// LINEs (an angular dimension's line an ARC), filled arrowheads as SOLIDs
// (other arrowheads as the lines they are drawn with, a block the style
// names as an INSERT of it), and the measured text as an MTEXT centred on
// its place, in the look of the dimension's style: the DIMSTYLE record
// over the header's DIM* variables, under the entity's own overrides
// (ACAD/DSTYLE extended data). The text is the override in group 1 where
// there is one (`<>` standing for the measurement, a lone space for no
// text), else the measurement with the style's decimals, zero suppression,
// rounding, decimal separator, suffix (DIMPOST) and the R or Ø prefix of
// radii and diameters.

#include "ddvue/backends/dxfgroups.h"
#include "ddvue/document/textmetrics.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QString>

#include <functional>
#include <unordered_map>
#include <vector>

namespace ddvue::dxf {

// What the drawing's header and tables say of dimensions.
struct DimensionTables {
    // The header's DIM* variables, as the DIMSTYLE group codes they stand
    // for (dimensionVariableCode), in the order read: the values a style
    // falls back on.
    std::vector<Group> header;
    // Each DIMSTYLE record's groups, by its name as a key (trimmed, upper
    // case).
    std::unordered_map<QByteArray, std::vector<Group>> styles;
    // Names of text styles and block records by their handles (upper
    // case): a style names its text style and its arrow blocks by handle.
    std::unordered_map<QByteArray, QByteArray> namesByHandle;
    // Blocks the drawing defines, as keys: an arrow block of the style's
    // own is inserted where the drawing has it.
    std::function<bool(const QByteArray &key)> hasBlock;
    // The drawing's text bytes as characters (its code page), to measure
    // the text by; Latin-1 when not given.
    std::function<QString(const QByteArray &)> decode;
    // How a text style (by name) draws CJK characters.
    std::function<CjkCell(const QByteArray &style)> cjk;
};

// The DIMSTYLE group code that a header variable ("$DIMASZ") stands for,
// 0 for none. The header gives a few as names where the style gives
// handles: those take codes of their own (dimensionTextStyleName …).
int dimensionVariableCode(const QByteArray &variable);
inline constexpr int dimensionTextStyleName = -7; // $DIMTXSTY, a name

// The entities that draw a dimension (each from its group 0, in drawing
// order), from the dimension's groups (from its group 0 on); none when its
// points draw nothing (all in one place).
std::vector<Group> dimensionPicture(const std::vector<Group> &entity, const DimensionTables &tables);

} // namespace ddvue::dxf
