// SPDX-License-Identifier: MIT
#pragma once
// The other applications' windows on the desktop: the top-level windows with
// their captions, which one has the keyboard focus, and keys typed into it
// as if from the keyboard.
//
// Bringing a window to the front is the window manager's request
// (platform/windowmanager). Where there is no display or no window manager
// there are no windows and nothing can be typed.

#include "platform/windowmanager/windowmanager.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace desktopwin {

using WindowId = wm::WindowId;

struct TopLevelWindow {
    WindowId id = 0;
    QString caption;
    friend bool operator==(const TopLevelWindow &, const TopLevelWindow &) = default;
};

class DesktopWindows {
public:
    virtual ~DesktopWindows() = default;
    // The windows the window manager lists as its clients, topmost first.
    virtual std::vector<TopLevelWindow> topLevelWindows() = 0;
    // The top-level window that holds the keyboard focus; 0 when none does.
    virtual WindowId focusedWindow() = 0;
    // Types the text into the window that has the focus, one key a character
    // (see keysyms.h for the keys of control characters), and returns once
    // the display has taken every key. False, with nothing typed, when a
    // character has no key or there is no display to type on.
    virtual bool typeText(QStringView text) = 0;
};

// No display: no windows, no focus, nothing typed.
class NoDesktopWindows final : public DesktopWindows {
public:
    std::vector<TopLevelWindow> topLevelWindows() override { return {}; }
    WindowId focusedWindow() override { return 0; }
    bool typeText(QStringView) override { return false; }
};

// The windows of the display named by $DISPLAY, or NoDesktopWindows when
// there is none (or the build has no X11 support).
std::unique_ptr<DesktopWindows> connect();

// Waits until `window` holds the focus, at most `timeoutMs`; window managers
// hand the focus over a moment after they were asked to.
bool waitForFocus(DesktopWindows &desktop, WindowId window, int timeoutMs);

} // namespace desktopwin
