// SPDX-License-Identifier: MIT
#pragma once
// Cutting what the view draws to a box before it reaches a painter or the
// picture's pixels: a segment, or a ring of a fill.

#include <QPointF>
#include <QPolygonF>
#include <QRectF>

namespace ddvue {

// Cuts the segment a–b to `box` (Liang–Barsky); false when nothing of it is
// inside.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &box);

// A ring cut to `box` (Sutherland–Hodgman), for fills far larger than the
// view.
QPolygonF clipRing(const QPolygonF &ring, const QRectF &box);

} // namespace ddvue
