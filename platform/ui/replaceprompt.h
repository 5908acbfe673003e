// SPDX-License-Identifier: MIT
#pragma once
// The question asked before a file is saved over: one text for the open and
// save dialog, the utility library's save dialog and the program's own
// "save as", in the words the users know from the save dialog of Windows.

#include "prompter.h"

#include <QString>

namespace ui {

// "<name> 已存在。" and "要替换它吗？" on the next line, with the title
// `title`, Yes and No, No the default. `name` (a name of filenames.h) is
// shown as the user reads it.
Prompt replacePrompt(const QString &title, const QString &name);

} // namespace ui
