// SPDX-License-Identifier: MIT
#include "main/window/help.h"

#include "main/app/workfiles.h"
#include "main/window/helpwindow.h"
#include "main/window/startmessages.h"
#include "platform/filenames/filenames.h"
#include "platform/ui/prompter.h"


#include <sys/stat.h>

namespace sketra {

HelpResult showHelp(const QString &appFolder, ui::Prompter &prompter, QPointer<HelpWindow> &window, QWidget *parent)
{
    const QString page = appFolder + QLatin1String(workfiles::HelpFolder) + QLatin1String(workfiles::HelpPage);
    // Only a regular file is read: a pipe under the page's name would stop
    // the program while the browser waits for it.
    struct stat st{};
    if (::stat(filenames::encodeName(page).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        prompter.ask(startPrompt(StartMessage::HelpMissing), parent);
        return HelpResult::Missing;
    }
    if (!window)
        window = new HelpWindow(page, parent);
    else
        window->home();
    // Maximised, as the help viewer opens.
    window->showMaximized();
    window->raise();
    window->activateWindow();
    return HelpResult::Shown;
}

} // namespace sketra
