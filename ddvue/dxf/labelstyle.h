// SPDX-License-Identifier: MIT
#pragma once
// A label's style string as GDAL writes it, mended where the label's text
// broke it.
//
// GDAL hands a text over in its feature's style string, LABEL(f:"font",
// t:"text",p:…,s:…,c:#rrggbbaa), with the text between quotes. It escapes
// the quotes of a TEXT's or MTEXT's text (as \") but not those of a
// MULTILEADER's, and no backslash: a text that holds a quote (an inch mark,
// 3'-6") or ends with a backslash ends the quoted string early, and OGR
// reads the rest of the label (its size, its colour, and with the colour
// the mark of a layer that is off) as text. No part of a label after its
// text holds a quote, so the text runs to the last quote of the label;
// given back to OGR escaped as OGR's parser reads it, the label reads
// whole.

#include <QByteArray>

namespace ddvue::dxf {

// The style string with its label's text escaped for OGR; the same string
// where it holds no label. `quotesEscaped`: GDAL escaped the text's own
// quotes (all texts but a MULTILEADER's).
QByteArray mendedLabel(const QByteArray &style, bool quotesEscaped);

} // namespace ddvue::dxf
