// SPDX-License-Identifier: MIT
#pragma once
// What a drawing's header and tables say of how its dimensions look, as
// the table pass gathers it: the header's DIM* variables (the values a
// dimension style falls back on), each DIMSTYLE record's groups, and the
// names of the text styles and block records by which a style names its
// text style and its arrow blocks (by handle).

#include "dxfgroups.h"

#include <QByteArray>
#include <QHashFunctions>

#include <unordered_map>
#include <vector>

namespace ddvue::dxf {

struct DimensionStyles {
    // The header's DIM* variables, as the DIMSTYLE group codes they stand
    // for (dimensionVariableCode), in the order read.
    std::vector<Group> header;
    // Each DIMSTYLE record's groups, by its name as a key (trimmed, upper
    // case).
    std::unordered_map<QByteArray, std::vector<Group>> styles;
    // Names of text styles and block records by their handles (trimmed,
    // upper case).
    std::unordered_map<QByteArray, QByteArray> namesByHandle;
};

// The DIMSTYLE group code that a header variable ("$DIMASZ") stands for,
// 0 for none. The header gives as names what a style gives as handles:
// $DIMTXSTY takes a code of its own, the arrow blocks the codes of
// release 12's names (5, 6 and 7).
int dimensionVariableCode(const QByteArray &variable);
inline constexpr int dimensionTextStyleName = -7;

} // namespace ddvue::dxf
