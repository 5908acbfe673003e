// SPDX-License-Identifier: MIT
#include "main/window/mainparts.h"

#include "main/window/formmain.h"

namespace sketra {

MainParts::MainParts(FormMain &form) : lists(form), controls(form, lists), commands(form, lists), m_form(form)
{
    m_form.setFolderPageBuilder([this](const QString &folder, qint16 &page) { lists.showFolderPage(folder, page); });
    lists.setOpenViewer([this] { commands.run(QStringLiteral("mnuSee")); });
    lists.setCheckAutoCad([this] { commands.CheckAutoCAD(); });
    lists.setOpenWithShell([this](const QString &path) { commands.openWithShell(path); });
}

MainParts::~MainParts()
{
    // The window may outlive its lists; it then lists nothing.
    m_form.setFolderPageBuilder({});
}

} // namespace sketra
