// SPDX-License-Identifier: MIT
#pragma once
// Opening a file that is not a drawing: with the program that the desktop
// associates with its type, or, when none is, in the Open With chooser.

#include "platform/shell/desktop.h"

#include <QString>

namespace sketra::cad {

// No message: a program that fails to start is the desktop's to report.
void OpenWithShell(const QString &path, shell::Desktop &desktop);

} // namespace sketra::cad
