// SPDX-License-Identifier: MIT
#pragma once
// A paragraph text (MTEXT) for GDAL: laid out as CAD programs show it, with
// its formatting and its columns (the layout goes in the note), and its
// content given to GDAL's own label as plain lines, wrapped at its width
// (GDAL keeps neither the width nor the codes it does not know), without
// the "Embedded Object" part of release 2018, whose groups GDAL would take
// for the entity's own. A background fill goes before it, as a solid behind
// each column.

#include "drawingtables.h"
#include "entityrewrite.h"

#include <QByteArray>
#include <QHashFunctions>

#include <optional>
#include <unordered_map>
#include <vector>

namespace ddvue::dxf {

// Releases 2007 to 2013 keep an MTEXT's columns in its extension data, and
// each column after the first as an MTEXT of its own, named there by its
// handle: what the first column tells of those that follow.
class LinkedColumns {
public:
    // The later columns a first column names, by handle (trimmed, upper
    // case): its columns are `width` wide, 0 or less where that is not
    // known.
    void link(const std::vector<QByteArray> &handles, double width);
    // The width of the columns that the paragraph of this handle is a later
    // column of; nothing when it is no later column.
    std::optional<double> widthOf(const QByteArray &handle) const;

private:
    std::unordered_map<QByteArray, double> m_widths;
};

Rewrite rewriteMText(std::vector<Group> entity, const DrawingTables &tables, LinkedColumns &linked, Aim aim);

} // namespace ddvue::dxf
