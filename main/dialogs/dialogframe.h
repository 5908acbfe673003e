#pragma once
// What the program's small fixed dialogs share: their size, at least the
// designed one and enough for their texts, their place on the screen
// (centred across, a little above the middle down), and the picture at
// their top left.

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

} // namespace sketra
