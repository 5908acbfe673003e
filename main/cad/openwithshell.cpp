// SPDX-License-Identifier: MIT
#include "main/cad/openwithshell.h"

namespace sketra::cad {

// Hands the path to the desktop and opens the chooser only for the NoApplication status; other
// outcomes are dropped.
void OpenWithShell(const QString &path, shell::Desktop &desktop)
{
    if (desktop.openWithDefault(path).status == shell::OpenStatus::NoApplication)
        desktop.chooseApplication(path);
}

} // namespace sketra::cad
