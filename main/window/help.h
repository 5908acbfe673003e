#pragma once
// The help command: the program's help file "Sketra.chm" in the program
// folder, opened with the desktop's default application for it. A missing
// file is reported; a viewer that cannot be started is not.

#include <QString>

class QWidget;

namespace ui {
class Desktop;
class Prompter;
} // namespace ui

namespace sketra {

enum class HelpResult { Opened, NotOpened, Missing };

// `appFolder` ends in "/".
HelpResult showHelp(const QString &appFolder, ui::Prompter &prompter, ui::Desktop &desktop, QWidget *parent = nullptr);

} // namespace sketra
