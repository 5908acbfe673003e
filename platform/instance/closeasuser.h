// SPDX-License-Identifier: MIT
#pragma once
// A request from outside to end the program (log-out, `kill`), carried out
// as the user would end it: every modal dialog that is open is closed the
// way its title bar's close box closes it (each dialog's safe answer: no,
// cancel, stop), and once the handlers that showed them have returned,
// the main window is closed, which keeps what its closing keeps.

class QWidget;

namespace instance {

// Returns at once; the rest happens on the event loop. A window that
// defers its close (it is busy) is asked again until it has closed.
void closeAsTheUserWould(QWidget *window);

} // namespace instance
