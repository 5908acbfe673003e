// SPDX-License-Identifier: MIT
#pragma once
// The start procedure of the program: one copy per user, the splash window,
// the registration of the program's libraries, the utility library's root
// and its log, then the main window's initialisation and load.

class QApplication;

namespace sketra {

// Runs the program to its end; the process's exit code. 0 after a normal
// close, 1 when the start-up was refused or failed (the user was told why).
int Main(QApplication &app);

} // namespace sketra
