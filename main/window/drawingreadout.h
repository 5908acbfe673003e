// SPDX-License-Identifier: MIT
#pragma once
// The viewer's pointer readout: the drawing coordinates under the pointer
// as the status bar shows them, " DWG:  12., .5".

#include <QPointF>
#include <QString>

namespace sketra {

// A number as the pattern "#.#####" prints it: the integer digits without
// a leading zero, always the decimal point, at most five decimals with the
// trailing zeros dropped (12 → "12.", 0.5 → ".5", -2.25 → "-2.25").
QString drawingNumber(double value);

// " DWG:  " + x + ", " + y.
QString readoutText(const QPointF &drawing);

} // namespace sketra
