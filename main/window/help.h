// SPDX-License-Identifier: MIT
#pragma once
// The help command: the program's help pages ("help/index.html" and the
// pages it links to, in the program folder) shown in the program's own help
// window, so that help works on any desktop. A missing first page is
// reported; a second click brings the open window to the front.

#include <QPointer>
#include <QString>

class QWidget;

namespace ui {
class Prompter;
}

namespace sketra {

class HelpWindow;

enum class HelpResult { Shown, Missing };

// `appFolder` ends in "/". `window` holds the help window between calls: it
// is made (owned by `parent`) on the first call and shown again after.
HelpResult showHelp(const QString &appFolder, ui::Prompter &prompter, QPointer<HelpWindow> &window,
                    QWidget *parent = nullptr);

} // namespace sketra
