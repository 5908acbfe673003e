// SPDX-License-Identifier: MIT
// The file-type icons of the lists, from the desktop's icon theme.

#include "main/browser/shellservices.h"

#include <QDir>
#include <QIcon>

#include <gtest/gtest.h>

namespace sketra {
namespace {

// The theme the program's packages install, where a display's platform
// would look for it.
class TypeIcons : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QDir(QStringLiteral("/usr/share/icons/Adwaita")).exists())
            GTEST_SKIP() << "the Adwaita icon theme is not installed";
        paths = QIcon::themeSearchPaths();
        theme = QIcon::themeName();
        QIcon::setThemeSearchPaths({QStringLiteral("/usr/share/icons")});
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
    void TearDown() override
    {
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(theme);
    }

    QStringList paths;
    QString theme;
    ThemeTypeIcons icons;
};

TEST_F(TypeIcons, ADotAndAnExtensionGiveThatTypesIcon)
{
    for (bool small : {true, false}) {
        SCOPED_TRACE(small);
        const QImage drawing = icons.icon(".dwg", small);
        const QImage text = icons.icon(".txt", small);
        const QImage none = icons.icon(".", small);
        const int side = small ? ThemeTypeIcons::SmallSide : ThemeTypeIcons::LargeSide;
        EXPECT_EQ(drawing.size(), QSize(side, side));
        // As for a file of that type, and unlike the icon of a file without one.
        EXPECT_EQ(drawing, icons.icon("A-01.DWG", small));
        EXPECT_EQ(text, icons.icon("readme.txt", small));
        EXPECT_NE(drawing, text);
        EXPECT_NE(drawing, none);
        EXPECT_NE(text, none);
    }
}

} // namespace
} // namespace sketra
