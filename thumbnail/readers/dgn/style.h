// SPDX-License-Identifier: MIT
#pragma once
// The parts of an OGR feature style that a DGN thumbnail uses, read from the
// style text the DGN driver writes for each element:
//
//   PEN(c:#RRGGBB,…)          colour of a line or outline
//   BRUSH(fc:#RRGGBB,…)       fill of a shape
//   LABEL(t:"text",s:12g,a:30,c:#RRGGBB,…)
//                             text, its height in drawing units, its angle
//                             in degrees counter-clockwise, its colour
//
// Tools are separated by ";", parameters by ","; a quoted value may hold
// commas, parentheses and quotes written \". Whatever else the text holds
// is passed over; a text that does not follow the form gives what could be
// read before the point where it stops doing so.

#include <QColor>
#include <QString>

namespace thumbnail::dgn {

struct Style {
    QColor pen{Qt::black};
    QColor brush;      // invalid: no fill
    bool label = false;
    QString text;      // as UTF-8 where it is valid UTF-8, else the ANSI code page
    double size = 0;
    double angle = 0;
};

Style parseStyle(const char *style);

} // namespace thumbnail::dgn
