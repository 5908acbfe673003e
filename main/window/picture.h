// SPDX-License-Identifier: MIT
#pragma once
// The picture of the splash window and the about box: the program's name
// and purpose on a quiet background, drawn by the program itself.

#include <QString>

class QPainter;
class QRect;

namespace sketra {

// Draws the picture into `area`; `footer` is the line at the bottom (the
// start-up notice or the version).
void paintProgramPicture(QPainter &painter, const QRect &area, const QString &footer);

} // namespace sketra
