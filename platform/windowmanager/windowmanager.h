// SPDX-License-Identifier: MIT
#pragma once
// The desktop's window manager, asked through its standard requests
// (EWMH/ICCCM on X11). Windows are addressed by their native ids.
//
// Where there is no window manager (no display, an offscreen session, a bare
// X server) every request answers False and nothing happens.

#include <QtGlobal>

#include <memory>

namespace wm {

using WindowId = quint32;

class WindowManager {
public:
    virtual ~WindowManager() = default;
    // True when a window manager that follows the standard requests runs.
    virtual bool available() = 0;
    // The active window as the window manager reports it; 0 when none.
    virtual WindowId activeWindow() = 0;
    // True when the window is iconified (minimised).
    virtual bool isMinimised(WindowId window) = 0;
    // Asks the window manager to make the window the active one. True when
    // the window exists and the request was delivered.
    virtual bool activate(WindowId window) = 0;
    // Shows the window; `restore` also takes it out of its minimised state.
    virtual bool show(WindowId window, bool restore) = 0;
    // Keeps the window above all others, or stops doing so.
    virtual bool setKeepAbove(WindowId window, bool above) = 0;
};

// Answers False to everything.
class NoWindowManager final : public WindowManager {
public:
    bool available() override { return false; }
    WindowId activeWindow() override { return 0; }
    bool isMinimised(WindowId) override { return false; }
    bool activate(WindowId) override { return false; }
    bool show(WindowId, bool) override { return false; }
    bool setKeepAbove(WindowId, bool) override { return false; }
};

// The window manager of the display named by $DISPLAY, or NoWindowManager
// when there is none (or when the build has no X11 support).
std::unique_ptr<WindowManager> connect();

} // namespace wm
