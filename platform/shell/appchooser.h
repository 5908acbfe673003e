// SPDX-License-Identifier: MIT
#pragma once
// Our own small Open With window: the applications that can open a file, the
// user picks one. Knows nothing of GIO: it gets the choices and a way to
// start the chosen one.

#include <QString>

#include <functional>
#include <vector>

namespace shell {

struct AppChoice {
    QString id;
    QString name;
};

// Shows the window without waiting for it; it deletes itself when closed.
// False when there is no screen to show it on (no widgets application, or an
// offscreen one that nobody could answer).
bool showAppChooser(const QString &path, const std::vector<AppChoice> &choices,
                    std::function<void(const QString &id)> launch);

} // namespace shell
