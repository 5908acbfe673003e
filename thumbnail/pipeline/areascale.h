// SPDX-License-Identifier: MIT
#pragma once
// Shrinking a picture straight into its place in a frame: each frame pixel
// becomes the average of the picture's area it covers, every picture pixel
// counted by the part of it that falls inside (a box filter, the look of a
// smooth scale). An 8-bit picture is read through its colour table as it
// goes, so no copy of it in full colour is ever made; an index beyond the
// table counts as black.
//
// A drawing's preview, mostly one ground colour, costs what is drawn on it:
// the frame starts as the ground and each run of other pixels adds its
// difference from the ground to the frame pixels it reaches. Any other
// picture is summed whole:
//
// A picture pixel covers at most two frame pixels each way, so each is
// read once and added to one or two column sums; each picture row's sums
// go to one or two frame rows. For pictures of up to 8 224 pixels across
// (every preview) the three colours travel together in the lanes of one
// 64-bit number; larger ones are summed colour by colour. All in integer
// arithmetic, rounded once at the end.

#include <QImage>
#include <QRect>

namespace thumbnail {

// Draws `picture` (Indexed8, RGB32, or ARGB32 taken as opaque) scaled to
// `place` into `frame` (BGR888), clipped to the frame; `place` is no
// larger than the picture either way. False when the picture is of another
// format or `place` is larger. `bottomUp`: the picture's rows are stored
// bottom row first (its last row is the picture's top).
bool shrinkInto(QImage &frame, const QImage &picture, const QRect &place, bool bottomUp = false);

} // namespace thumbnail
