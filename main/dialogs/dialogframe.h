// SPDX-License-Identifier: MIT
#pragma once
// What the program's small fixed dialogs share: their size, at least the
// designed one and enough for their texts, their place on the screen
// (centred across, a little above the middle down), the picture at their
// top left, and the font of the text boxes designed in 宋体 10.5 pt.

#include <QFont>
#include <QSize>
#include <QStyle>

class QDialog;
class QLabel;
class QWidget;

namespace sketra {

// Fixes the dialog's size and places it: left edge at (screen width −
// width) / 2, top at (screen height − height) / 2.2. `design` in pixels.
void placeDialog(QDialog &dialog, QSize design);

// The picture at a dialog's top left: an icon of the desktop's theme, or
// the style's own when the theme has none.
QLabel *dialogPicture(QWidget *parent, const char *themeIcon, QStyle::StandardPixmap fallback);

// The font of a text box designed in 宋体 10.5 pt: where the dialogs were
// designed 宋体 was the face of the whole window, so here it is the
// window's own face, at the designed size.
QFont designedBoxFont(const QFont &windowFont);

} // namespace sketra
