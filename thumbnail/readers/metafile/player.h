// SPDX-License-Identifier: MIT
#pragma once
// Plays the records of a metafile (records.h) onto a picture the way the
// system's own player draws them, as far as a thumbnail shows:
//
// - mapping: window origin and extent, viewport origin and extent, in the
//   text, isotropic and anisotropic modes (other modes keep the current);
// - objects: pens (drawn solid, at least one pixel wide), solid, hatched and
//   bitmap-pattern brushes, fonts; a table of the header's number of
//   entries, each new object in the first free one; palettes, regions and
//   old-style pattern brushes only keep their place;
// - lines, rectangles, rounded rectangles, ellipses, arcs, pies, chords,
//   polygons, polylines, poly-polygons, pixels, pattern fills, text (in the
//   ANSI code page), and packed bitmaps stretched into place;
// - saving and restoring the drawing state (at most `maxSavedStates` deep),
//   intersecting the clip with a rectangle.
//
// Nothing is antialiased. Playing stops at the end record, at a record
// whose size is not between 3 words and the end of the metafile, or at the
// end of the metafile.

#include "metafile.h"

#include <QImage>

namespace thumbnail::metafile {

inline constexpr int maxSavedStates = 256;

// Largest bitmap a record may draw, in pixels.
inline constexpr qint64 maxBitmapPixels = qint64(1) << 24;

// What one metafile may draw in all: points of polygons and lines,
// characters of text, and pixels of bitmaps. A thumbnail needs far less; a file that asks for more
// is drawn as far as that goes, so that no file keeps the caller for long.
inline constexpr qint64 maxPoints = qint64(1) << 22;
inline constexpr qint64 maxCharacters = qint64(1) << 16;
inline constexpr qint64 maxAllBitmapPixels = qint64(1) << 26;

// Plays the metafile into the picture, whose ground is already painted,
// with the window origin at 0, 0 and the viewport the picture's size.
void play(const Metafile &metafile, QImage &picture);

} // namespace thumbnail::metafile
