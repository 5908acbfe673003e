// SPDX-License-Identifier: MIT
#pragma once
// The user's runtime folder, $XDG_RUNTIME_DIR, where the lock of the single
// instance lives. A session that has none (a plain `su`, a cron job, a
// container) gets the private folder Qt would fall back to,
// "runtime-<user>" in the temporary folder, made owner-only; it is named in
// $XDG_RUNTIME_DIR before Qt looks for it, so neither Qt nor the program
// has anything to warn about.

#include <QByteArray>

namespace instance {

// Call before the application object is made. Returns the folder in use;
// empty when none could be made (the program then runs without a lock, as
// SingleInstance allows).
QByteArray provideRuntimeFolder();

} // namespace instance
