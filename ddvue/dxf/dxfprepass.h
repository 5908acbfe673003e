// SPDX-License-Identifier: MIT
#pragma once
// Our own pass over a DXF file before GDAL reads its geometry.
//
// It reads the group stream once (ASCII or binary, piece by piece) and
// refuses a file that breaks off or is no DXF; and where GDAL cannot read
// the file as it is, or drops what a CAD program shows, it writes a copy
// that GDAL can read (in GDAL's memory files), with:
// - binary groups written as ASCII;
// - an entity or table record that holds a malformed group left out (the
//   entities counted as set aside);
// - an empty HEADER section before a first section that GDAL would not take
//   a DXF file to start with (such as BLOCKS);
// - notes of what GDAL's reader drops (the obliquing of texts and how wide
//   their styles draw CJK characters, hatch patterns, MTEXT laid out with
//   its formatting and columns, one-line texts that GDAL would misplace,
//   given as their frames): the copy names an
//   entity's note as its linetype, which GDAL hands back with each feature
//   the entity makes, inside blocks too;
// - MTEXT content as plain lines, wrapped at the entity's width, for GDAL's
//   own label (GDAL keeps neither the width nor the codes it does not know),
//   without the "Embedded Object" part of release 2018, whose groups GDAL
//   would take for the entity's own;
// - SPLINEs that carry only fit points (as the DWG converter writes them)
//   as polylines through those points; splines without any usable points
//   left out and counted;
// - entities GDAL drops or draws otherwise than CAD programs (widths,
//   meshes, wipeouts, tables, dimensions whose block comes later) written
//   as entities it draws right (dxfsubstitutes.h); an entity inside a block
//   that takes its colour from a layer of its own, with that colour;
// - for a drawing converted from DWG, every layer's colour made positive:
//   the converter writes every layer as off, so that state says nothing;
//   frozen layers stay frozen.

#include "mtextlayout.h"
#include "textplacement.h"

#include "ddvue/document/drawing.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace ddvue::dxf {


// What GDAL's reader drops of one entity.
struct Note {
    double oblique = 0;                // texts: degrees, slanted to the right
    CjkCell cjk = CjkCell::Font;       // texts: as their style draws CJK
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

struct PrePass {
    PrePass() = default;
    PrePass(PrePass &&other) noexcept;
    PrePass &operator=(PrePass &&other) noexcept;
    PrePass(const PrePass &) = delete;
    PrePass &operator=(const PrePass &) = delete;
    ~PrePass();

    QString error;          // the file is refused when not empty
    QByteArray gdalName;    // what GDAL is to read: the file or our copy
    bool utf8 = false;      // texts are UTF-8 (release 2007 and later)
    qint64 setAside = 0;    // entities left out by the pass
    qint64 entities = 0;    // entities seen, blocks included
    // Entities the drawing becomes with every insert of a block expanded;
    // past mostExpanded, mostExpanded + 1.
    qint64 expanded = 0;
    std::vector<Note> notes;

    // The note that a feature's linetype name stands for; none for a name
    // of the drawing's own.
    const Note *noteOf(const char *linetype) const;

private:
    friend PrePass prePass(const QByteArray &, bool);
    QByteArray m_copy; // our memory file, removed with the pass
};

PrePass prePass(const QByteArray &gdalName, bool convertedDwg);

inline constexpr qint64 mostExpanded = qint64(1) << 40;

} // namespace ddvue::dxf
