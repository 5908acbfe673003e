// The main window's commands, by the key of their menu item (or of the popup
// key that has an action of its own), and the handlers that belong to the
// window itself: the bars, the preview pane, quitting, help and the about
// box. A key whose handler is not set does nothing.

#include "main/window/formmain.h"

#include "main/window/formabout.h"
#include "main/window/help.h"
#include "main/window/layout.h"

#include "platform/controls/smartui.h"

namespace sketra {

std::span<const FormMain::Command> FormMain::commands()
{
    // clang-format off
    static constexpr Command Commands[] = {
        // key                  handler
        {"mnuToolBar",          &FormMain::mnuToolBar_Click},
        {"mnuStatusBar",        &FormMain::mnuStatusBar_Click},
        {"mnuPreWindow",        &FormMain::mnuPreWindow_Click},
        {"mnuQuit",             &FormMain::mnuQuit_Click},
        {"mnuReadme",           &FormMain::mnuReadme_Click},
        {"mnuAbout",            &FormMain::mnuAbout_Click},
    };
    // clang-format on
    return Commands;
}

// The menu item's click has already inverted its check; the bar follows it.
void FormMain::mnuToolBar_Click()
{
    const bool on = m_menus->tool(QStringLiteral("mnuToolBar"))->isChecked();
    m_toolbar->setVisible(on);
    m_services.state.Settings.Toolbar = on;
}

void FormMain::mnuStatusBar_Click()
{
    const bool on = m_menus->tool(QStringLiteral("mnuStatusBar"))->isChecked();
    m_statusbar->setVisible(on);
    m_services.state.Settings.Statusbar = on;
}

void FormMain::mnuPreWindow_Click()
{
    const bool on = m_menus->tool(QStringLiteral("mnuPreWindow"))->isChecked();
    setPreviewHeight(on ? layout::PreviewHeight : layout::PreviewOff);
    m_services.state.Settings.PreWindow = on;
}

void FormMain::mnuQuit_Click()
{
    close();
}

void FormMain::mnuReadme_Click()
{
    showHelp(m_services.state.AppFolder, m_services.prompter, m_services.desktop, this);
}

void FormMain::mnuAbout_Click()
{
    FormAbout about(m_services.desktop, this);
    about.exec();
}

} // namespace sketra
