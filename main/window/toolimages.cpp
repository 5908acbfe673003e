// SPDX-License-Identifier: MIT
// The pictures of the tools' image keys, from the freedesktop icon theme
// (Adwaita's symbolic icons ship with the program's packages).

#include "main/window/maintools.h"

#include <QApplication>
#include <QStyle>

namespace sketra {

namespace {

// One picture choice. Several keys may share a theme icon, as "imgCopy" and "imgXcopy" do, but
// each key has one row, since the search stops at its first match.
struct Image {
    // Compared exactly, including case, with the image column of the tool tables.
    const char *key;
    const char *themeName;
    // A picture drawn by the widget style, so it does not depend on which icon theme is installed.
    QStyle::StandardPixmap fallback;
};

// clang-format off
constexpr Image Images[] = {
    // image key          theme icon                        when the theme has none
    {"imgOpenCAD",        "document-open-symbolic",         QStyle::SP_DialogOpenButton},
    {"imgOpenCadR2007",   "document-open-symbolic",         QStyle::SP_DialogOpenButton},
    {"imgOpenCadR2006",   "document-open-symbolic",         QStyle::SP_DialogOpenButton},
    {"imgOpenCadR2005",   "document-open-symbolic",         QStyle::SP_DialogOpenButton},
    {"imgOpenCadR2004",   "document-open-symbolic",         QStyle::SP_DialogOpenButton},
    {"imgOpenCadR2002",   "document-open-symbolic",         QStyle::SP_DialogOpenButton},
    {"imgOpenCadR2000",   "document-open-symbolic",         QStyle::SP_DialogOpenButton},
    {"imgOpenCadR14",     "document-open-symbolic",         QStyle::SP_DialogOpenButton},
    {"imgInsertBlock",    "insert-object-symbolic",         QStyle::SP_FileDialogNewFolder},
    {"imgSee",            "zoom-original-symbolic",         QStyle::SP_FileDialogContentsView},
    {"imgViewThumb",      "view-grid-symbolic",             QStyle::SP_FileDialogContentsView},
    {"imgViewList",       "view-list-symbolic",             QStyle::SP_FileDialogListView},
    {"imgViewReport",     "view-list-bullet-symbolic",      QStyle::SP_FileDialogDetailedView},
    {"imgFilterMode",     "edit-find-symbolic",             QStyle::SP_FileDialogInfoView},
    {"imgRefresh",        "view-refresh-symbolic",          QStyle::SP_BrowserReload},
    {"imgProperty",       "document-properties-symbolic",   QStyle::SP_FileDialogInfoView},
    {"imgOpenCdr9",       "image-x-generic-symbolic",       QStyle::SP_FileIcon},
    {"imgOpenCdr10",      "image-x-generic-symbolic",       QStyle::SP_FileIcon},
    {"imgSetting",        "emblem-system-symbolic",         QStyle::SP_ComputerIcon},
    {"imgCut",            "edit-cut-symbolic",              QStyle::SP_DialogDiscardButton},
    {"imgCopy",           "edit-copy-symbolic",             QStyle::SP_FileIcon},
    {"imgXcopy",          "edit-copy-symbolic",             QStyle::SP_FileIcon},
    {"imgCopyTo",         "document-send-symbolic",         QStyle::SP_ArrowForward},
    {"imgMoveTo",         "go-next-symbolic",               QStyle::SP_ArrowRight},
    {"imgDelete",         "edit-delete-symbolic",           QStyle::SP_TrashIcon},
    {"imgPaste",          "edit-paste-symbolic",            QStyle::SP_FileIcon},
    // the viewer's tools
    {"imgBrowse",         "view-grid-symbolic",             QStyle::SP_FileDialogContentsView},
    {"imgZoomIn",         "zoom-in-symbolic",               QStyle::SP_ArrowUp},
    {"imgZoomOut",        "zoom-out-symbolic",              QStyle::SP_ArrowDown},
    {"imgPan",            "input-mouse-symbolic",           QStyle::SP_ArrowRight},
    {"imgZoomExtends",    "edit-select-all-symbolic",       QStyle::SP_TitleBarMaxButton},
    {"imgZoomWindow",     "zoom-fit-best-symbolic",         QStyle::SP_TitleBarNormalButton},
    {"imgZoomPrevious",   "edit-undo-symbolic",             QStyle::SP_ArrowBack},
    {"imgPrint",          "document-print-symbolic",        QStyle::SP_DialogSaveButton},
};
// clang-format on

} // namespace

// Finds the row by a linear search, then tries the theme and after it the style. "imgZoomIn", for
// example, gives "zoom-in-symbolic" when the theme has it and otherwise the style's SP_ArrowUp. A
// key without a row gives a null icon, so a misspelt key shows up as a missing picture and not as
// an error.
QIcon toolImage(const QString &imageKey)
{
    for (const Image &i : Images) {
        if (imageKey != QLatin1String(i.key))
            continue;
        // Qt returns a null icon when neither the current theme nor its fallbacks have the name,
        // and the next test relies on that.
        QIcon icon = QIcon::fromTheme(QLatin1String(i.themeName));
        // The style belongs to the application object, so it is asked only while one exists.
        // Without one, a picture missing from the theme stays null.
        if (icon.isNull() && qApp)
            icon = QApplication::style()->standardIcon(i.fallback);
        // Ends the search at the matching row, even when the icon is still null.
        return icon;
    }
    // Reached only when no row has the key, which includes an empty key; callers can tell by
    // isNull().
    return {};
}

} // namespace sketra
