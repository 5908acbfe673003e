// SPDX-License-Identifier: MIT
#pragma once
// How the program's dialogs stand on the desktop, beyond what Qt makes of
// them by itself:
//
// - A fixed dialog has a title bar with its close box only, no minimise or
//   maximise box, and one size. Some window managers draw a minimise button
//   whatever a window asks for (openbox does for every dialog); should a
//   fixed dialog be minimised that way it comes straight back, because a
//   modal dialog out of sight leaves its program waiting with nothing on
//   the screen to answer.
// - In a question whose buttons carry an underlined letter the letter alone
//   answers, as Alt and the letter do, unless the control with the focus
//   takes the letter itself (a text box types it).
// - A window whose title is empty shows an empty title bar; Qt would put
//   the program's name there.

#include <QChar>
#include <QString>
#include <Qt>

class QWidget;

namespace ui {

// The window flags of a fixed dialog.
Qt::WindowFlags fixedDialogFlags();

// Gives `dialog` the flags of a fixed dialog and brings it back whenever it
// is minimised. The caller fixes its size.
void makeFixedDialog(QWidget &dialog);

// Brings `window` back whenever it is minimised.
void keepInSight(QWidget &window);

// The letter of a button's caption that Alt answers to ("否(&N)": N); 0
// when the caption has none.
QChar mnemonicLetter(const QString &caption);

// Makes the plain letters of `dialog`'s buttons answer as Alt and the
// letter do.
void answerPlainLetters(QWidget &dialog);

// Keeps the desktop's title of `window` empty while its own title is
// empty. Nothing happens off X11.
void keepTitleEmpty(QWidget &window);

} // namespace ui
