// Sketra: browser and catalogue of engineering drawings.

#include "main/window/startup.h"
#include "platform/ui/translations.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sketra"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setOrganizationName(QStringLiteral("Torvane"));
    // Qt's own dialogs in Chinese under a Chinese locale.
    ui::installQtTranslations();
    // Without a desktop session Qt knows no icon theme; the tools' pictures
    // come from the Adwaita theme the program's packages install.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == u"hicolor")
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    return sketra::Main(app);
}
