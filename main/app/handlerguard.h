// SPDX-License-Identifier: MIT
#pragma once
// No error leaves an event handler. Qt's event loop cannot carry an
// exception through it: one that got there would end the program. Every
// handler the main window connects runs its work through `guarded`, which
// hands an error's text to a report (a message box over the window, or
// nothing where a handler has no error branch) and lets the program go on.

#include <QString>

#include <exception>
#include <functional>

namespace sketra {

using ErrorReport = std::function<void(const QString &text)>;

// Runs `work`. An error that leaves it goes to `report` (when set) and no
// further; an error of the report itself is dropped. False when `work`
// ended with an error.
bool guarded(const std::function<void()> &work, const ErrorReport &report = {}) noexcept;

} // namespace sketra
