// SPDX-License-Identifier: MIT
#include "main/cad/acadscriptroad.h"

#include "main/cad/acadscript.h"
#include "main/cad/acadwindow.h"

namespace sketra::cad {

namespace {

// Esc ends whatever command AutoCAD is in before the script command comes.
constexpr char16_t kEscape = 0x1b;

// Call it only with a real fault: None would come out as PathNotInCodePage.
ScriptRoad refusal(ScriptPathFault fault)
{
    return fault == ScriptPathFault::ControlCharacter ? ScriptRoad::PathControl : ScriptRoad::PathNotInCodePage;
}

// Pairs an outcome with its UTF-8 text. Outcomes without a row in the table below have nothing to
// tell the user.
struct Message {
    ScriptRoad result;
    const char *text;
};
// clang-format off
constexpr Message Messages[] = {
    {ScriptRoad::NotInFront,        "无法把AutoCAD窗口切换到最前面，没有向AutoCAD发送打开图形的命令。"},
    {ScriptRoad::PathControl,       "文件路径中含有回车、换行等控制字符，不能在AutoCAD中打开。"},
    {ScriptRoad::PathNotInCodePage, "文件路径中含有AutoCAD脚本无法表示的字符，不能在AutoCAD中打开。"},
    {ScriptRoad::FolderRefused,     "Sketra所在目录的路径中含有回车、换行等控制字符，不能向AutoCAD发送命令。"},
    {ScriptRoad::ScriptNotWritten,  "无法写入脚本文件temp.scr，没有向AutoCAD发送命令。"},
};
// clang-format on

} // namespace

ScriptRoadOutcome openByScript(const QString &appFolder, const QString &drawingPath, const ScriptRoadSeams &seams)
{
    // Both paths are checked before anything is written, so a refusal leaves an earlier temp.scr
    // untouched.
    if (const ScriptPathFault fault = scriptPathFault(drawingPath); fault != ScriptPathFault::None)
        return {refusal(fault), {}};
    // The folder goes only into the typed command, not into the script, so the code page test is
    // left out.
    if (scriptPathFault(appFolder, false) != ScriptPathFault::None)
        return {ScriptRoad::FolderRefused, {}};
    QString error;
    if (!writeAcadScript(appFolder, drawingPath, &error))
        return {ScriptRoad::ScriptNotWritten, error};

    // The search comes after the write, so NoAcadWindow leaves a fresh script behind. The whole
    // list is walked, because a later window may belong to a newer release.
    AcadWindowSearch search;
    for (const desktopwin::TopLevelWindow &w : seams.desktop.topLevelWindows())
        search.EnumAutoCADProc(w.id, w.caption);
    if (search.AcadWindow == 0)
        return {ScriptRoad::NoAcadWindow, {}};

    const quint32 window = search.AcadWindow;
    // The order matters: the window is raised first, then the focus is awaited for up to
    // focusTimeoutMs. An unset `toTop` counts as a window that could not be raised.
    if (!seams.toTop || !seams.toTop(window) || !desktopwin::waitForFocus(seams.desktop, window, seams.focusTimeoutMs))
        return {ScriptRoad::NotInFront, {}};
    // Esc goes out alone, so that the focus can be checked again before the much longer command
    // follows.
    if (!seams.desktop.typeText(QStringView(&kEscape, 1)))
        return {ScriptRoad::NotInFront, {}};
    // The focus may have moved on while Esc was typed.
    if (seams.desktop.focusedWindow() != window || !seams.desktop.typeText(AcadScriptCommand(appFolder)))
        return {ScriptRoad::NotInFront, {}};
    // Typed says that the keys were sent; whether AutoCAD ran the script is not known here.
    return {ScriptRoad::Typed, {}};
}

QString scriptRoadMessage(const ScriptRoadOutcome &outcome)
{
    for (const Message &m : Messages) {
        if (m.result != outcome.result)
            continue;
        QString text = QString::fromUtf8(m.text);
        // openByScript fills the detail only for ScriptNotWritten; the file error then stands on a
        // second line.
        if (!outcome.detail.isEmpty())
            text += u'\n' + outcome.detail;
        return text;
    }
    // Reached for NotTaken, Typed and NoAcadWindow, which have no row.
    return {};
}

} // namespace sketra::cad
