// SPDX-License-Identifier: MIT
// Sketra: browser and catalogue of engineering drawings.

#include "main/window/startup.h"
#include "platform/instance/fontwarmup.h"
#include "platform/instance/runtimefolder.h"
#include "platform/ui/barstyle.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <QIcon>
#include <QStandardPaths>

int main(int argc, char **argv)
{
    // Before Qt looks for it: a session without a runtime folder gets one.
    instance::provideRuntimeFolder();
    // Beside Qt's own start, before the splash's text needs it.
    const instance::FontWarmup fonts;
    QApplication app(argc, argv);
    QApplication::setStyle(new ui::BarStyle);
    QApplication::setApplicationName(QStringLiteral("Sketra"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setOrganizationName(QStringLiteral("Torvane"));
    // Qt's own dialogs in Chinese under a Chinese locale.
    ui::installQtTranslations();
    // Without a desktop session Qt knows no icon theme, and on some
    // platforms not even where themes live; the tools' pictures and the file
    // types' icons come from the Adwaita theme the program's packages
    // install. (Without it every picture would be made from the style's own
    // images, which costs much of the start-up.)
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    QStringList themePaths = QIcon::themeSearchPaths();
    for (const QString &folder :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory)) {
        if (!themePaths.contains(folder))
            themePaths.append(folder);
    }
    QIcon::setThemeSearchPaths(themePaths);
    return sketra::Main(app);
}
