// SPDX-License-Identifier: MIT
#include "desktopwindows.h"

#ifdef SKETRA_HAVE_XTEST
#include "xcbdesktopwindows.h"
#endif

#include <QDeadlineTimer>
#include <QThread>

namespace desktopwin {

// Picks the X11 desktop when one opens and an empty one otherwise, and polls a desktop for the
// focus.
std::unique_ptr<DesktopWindows> connect()
{
#ifdef SKETRA_HAVE_XTEST
    if (auto x = XcbDesktopWindows::open())
        return x;
#endif
    return std::make_unique<NoDesktopWindows>();
}

bool waitForFocus(DesktopWindows &desktop, WindowId window, int timeoutMs)
{
    // focusedWindow() answers 0 when nothing has the focus, so waiting for 0 would succeed at
    // once.
    if (window == 0)
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // The focus is read before the deadline, so a timeout of 0 still checks once.
        if (desktop.focusedWindow() == window)
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(10);
    }
}

} // namespace desktopwin
