// SPDX-License-Identifier: MIT
#pragma once
// The windows of an X11 display: the window manager's client list
// (_NET_CLIENT_LIST_STACKING, else _NET_CLIENT_LIST), captions from
// _NET_WM_NAME or WM_NAME, the input focus, and keys through XTEST.
//
// A character that no key types is typed on a spare key code given its
// keysym for the time. The program that receives it reads the changed
// mapping only when it gets to the keys, so a code is given another keysym
// (or none) only once that program has answered a _NET_WM_PING sent after
// the keys: it has then taken them with the mapping they were typed with.
// A window that takes no pings gets a fixed time instead.

#include "desktopwindows.h"
#include "keysyms.h"

#include "platform/windowmanager/xcbconnection.h"

#include <QHash>

namespace desktopwin {

class XcbDesktopWindows final : public DesktopWindows {
public:
    // nullptr when the display cannot be reached or has no XTEST; $DISPLAY
    // when `display` is empty.
    static std::unique_ptr<XcbDesktopWindows> open(const QByteArray &display = {});

    std::vector<TopLevelWindow> topLevelWindows() override;
    WindowId focusedWindow() override;
    bool typeText(QStringView text) override;

private:
    explicit XcbDesktopWindows(std::unique_ptr<wm::XcbConnection> x) : m_x(std::move(x)) {}

    struct Key {
        xcb_keycode_t code = 0;
        bool shift = false;
    };
    class Keyboard;

    std::vector<WindowId> clients();
    QString caption(WindowId window);
    void press(const Key &key, xcb_keycode_t shiftCode);
    void fake(quint8 type, xcb_keycode_t code);
    // Returns once the program of `window` has handled what was sent to it
    // so far: its answer to a ping, or a fixed time when it takes none or
    // does not answer.
    void waitUntilTaken(WindowId window);
    bool answersPing(WindowId window, int timeoutMs);

    std::unique_ptr<wm::XcbConnection> m_x;
    quint32 m_lastPing = 0;
};

} // namespace desktopwin
