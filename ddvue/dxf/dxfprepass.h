// SPDX-License-Identifier: MIT
#pragma once
// Our own pass over a DXF file before GDAL reads its geometry.
//
// It reads the group stream (ASCII or binary, piece by piece) and refuses a
// file that breaks off or is no DXF; and where GDAL cannot read the file as
// it is, or drops what a CAD program shows, it writes a copy that GDAL can
// read (in GDAL's memory files). It reads the file twice:
// - the scan (prepassscan.h) follows the file's sections and records
//   (recordtracker.h), fills the drawing's tables (drawingtables.h: code
//   page, text styles, layer colours, blocks), counts the entities and what
//   the inserts expand to (dxfexpansion.h), finds malformed records and what
//   is left out, and tells whether a copy is needed;
// - the copy (prepasscopy.h) writes it: the records that hold a malformed
//   group left out, the sections GDAL wants, each entity the pass looks
//   into as its own rewrite gives it (entityrewrite.h), with a note of what
//   GDAL drops, named as the entity's linetype (entitynote.h).
//
// The rewrites, kind by kind:
// - one-line texts (textrewrite.h): noted with their obliquing and how
//   wide their styles draw CJK characters, or given as their frames where
//   GDAL would misplace them;
// - MTEXT (mtextrewrite.h): laid out with its formatting and columns, its
//   content as plain lines for GDAL's own label, without the "Embedded
//   Object" part of release 2018, its background fill behind it;
// - hatches (hatchrewrite.h): their pattern lines noted;
// - SPLINEs that carry only fit points (splinerewrite.h): polylines through
//   those points; splines without any usable points left out and counted;
// - construction lines and rays (unboundedrewrite.h), proxy graphics
//   (proxyrewrite.h): as what GDAL draws;
// - entities GDAL drops or draws otherwise than CAD programs (widths,
//   meshes, wipeouts, tables, dimensions whose block comes later):
//   dxfsubstitutes.h;
// - dimensions without a block (dimensionrewrite.h): their picture made
//   from their definition points.

#include "entitynote.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace ddvue::dxf {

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
