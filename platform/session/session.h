// SPDX-License-Identifier: MIT
#pragma once
// Ending the user's session: logging off, shutting down, restarting.
//
// A library call should not end anyone's session on Linux behind the desktop's
// back, so the default control refuses every request; tests put a recording
// double in its place, so no test ever ends a session.

#include <QtGlobal>

namespace session {

// The request, as bits that may be combined: nothing set logs off.
enum ExitFlag : quint32 {
    LogOff = 0,
    ShutDown = 1,
    Reboot = 2,
    Force = 4,
    PowerOff = 8,
};

class Control {
public:
    virtual ~Control() = default;
    // True when the request was accepted.
    virtual bool requestExit(quint32 flags) = 0;
};

class RefusingControl final : public Control {
public:
    bool requestExit(quint32) override { return false; }
};

} // namespace session
