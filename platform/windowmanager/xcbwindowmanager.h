#pragma once
// The window manager of an X11 display, reached through the EWMH root-window
// messages (_NET_ACTIVE_WINDOW, _NET_WM_STATE) and the ICCCM WM_STATE.

#include "windowmanager.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QHash>

namespace wm {

class XcbWindowManager final : public WindowManager {
public:
    // nullptr when the display cannot be reached; $DISPLAY when `display` is empty.
    static std::unique_ptr<XcbWindowManager> open(const QByteArray &display = {});
    ~XcbWindowManager() override;

    bool available() override;
    WindowId activeWindow() override;
    bool isMinimised(WindowId window) override;
    bool activate(WindowId window) override;
    bool show(WindowId window, bool restore) override;
    bool setKeepAbove(WindowId window, bool above) override;

private:
    XcbWindowManager(xcb_connection_t *connection, xcb_window_t root);

    xcb_atom_t atom(const char *name);
    // The first 32-bit items of a property; empty when it is missing.
    QList<quint32> property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type, quint32 count);
    bool exists(WindowId window);
    bool sendToRoot(WindowId window, xcb_atom_t message, const quint32 (&data)[5]);

    xcb_connection_t *m_connection;
    xcb_window_t m_root;
    QHash<QByteArray, xcb_atom_t> m_atoms;
};

} // namespace wm
