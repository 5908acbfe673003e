// SPDX-License-Identifier: MIT
#include "replaceprompt.h"

#include "platform/filenames/shownname.h"

namespace ui {

// Makes No the default by index 1, since YesNo lists Yes first, at index 0.
Prompt replacePrompt(const QString &title, const QString &name)
{
    return {Icon::Exclamation, title, filenames::shownText(name) + QStringLiteral(" 已存在。\n要替换它吗？"),
            Buttons::YesNo, 1};
}

} // namespace ui
