// SPDX-License-Identifier: MIT
#pragma once
// Reads a DXF drawing through GDAL/OGR's DXF driver into a Drawing.
//
// Our own pass goes over the file first (dxfprepass.h): it refuses a file
// that breaks off, turns binary DXF into ASCII and notes what OGR drops.
// Blocks are expanded where they are inserted; colours come from each
// feature's OGR style (the layer's colour where the entity says "by layer",
// the insert's where it says "by block"), and so do line dash patterns;
// entities on layers that are off or frozen come with a transparent colour
// and are left out. Arcs and circles, which OGR hands over as chains of
// points on the circle, are recognised and kept as arcs. One-line texts
// that OGR would misplace reach it as their frames (textplacement.h) and
// are made back from them.

#include "ddvue/document/drawing.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace ddvue {

// Why a file gave no drawing.
enum class Refusal {
    Unreadable,      // it is no DXF drawing, or a damaged one
    TooManyEntities, // its inserts make more than maxFeatures entities
    TooMuchMemory,   // reading it needs more memory than the process may take
};

struct DxfRead {
    std::optional<Drawing> drawing; // nothing when the file could not be read
    Refusal refusal = Refusal::Unreadable; // why, when there is no drawing
    QString error;                  // GDAL's own words, for the log
    qint64 features = 0;            // features OGR delivered
    // Entities left out because they could not be read (also carried by the
    // drawing, and so through its serialised form). A file with some
    // readable entities is shown with the rest left out; one with none is
    // refused.
    qint64 skipped = 0;
};

// `gdalName` is the name as GDAL opens it: the file name's bytes, or a
// /vsimem/ name. The caller makes sure that it names a regular file.
//
// `convertedDwg`: the DXF was written by the DWG converter, which marks
// every layer as off whatever the drawing says; that state is dropped and
// only frozen layers are left out. Layers of other DXF files that are off
// or frozen are left out.
DxfRead readDxf(const QByteArray &gdalName, bool convertedDwg = false);

// Largest number of features read from one file; past it the drawing is
// refused rather than exhausting memory. The message of a drawing refused
// for it names this number.
inline constexpr qint64 maxFeatures = 20'000'000;

} // namespace ddvue
