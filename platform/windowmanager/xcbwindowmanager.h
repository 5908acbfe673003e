// SPDX-License-Identifier: MIT
#pragma once
// The window manager of an X11 display, reached through the EWMH root-window
// messages (_NET_ACTIVE_WINDOW, _NET_WM_STATE) and the ICCCM WM_STATE.

#include "windowmanager.h"
#include "xcbconnection.h"

namespace wm {

class XcbWindowManager final : public WindowManager {
public:
    // nullptr when the display cannot be reached; $DISPLAY when `display` is empty.
    static std::unique_ptr<XcbWindowManager> open(const QByteArray &display = {});

    bool available() override;
    WindowId activeWindow() override;
    bool isMinimised(WindowId window) override;
    bool activate(WindowId window) override;
    bool show(WindowId window, bool restore) override;
    bool setKeepAbove(WindowId window, bool above) override;

private:
    explicit XcbWindowManager(std::unique_ptr<XcbConnection> x) : m_x(std::move(x)) {}

    bool sendToRoot(WindowId window, xcb_atom_t message, const quint32 (&data)[5]);

    std::unique_ptr<XcbConnection> m_x;
};

} // namespace wm
