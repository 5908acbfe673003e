// SPDX-License-Identifier: MIT
#pragma once
// The messages of start-up, help and the about box, as one table.

#include "platform/ui/prompter.h"

namespace sketra {

enum class StartMessage {
    AlreadyRunning,      // another copy runs
    DataFilesMissing,    // "imageDB.dat" or "skbk.bmp" missing
    ThumbFolderFailed,   // the thumbnail cache folder cannot be made
    HelpMissing,         // the help's pages missing
    LibraryUnavailable,  // the utility library's root cannot be created (add the reason)
    NoProgramFolder,     // the program's folder is gone (or the kernel does not name it)
};

// The message's prompt: icon, title and text, one OK button.
ui::Prompt startPrompt(StartMessage message);

// The description of any other start-up failure, with the error icon and the
// title "错误".
ui::Prompt errorPrompt(const QString &description);

} // namespace sketra
