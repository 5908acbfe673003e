// SPDX-License-Identifier: MIT
#pragma once
// Qt's own dialogs (file, folder, colour) and the texts Qt gives its
// standard buttons speak Chinese when the user's locale is Chinese: Qt's
// Chinese translations are loaded into the application once. Under any other
// locale Qt keeps its own English.

#include <QLocale>

namespace ui {

// Loads Qt's translations for `locale` when it is Chinese and no earlier
// call loaded them. True when they are in force afterwards. Needs an
// application; without one (or without the translation files) nothing
// happens.
bool installQtTranslations(const QLocale &locale = QLocale());

} // namespace ui
