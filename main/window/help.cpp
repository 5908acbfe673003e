#include "main/window/help.h"

#include "main/app/workfiles.h"
#include "main/window/startmessages.h"
#include "platform/ui/desktop.h"
#include "platform/ui/prompter.h"

#include <QFile>

#include <sys/stat.h>

namespace sketra {

HelpResult showHelp(const QString &appFolder, ui::Prompter &prompter, ui::Desktop &desktop, QWidget *parent)
{
    const QString file = appFolder + QLatin1String(workfiles::HelpFile);
    // The checked name itself goes to the desktop, as one argument: no
    // command line is built, so blanks or quotes in the folder do no harm.
    struct stat st{};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        prompter.ask(startPrompt(StartMessage::HelpMissing), parent);
        return HelpResult::Missing;
    }
    return desktop.openFile(file) ? HelpResult::Opened : HelpResult::NotOpened;
}

} // namespace sketra
