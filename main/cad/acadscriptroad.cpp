#include "acadscriptroad.h"

#include "acadscript.h"
#include "acadwindow.h"

namespace sketra {

namespace {

// Esc ends whatever command AutoCAD is in before the script command comes.
constexpr char16_t kEscape = 0x1b;

} // namespace

ScriptRoadOutcome openByScript(const QString &appFolder, const QString &drawingPath, const ScriptRoadSeams &seams)
{
    if (scriptPathFault(drawingPath) != ScriptPathFault::None)
        return {ScriptRoad::PathRefused, {}};
    if (scriptPathFault(appFolder, false) != ScriptPathFault::None)
        return {ScriptRoad::FolderRefused, {}};
    QString error;
    if (!writeAcadScript(appFolder, drawingPath, &error))
        return {ScriptRoad::ScriptNotWritten, error};

    AcadWindowSearch search(seams.years);
    for (const desktopwin::TopLevelWindow &w : seams.desktop.topLevelWindows())
        search.EnumAutoCADProc(w.id, w.caption);
    if (search.AcadWindow == 0)
        return {ScriptRoad::NoAcadWindow, {}};

    const quint32 window = search.AcadWindow;
    if (!seams.toTop(window) || !desktopwin::waitForFocus(seams.desktop, window, seams.focusTimeoutMs))
        return {ScriptRoad::NotInFront, {}};
    if (!seams.desktop.typeText(QStringView(&kEscape, 1)))
        return {ScriptRoad::NotInFront, {}};
    // The focus may have moved on while Esc was typed.
    if (seams.desktop.focusedWindow() != window || !seams.desktop.typeText(AcadScriptCommand(appFolder)))
        return {ScriptRoad::NotInFront, {}};
    return {ScriptRoad::Typed, {}};
}

} // namespace sketra
